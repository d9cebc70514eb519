// The alignment stakeout inside the main program itself (olza, played by scripts) with the
// simulated instrument in its world, as a surveyor meets it: 線形専用測設 from the program menu,
// a generated route of four stations and the set-up points, 次へ onto station 0's centre point,
// its stakeout with the rod held on it, 測設済 moving on to the right width stake; olza killed;
// then started again: the done flag as stored, and 次へ selects the first stake not done.

// The system's declaration of environ comes before the one spawn_program.h makes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "programs/alignstake/align_route.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/alignkit/fixture/route_fixture.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace olza::align {
namespace {

constexpr int kRoute = 5;

// The instrument's first screens, then the program menu of one page with 線形専用測設 first.
constexpr const char* kStartUp = "wait-for コンペンセータ：範囲内 60000\n"
                                 "tap-id 1\n"
                                 "wait-for 距離補正設定 60000\n"
                                 "key ESC\n"
                                 "wait-for-id 1003 30000\n";

// The status bar's REC key: a measurement for the screen shown.
constexpr const char* kRec = "tap 387 611\n";

std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return dir;
    return std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
}

pid_t Start(const testkit::TempDevice& device, const std::string& name, const std::string& script) {
    const auto file = device.outside() / (name + ".txt");
    std::ofstream(file) << script;
    return testkit::spawn_program(
        {testkit::bin_dir() + "/olza", "--headless", "--device-root", device.root().string(), "--world",
         (device.outside() / "site.world").string(), "--script", file.string(), "--shot",
         (ShotFolder() / ("alignstake_e2e_" + name + "_end.png")).string()},
        device.outside() / (name + ".log"));
}

// The alignment north from (0, 0) and the route on it: stations 0, 20, 40 and 60 m, each with a
// centre point and a stake 5 m to either side (points 11 to 22). The instrument on point 1 at
// (30, 40), the circle reading 0 due north, the backsight 2 due north of it.
void WriteSite(const testkit::TempDevice& device) {
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=107\r\n";
    std::ofstream world(device.outside() / "site.world");
    world << "station 30 40 0 1.5 0\nnoise 0 0 0\n"
          << "target 1 B 130 40 0 prism 0\n"
          << "target 2 T 0 0 0 prism 0\n"
          << "aim 1\n";
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    for (const auto& [no, x, y] : {std::tuple{1, 30.0, 40.0}, {2, 130.0, 40.0}}) {
        const int r = JZaAppendNoName(no, no == 1 ? u"KIKAI" : u"KOUSI");
        ASSERT_GE(r, 0);
        ASSERT_EQ(JZaPutXY(r, x, y), 0);
    }
    ASSERT_EQ(alignkit_fixture::WriteStraightArcAlignment(1, 501), 0);
    alignkit_fixture::StakeRouteLayout layout;
    layout.part = kRoute;
    layout.name = u"ROUTE";
    layout.alignment = 1;
    layout.widths = {5.0};
    layout.firstPoint = 11;
    layout.stations = 4;
    ASSERT_EQ(alignkit_fixture::WriteStakeRoute(layout), 4);
}

// The done flags of the route as stored, in route order.
std::vector<int> StoredFlags() {
    std::vector<int> out;
    if (AlignLoadRoute(kRoute) != 4)
        return out;
    for (const RouteStakeEntry& e : AlignRouteOf().list)
        out.push_back(e.record.done);
    return out;
}

TEST(AlignSurveyor, StakeMarkDoneKillAndReopen) {
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(WriteSite(device));
    const std::filesystem::path done = ShotFolder() / "alignstake_e2e_03_done.png";
    std::filesystem::remove(done);

    // The set-up, 次へ onto station 0's centre point (50 m away), its stakeout with the rod on it,
    // 測設済: on to its right stake (46.098 m away). The script then waits to be killed.
    const std::string day = std::string(kStartUp) +
                            "tap-id 1003\n"
                            "wait-for 路線 30000\n"
                            "tap-id 1009\ntype 1\n"
                            "tap-id 1011\ntype 2\n"
                            "tap-id 1010\n"
                            "shot alignstake_e2e_01_setup.png\n"
                            "tap-id 1006\n"
                            "wait-for 測設開始 10000\n"
                            "expect-text 1028   50.000\n"
                            "shot alignstake_e2e_02_select.png\n"
                            "tap-id 1035\n"
                            "wait-for 測設中 10000\n"
                            "sim aim 2\n" +
                            kRec +
                            "wait-for-id 1049 30000\n"
                            "shot alignstake_e2e_02_guide.png\n"
                            "tap 273 163\n" // 測設済
                            "wait-for 測設開始 10000\n"
                            "expect-text 1028   46.098\n"
                            "shot alignstake_e2e_03_done.png\n"
                            "wait-for never-shown 600000\n";
    const pid_t pid = Start(device, "day", day);
    ASSERT_GT(pid, 0);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    int status = 0;
    bool ended = false;
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < give_up)
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(std::filesystem::exists(done)) << testkit::read_output(device.outside() / "day.log");

    // The killed run left the centre point of station 0 done, nothing else.
    ASSERT_EQ(JDbInit(), 0);
    std::vector<int> expected(12, 0);
    expected[0] = 1;
    EXPECT_EQ(StoredFlags(), expected);

    // Started again: the points as stored, 次へ onto the first stake not done (the right stake).
    const std::string again = std::string(kStartUp) + "tap-id 1003\n"
                                                      "wait-for 路線 30000\n"
                                                      "expect-text 1009 1\n"
                                                      "expect-text 1011 2\n"
                                                      "tap-id 1006\n"
                                                      "wait-for 測設開始 10000\n"
                                                      "expect-text 1028   46.098\n"
                                                      "expect-text 1026 \n"
                                                      "shot alignstake_e2e_04_reopened.png\n"
                                                      "tap-id 1001\n"
                                                      "wait-for-id 1003 30000\n";
    const pid_t second = Start(device, "again", again);
    ASSERT_GT(second, 0);
    ASSERT_EQ(testkit::wait_program_end(second, std::chrono::seconds(240)), 0)
        << testkit::read_output(device.outside() / "again.log");
    ASSERT_EQ(JDbInit(), 0);
    EXPECT_EQ(StoredFlags(), expected);
}

} // namespace
} // namespace olza::align
