// The real olza by script, on a test device: the program menu edited and its button tapped at
// once, a stop signal ending a script's wait and olza in order, and the runs that cannot do what
// they were asked (another olza on the same device root, a read-only root) failing with their
// reason instead of ending as if they had.

#include "shell/tests/e2e/scripted_olza.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace olza::shell::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// olza headless on the device playing `script` (written beside the device), its last screen
// saved as last.png there; the started process.
pid_t spawn_olza(const testkit::TempDevice& device, const std::string& script, const char* name) {
    const fs::path file = device.outside() / (std::string(name) + ".txt");
    std::ofstream(file) << script;
    return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root",
                                   device.root().string(), "--layout-strict", "--script", file.string(),
                                   "--shot", (device.outside() / "last.png").string()},
                                  device.outside() / (std::string(name) + ".log"));
}

// Plays the script to its end and keeps its screenshots in the build's folder `shots`; "" when
// olza ended with status 0, else its log.
std::string play_olza(const testkit::TempDevice& device, const std::string& script, const char* name,
                      const std::string& shots) {
    const pid_t pid = spawn_olza(device, script, name);
    if (pid <= 0)
        return "olza did not start";
    const int status = testkit::wait_program_end(pid, 180s);
    keep_run_screenshots(device, shots);
    return status == 0 ? "" : testkit::read_output(device.outside() / (std::string(name) + ".log"));
}

// 平面観測 dragged from the first button of the program menu onto the sixth in the menu editor
// (器械座標算出 comes to the first), the editor's OK, and at once a tap on the button that shows
// 平面観測: 平面観測 starts. Found as a script: the menu kept its old titles after the OK, and the
// first button, still titled 平面観測, started 器械座標算出.
TEST(OlzaRun, EditedMenuStartsTheProgramItsButtonShows) {
    testkit::TempDevice device({.manual_clock = false});
    const std::string script = olza_start_up("平面観測") +
                               "shot 01-menu.png\n"
                               "# the command bar's button of the menu editor\n"
                               "tap 107 13\n"
                               "wait-for プログラムメニュー編集\n"
                               "# 平面観測 from the first button onto the sixth\n"
                               "drag 240 114 240 428\n"
                               "expect-text 1025 平面観測\n"
                               "shot 02-edited.png\n"
                               "tap-ok\n"
                               "tap-text 平面観測\n"
                               "# 平面観測's work selection, titled with the program it was started as\n"
                               "wait-for 観測作業へ 30000\n"
                               "expect-text 1006 平面観測\n"
                               "shot 03-started.png\n";
    ASSERT_EQ(play_olza(device, script, "edit", "olza_menu_edit"), "");
    std::ifstream ini(device.root() / "Disk/olzadata/olza.ini", std::ios::binary);
    const std::string layout(std::istreambuf_iterator<char>(ini), {});
    EXPECT_NE(layout.find("01-06=31"), std::string::npos) << layout;
}

// The instrument knocked while the start-up's 距離補正設定 is open: its tilt alarm closes that
// screen and shows the level on its own; later the cable pulled while the strip's 水平角設定 is
// open closes that screen too, and the instrument, back, is levelled again. Found as a script:
// the level opened over the open screen, which stayed behind it, and a screen stayed open with
// its instrument gone.
TEST(OlzaRun, ATiltOrAPulledCableClosesTheInstrumentsOpenScreen) {
    testkit::TempDevice device({.manual_clock = false});
    const std::string script = "wait-for コンペンセータ：範囲内 60000\n"
                               "tap-id 1\n"
                               "wait-for 距離補正設定 60000\n"
                               "shot 01-distance-correction.png\n"
                               "sim tilt 200 0\n"
                               "wait-gone 距離補正設定 30000\n"
                               "wait-for コンペンセータ：範囲外 30000\n"
                               "shot 02-tilt-alarm-level.png\n"
                               "sim tilt 0 0\n"
                               "wait-for コンペンセータ：範囲内 30000\n"
                               "tap-id 1\n"
                               "wait-for 頁: 1/13 30000\n"
                               "# the strip's 角度 button (its id is a menu button's too)\n"
                               "tap 243 611\n"
                               "wait-for 水平角設定 10000\n"
                               "shot 03-horizontal-angle.png\n"
                               "sim drop\n"
                               "wait-gone 水平角設定 30000\n"
                               "wait-for コンペンセータ：範囲内 60000\n"
                               "shot 04-levelled-again.png\n"
                               "tap-id 1\n"
                               "wait-for 頁: 1/13 30000\n"
                               "shot 05-program-menu.png\n";
    EXPECT_EQ(play_olza(device, script, "knocked", "olza_instrument_screens"), "");
}

// A second olza on the device root of a running one, asked to play a script, save a shot or run
// headless, ends with status 1 and its reason, and saves nothing.
TEST(OlzaRun, SecondOlzaOnTheSameRootFailsWithItsReason) {
    testkit::TempDevice device({.manual_clock = false});
    // The first olza marks that it runs, then waits for a text no screen shows, until killed.
    const pid_t first = spawn_olza(device, "shot first-up.png\nwait-for never-shown 600000\n", "first");
    ASSERT_GT(first, 0);
    const auto give_up = std::chrono::steady_clock::now() + 120s;
    while (!fs::exists(device.outside() / "first-up.png") && std::chrono::steady_clock::now() < give_up &&
           ::waitpid(first, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(device.outside() / "first-up.png"))
        << testkit::read_output(device.outside() / "first.log");

    const fs::path second_script = device.outside() / "second.txt";
    std::ofstream(second_script) << "shot second.png\n";
    const fs::path shot = device.outside() / "second-last.png";
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    } runs[] = {
        {"script", {"--script", second_script.string()}, "without playing its script"},
        {"shot", {"--headless", "--shot", shot.string()}, "without saving its shot"},
        {"headless", {"--headless"}, "without starting"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<std::string> args = {testkit::bin_dir() + "/olza", "--no-splash", "--device-root",
                                         device.root().string()};
        args.insert(args.end(), run.args.begin(), run.args.end());
        const fs::path log = device.outside() / (std::string("second-") + run.name + ".log");
        const pid_t second = testkit::spawn_program(args, log);
        ASSERT_GT(second, 0);
        EXPECT_EQ(testkit::wait_program_end(second, 60s), 1) << testkit::read_output(log);
        const std::string said = testkit::read_output(log);
        EXPECT_NE(said.find("another olza is running on the device root " + device.root().string()),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(run.says), std::string::npos) << said;
    }
    EXPECT_FALSE(fs::exists(device.outside() / "second.png"));
    EXPECT_FALSE(fs::exists(shot));
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
}

// A stop signal while olza's script waits (ten minutes, for a text no screen shows in the program
// menu, or on the clock over the instrument's level screen) ends olza at once, as its exit
// command does: the instrument library wrote its settings file as it stopped, and the registry
// is whole, its journal folded into the snapshot (a killed olza leaves it full of changes). The
// status is 128 + the signal's number, as a shell reports a program a signal ended.
TEST(OlzaRun, AStopSignalEndsTheScriptsWaitAndOlzaInOrder) {
    const struct {
        const char* name;
        int signal;
        const char* said;
        std::string script; // its shot marks that the wait begins
    } cases[] = {
        {"SIGTERM in the program menu", SIGTERM, "SIGTERM",
         olza_start_up("平面観測") + "shot waiting.png\nwait-for never-shown 600000\n"},
        {"SIGINT on the level screen", SIGINT, "SIGINT",
         "wait-for コンペンセータ：範囲内 60000\nshot waiting.png\nwait 600000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempDevice device({.manual_clock = false});
        const fs::path log = device.outside() / "stopped.log";
        const pid_t pid = spawn_olza(device, c.script, "stopped");
        ASSERT_GT(pid, 0);
        const auto give_up = std::chrono::steady_clock::now() + 120s;
        while (!fs::exists(device.outside() / "waiting.png") && std::chrono::steady_clock::now() < give_up &&
               ::waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::exists(device.outside() / "waiting.png")) << testkit::read_output(log);
        const auto sent = std::chrono::steady_clock::now();
        ::kill(pid, c.signal);
        // Far within the wait: olza did not sit it out.
        EXPECT_EQ(testkit::wait_program_end(pid, 60s), 128 + c.signal) << testkit::read_output(log);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        std::printf("%s ended olza after %lld ms\n", c.said, static_cast<long long>(took.count()));
        keep_run_screenshots(device, std::string("olza_stopped_") + (c.signal == SIGTERM ? "term" : "int"));
        const std::string said = testkit::read_output(log);
        EXPECT_NE(said.find(std::string(", as the program was asked to end (") + c.said + ")\n"),
                  std::string::npos)
            << said;
        // Ended through the exit command: the screen at the end saved, the folders said.
        EXPECT_TRUE(fs::exists(device.outside() / "last.png")) << said;
        EXPECT_NE(said.find("olza: survey data and settings are in " + device.root().string()),
                  std::string::npos)
            << said;
        EXPECT_EQ(fs::file_size(device.root() / "Disk" / "olzadata" / "tslink.cfg"), 256u);
        const std::string registry = testkit::read_output(device.root() / ".olza-registry");
        EXPECT_NE(registry.rfind("\nend "), std::string::npos);
        const std::string journal = testkit::read_output(device.root() / ".olza-registry-journal");
        EXPECT_EQ(journal.find("olza-registry-journal 1 "), 0u) << journal;
        EXPECT_EQ(journal.find('\n'), journal.size() - 1) << "changes left in the journal:\n" << journal;
    }
}

// A device root that cannot be written (mounted read-only, in a namespace of the test's own):
// the single-instance lock cannot be made there, and olza ends with status 1 and says so.
TEST(OlzaRun, ReadOnlyRootFailsWithItsReason) {
    testkit::TempDevice device({.manual_clock = false});
    const fs::path probe_log = device.outside() / "probe.log";
    const pid_t probe = testkit::spawn_program({"/usr/bin/unshare", "-rm", "true"}, probe_log);
    if (probe <= 0 || testkit::wait_program_end(probe, 30s) != 0)
        GTEST_SKIP() << "no user and mount namespace here: " << testkit::read_output(probe_log);

    const fs::path script = device.outside() / "one.txt";
    std::ofstream(script) << "shot one.png\n";
    const std::string root = device.root().string();
    const fs::path log = device.outside() / "readonly.log";
    const pid_t pid = testkit::spawn_program(
        {"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
         "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\"", root,
         testkit::bin_dir() + "/olza", "--no-splash", "--device-root", root, "--script", script.string(),
         "--shot", (device.outside() / "last.png").string()},
        log);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(testkit::wait_program_end(pid, 60s), 1) << testkit::read_output(log);
    const std::string said = testkit::read_output(log);
    EXPECT_NE(said.find("cannot make the single-instance lock under the device root " + root),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(device.outside() / "one.png"));
    EXPECT_FALSE(fs::exists(device.outside() / "last.png"));
}

} // namespace
} // namespace olza::shell::test
