#pragma once
// A surveyor's run of the real olza playing a script on a test device (headless, past the start's
// splash; the simulated instrument in the process, or the simulator program over TCP), killed
// (SIGKILL) once the script has saved its last screenshot; and the start-up every such script
// begins with.
//
//     const std::string log = run_killed_olza(device, world, script, "03-in-tp.png");
//     ASSERT_EQ(log, "") << ...;   // the olza log when the mark never came
//
//     link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
//     run_killed_olza(device, sim, script, "03-in-tp.png");   // the instrument outlives olza

#include "outside/linkhost/tests/sim_process.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace olza::shell::test {

// The olza start-up: the level, the distance correction, then the program menu showing `entry`.
inline std::string olza_start_up(const std::string& entry) {
    return "wait-for コンペンセータ：範囲内 60000\n"
           "tap-id 1\n"
           "wait-for 距離補正設定 60000\n"
           "key ESC\n"
           "wait-for " +
           entry + " 30000\n";
}

// Runs the script in olza on the device, its instrument named by `instrument` (olza's
// arguments); kills it once `mark` (a screenshot the script saves in the device's outside
// folder) exists or after `give_up` (three minutes unless a longer run needs more). With
// `kill_when`, the kill waits after the mark until it holds (asked every millisecond, at most a
// minute): a moment no screen shows, such as the store's next write. Returns "" when the mark
// (and the moment) came, else olza's log.
inline std::string run_killed_olza_with(testkit::TempDevice& device,
                                        const std::vector<std::string>& instrument, const std::string& script,
                                        const std::string& mark,
                                        const std::function<bool()>& kill_when = nullptr,
                                        std::chrono::seconds give_up = std::chrono::seconds(180)) {
    const auto file = device.outside() / "run1.txt";
    std::ofstream(file) << script;
    const auto log = device.outside() / "run1.log";
    std::vector<std::string> args = {testkit::bin_dir() + "/olza", "--headless", "--no-splash",
                                     "--device-root", device.root().string()};
    args.insert(args.end(), instrument.begin(), instrument.end());
    args.insert(args.end(), {"--layout-strict", "--script", file.string(), "--shot",
                             (device.outside() / "last.png").string()});
    const pid_t pid = testkit::spawn_program(args, log);
    if (pid <= 0)
        return "olza did not start";
    const auto shot = device.outside() / mark;
    const auto end = std::chrono::steady_clock::now() + give_up;
    while (!std::filesystem::exists(shot) && std::chrono::steady_clock::now() < end &&
           ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bool moment = true;
    if (kill_when && std::filesystem::exists(shot)) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(moment = kill_when()) && std::chrono::steady_clock::now() < limit &&
               ::waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (std::filesystem::exists(shot) && moment)
        return "";
    if (std::filesystem::exists(shot))
        return "the moment to kill olza never came";
    std::ifstream in(log);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    return text.empty() ? "no mark and no log" : text;
}

// The screenshots a run saved in the device's outside folder (all but the end's "last.png"),
// copied to the build's screenshots folder as <prefix><name>, to be looked at.
inline void keep_screenshots(const testkit::TempDevice& device, const std::string& prefix) {
    const auto shots = std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    for (const auto& e : std::filesystem::directory_iterator(device.outside()))
        if (e.path().extension() == ".png" && e.path().filename() != "last.png")
            std::filesystem::copy_file(e.path(), shots / (prefix + e.path().filename().string()),
                                       std::filesystem::copy_options::overwrite_existing);
}

// The simulated instrument in the process, in the world file.
inline std::string run_killed_olza(testkit::TempDevice& device, const std::filesystem::path& world,
                                   const std::string& script, const std::string& mark,
                                   const std::function<bool()>& kill_when = nullptr) {
    return run_killed_olza_with(device, {"--world", world.string()}, script, mark, kill_when);
}

// The simulator program over TCP, its control connection taking the script's sim lines; it
// goes on running when olza is killed, as an instrument does.
inline std::string run_killed_olza(testkit::TempDevice& device, const link_test::SimProcess& sim,
                                   const std::string& script, const std::string& mark,
                                   const std::function<bool()>& kill_when = nullptr) {
    return run_killed_olza_with(
        device, {"--instrument", "tcp:" + sim.address(), "--sim-control", sim.control_address()}, script,
        mark, kill_when);
}

// The build's screenshot folder of one run (under $OLZA_SCREENSHOT_DIR when that is set).
inline std::filesystem::path screenshot_folder(const std::string& name) {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return std::filesystem::path(dir) / name;
    return std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots" / name;
}

// The screenshots a run saved in the device's outside folder (all but "last.png"), copied to the
// build's screenshot folder of `name`, emptied first; returns that folder, where a later run of
// the same day can put its own.
inline std::filesystem::path keep_run_screenshots(const testkit::TempDevice& device,
                                                  const std::string& name) {
    const auto shots = screenshot_folder(name);
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    for (const auto& e : std::filesystem::directory_iterator(device.outside()))
        if (e.path().extension() == ".png" && e.path().filename() != "last.png")
            std::filesystem::copy_file(e.path(), shots / e.path().filename());
    return shots;
}

// olza headless on the device with the simulated instrument in the process, playing `script`
// (written beside the device as <name>.txt); its last screen saved in `shots` as <name>-last.png,
// its output beside the device as <name>.log. The started process (0 or less when it did not
// start).
inline pid_t start_scripted_olza(const testkit::TempDevice& device, const std::string& script,
                                 const std::string& name, const std::filesystem::path& shots) {
    const auto file = device.outside() / (name + ".txt");
    std::ofstream(file) << script;
    return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root",
                                   device.root().string(), "--layout-strict", "--script", file.string(),
                                   "--shot", (shots / (name + "-last.png")).string()},
                                  device.outside() / (name + ".log"));
}

// The screens a stop signal's end closed, in olza's log (each is named as it is closed): one line
// each, what the screen showed.
inline std::string closed_at_the_stop(const std::string& log) {
    static const std::string said = "olza: closing, as the program was asked to end: ";
    std::string out;
    for (size_t at = log.find(said); at != std::string::npos; at = log.find(said, at + 1)) {
        const size_t end = log.find('\n', at);
        out += log.substr(at + said.size(),
                          end == std::string::npos ? std::string::npos : end - at - said.size()) +
               "\n";
    }
    return out;
}

// An angle as the instrument's strip shows it: "ddd-mm-ss", whole seconds, within one turn.
inline std::string strip_angle(double degrees) {
    long s = std::lround(std::remainder(degrees, 360.0) * 3600);
    if (s < 0)
        s += 360 * 3600;
    char text[48];
    std::snprintf(text, sizeof text, "%3ld-%02ld-%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// An angle as the store keeps it (ddd.mmss), in degrees.
inline double dms_degrees(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

// A mark of the simulator's world: its number, X, Y and Z.
struct WorldMark {
    int no;
    double x, y, z;
};

// The device's program menu of one page with `program` as its first button.
inline void write_one_page_menu(const testkit::TempDevice& device, int program) {
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini")
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=" << program << "\r\n";
}

// The device's program menu of one page with `program` as its first button, and the simulator's
// world file `name` beside the device: the instrument `height` above the station, each target a
// prism named "T<no>", no noise, the telescope on `aim`. Returns the world file's path.
inline std::filesystem::path prepare_day(const testkit::TempDevice& device, int program,
                                         const WorldMark& station, double height,
                                         std::span<const WorldMark> targets, const char* name, int aim) {
    write_one_page_menu(device, program);
    const auto world = device.outside() / name;
    std::ofstream out(world);
    out.precision(17); // coordinates far off the origin, to the last digit
    out << "station " << station.x << ' ' << station.y << ' ' << station.z << ' ' << height
        << " 0\nnoise 0 0 0\n";
    for (const WorldMark& t : targets)
        out << "target " << t.no << " T" << t.no << ' ' << t.x << ' ' << t.y << ' ' << t.z << " prism 0\n";
    out << "aim " << aim << "\n";
    return world;
}

// olza headless on the device against the simulator program over TCP, playing a script file;
// its last screen saved in `shots`, its output in `log` beside the device.
inline pid_t spawn_scripted_olza(const testkit::TempDevice& device, const link_test::SimProcess& sim,
                                 const std::filesystem::path& script, const std::filesystem::path& shots,
                                 const char* log, char** env = nullptr) {
    return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root",
                                   device.root().string(), "--instrument", "tcp:" + sim.address(),
                                   "--sim-control", sim.control_address(), "--layout-strict", "--script",
                                   script.string(), "--shot", (shots / "last.png").string()},
                                  device.outside() / log, env);
}

} // namespace olza::shell::test
