#pragma once
// The main program itself (build/bin/olza) run headless on a test's device by a script: started
// with the simulated instrument in the process, its output kept beside the device, waited for
// at most a few minutes. Between runs the test reads and writes the same device's stores.

// The system's declaration of environ comes before the one spawn_program.h makes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace olza::crosscalc::e2e {

// The instrument's first screens, then the program menu of one page with 交点計算 first.
inline constexpr const char* kStartUp = "wait-for コンペンセータ：範囲内 60000\n"
                                        "tap-id 1\n"
                                        "wait-for 距離補正設定 60000\n"
                                        "key ESC\n"
                                        "wait-for 交点計算 30000\n";

// The work-record tab, every work record ticked, 計算 and its question answered.
inline constexpr const char* kShellRecalc = "tap-tab 59648 2\n"
                                            "wait-for-id 1041 30000\n"
                                            "tap-id 1038\n"
                                            "tap-id 1039\n"
                                            "wait-for 作業記録計算 30000\n"
                                            "tap-id 1007\n";

// The test's own view of the device's stores, opened afresh after a run.
inline void OpenStores(const std::filesystem::path& root) {
    set_device_root(root);
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
}

inline void WriteMenuLayout(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "Disk/olzadata");
    std::ofstream(root / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=104\r\n";
}

inline std::string ReadText(const std::filesystem::path& path) {
    return testkit::read_output(path);
}

struct Run {
    pid_t pid = -1;
    std::filesystem::path log;
};

// Where the tests' screenshots go (as testkit puts them).
inline std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return dir;
    return std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
}

// Starts olza on the device with the script; its screenshots (the script's relative `shot`
// names, and crosscalc_e2e_<name>_end.png as it ends) go to the screenshot folder.
inline Run Start(const std::filesystem::path& root, const std::filesystem::path& outside,
                 const std::string& name, const std::string& script) {
    const std::filesystem::path file = outside / (name + ".txt");
    std::ofstream(file) << script;
    Run run;
    run.log = outside / (name + ".log");
    run.pid =
        testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root",
                                root.string(), "--layout-strict", "--script", file.string(), "--shot",
                                (ShotFolder() / ("crosscalc_e2e_" + name + "_end.png")).string()},
                               run.log);
    return run;
}

// Runs the script to its end; true when olza ended normally with status 0.
inline bool Play(const std::filesystem::path& root, const std::filesystem::path& outside,
                 const std::string& name, const std::string& script) {
    const Run run = Start(root, outside, name, script);
    if (run.pid <= 0)
        return false;
    return testkit::wait_program_end(run.pid, std::chrono::seconds(240)) == 0;
}

} // namespace olza::crosscalc::e2e
