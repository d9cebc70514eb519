// The station set-up of the TS tab inside the main program itself (build/bin/olza, played by a
// script) with the simulated instrument in its world, as a surveyor meets it where the circle's
// zero is not north: ２点観測設置 on targets 1 and 4, 不要 for the height, 設定, and the
// orientation on the first known point with the telescope still on the second.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace olza::shell::test {
namespace {

// The circle reads 0 at 30° east of north: target 1 (azimuth 26°33'54") reads 356°33'54", target
// 4 (39°48'20") 9°48'20". Oriented on target 1 with the telescope on target 4, the reading less
// the sighting plus the azimuth is 9°48'20" - 356°33'54" + 26°33'54", below zero: one turn on,
// the circle reads target 4's azimuth.
constexpr const char* kWorld = "station 1000 2000 50 1.5 30\n"
                               "noise 0 0 0\n"
                               "target 1 P1 1100 2050 51.2 prism 0\n"
                               "target 4 P4 1600 2500 60 prism 0\n"
                               "aim 1\n";

// The instrument's first screens; the TS tab; 器設, ２点観測設置; each known point typed, then
// sighted and measured with 測距 on the status bar (the page moves on with the distance); 不要
// for the height; 設定 on the station information; the first known point as the back sight.
constexpr const char* kScript = "wait-for コンペンセータ：範囲内 60000\n"
                                "tap-id 1\n"
                                "wait-for 距離補正設定 60000\n"
                                "key ESC\n"
                                "wait-for HA:356-33-54 30000\n"
                                "tap-tab 59648 4\n"
                                "wait-for-id 1049 10000\n"
                                "tap-id 1049\n"
                                "wait-for-id 1086 10000\n"
                                "tap-id 1086\n"
                                "wait-for-id 1090 10000\n"
                                "tap-id 1090\ntype 1100.000\n"
                                "tap-id 1091\ntype 2050.000\n"
                                "shot stakeout_e2e_01_first_point.png\n"
                                "tap-id 1052\n"
                                "wait-gone 次へ> 10000\n"
                                "tap 306 611\n"
                                "wait-for 参照 30000\n"
                                "tap-id 1090\ntype 1600.000\n"
                                "tap-id 1091\ntype 2500.000\n"
                                "tap-id 1052\n"
                                "wait-gone 参照 10000\n"
                                "sim aim 4\n"
                                "wait-for HA:  9-48-20 30000\n"
                                "tap 306 611\n"
                                "wait-for 不要 30000\n"
                                "tap-id 1050\n"
                                "wait-for 設定 10000\n"
                                "shot stakeout_e2e_02_station.png\n"
                                "tap-id 1052\n"
                                "wait-for-id 1084 10000\n"
                                "shot stakeout_e2e_03_back_sight.png\n"
                                "tap-id 1084\n"
                                "wait-gone-id 1084 10000\n"
                                "wait-for HA: 39-48-20 10000\n"
                                "shot stakeout_e2e_04_oriented.png\n";

TEST(StationSurveyor, ResectionOrientsTheCircleWhoseZeroIsNotNorth) {
    testkit::TempDevice device({.manual_clock = false});
    const char* dir = std::getenv("OLZA_SCREENSHOT_DIR");
    const std::filesystem::path shots =
        dir != nullptr ? std::filesystem::path(dir)
                       : std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
    std::ofstream(device.outside() / "site.world") << kWorld;
    std::ofstream(device.outside() / "station.txt") << kScript;
    const pid_t pid = testkit::spawn_program(
        {testkit::bin_dir() + "/olza", "--headless", "--device-root", device.root().string(), "--world",
         (device.outside() / "site.world").string(), "--no-splash", "--layout-strict", "--script",
         (device.outside() / "station.txt").string(), "--shot", (shots / "stakeout_e2e_end.png").string()},
        device.outside() / "station.log");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(240)), 0)
        << testkit::read_output(device.outside() / "station.log");
}

} // namespace
} // namespace olza::shell::test
