// The alignment stakeout inside the main program itself (olza, played by scripts) with the
// simulated instrument in its world, as a surveyor meets it: 線形専用測設 from the program menu;
// an empty route refused, the generated route of four stations chosen from the list, the set-up
// points, 次へ onto station 0's centre point, its stakeout with the rod held on it, 測設済 moving
// on to the right width stake; the calculator registers a width stake as 901 and No指示 stakes
// it out; olza killed; then started again: the done flags as stored (the calculator and the
// stakeout by number left the route alone), and 次へ selects the first stake not done.

// The system's declaration of environ comes before the one spawn_program.h makes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "programs/alignstake/align_route.h"
#include "programs/alignstake/tests/route_writer.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace olza::align {
namespace {

constexpr int kRoute = 5;
constexpr int kEmptyRoute = 4;

// The route list (dropped by the tap) moved one entry down, from the empty route to the route.
constexpr const char* kChooseRoute = "tap-id 1007\n"
                                     "key DOWN\n"
                                     "key ENTER\n"
                                     "expect-text 1007   5:ROUTE\n";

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
         (device.outside() / "site.world").string(), "--layout-strict", "--script", file.string(), "--shot",
         (ShotFolder() / ("alignstake_e2e_" + name + "_end.png")).string(), "--no-splash"},
        device.outside() / (name + ".log"));
}

// The alignment north from (0, 0) and the route on it: stations 0, 20, 40 and 60 m, each with a
// centre point and a stake 5 m to either side (points 11 to 22); before it in the list a route
// without stations. The instrument on point 1 at (30, 40), the circle reading 0 due north, the
// backsight 2 due north of it; a prism also where the calculator puts point 901, 7.5 m right of
// station 1 (20 m).
void WriteSite(const testkit::TempDevice& device) {
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=107\r\n";
    std::ofstream world(device.outside() / "site.world");
    world << "station 30 40 0 1.5 0\nnoise 0 0 0\n"
          << "target 1 B 130 40 0 prism 0\n"
          << "target 2 T 0 0 0 prism 0\n"
          << "target 3 W 20 7.5 0 prism 0\n"
          << "target 4 R 0 5 0 prism 0\n"
          << "aim 1\n";
    // The alignment and the route as a person writes them onto a fresh device, by olza-stakeroute.
    const auto description = device.outside() / "route.txt";
    std::ofstream(description) << "alignment 1 STRAIGHT-ARC 501\n"
                                  "main 0 0 0 straight\n"
                                  "main 100 0 100 arc 150\n"
                                  "main 176.26098263969516 20.832424630528457 180 end\n"
                                  "route 5 ROUTE 1 20 11 4 5\n";
    const pid_t writer = testkit::spawn_program({testkit::bin_dir() + "/olza-stakeroute", "--device-root",
                                                 device.root().string(), description.string()},
                                                device.outside() / "stakeroute.log");
    ASSERT_GT(writer, 0);
    ASSERT_EQ(testkit::wait_program_end(writer, std::chrono::seconds(60)), 0)
        << testkit::read_output(device.outside() / "stakeroute.log");
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    for (const auto& [no, x, y] : {std::tuple{1, 30.0, 40.0}, {2, 130.0, 40.0}}) {
        const int r = JZaAppendNoName(no, no == 1 ? u"KIKAI" : u"KOUSI");
        ASSERT_GE(r, 0);
        ASSERT_EQ(JZaPutXY(r, x, y), 0);
    }
    // A route without stations, which the width-stake program never writes, for the refusal.
    ASSERT_NO_FATAL_FAILURE(WriteRoute(kEmptyRoute, {}, {}, 20, u"EMPTY", 1));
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
    const std::filesystem::path done = ShotFolder() / "alignstake_e2e_06_back.png";
    std::filesystem::remove(done);

    // The empty route refused, the route chosen; the set-up, 次へ onto station 0's centre point
    // (50 m away), its stakeout with the rod on it, 測設済: on to its right stake (46.098 m away),
    // staked too: on to the left one (54.083 m); a pick on the figure chooses station 2's centre
    // (41.231 m); the calculator's 901 staked by number, back on that centre. The script then
    // waits to be killed.
    const std::string day = std::string(kStartUp) +
                            "tap-id 1003\n"
                            "wait-for 路線 30000\n"
                            "expect-text 1007   4:EMPTY\n"
                            "tap-id 1009\ntype 1\n"
                            "tap-id 1011\ntype 2\n"
                            "tap-id 1010\n"
                            "tap-id 1006\n"
                            "wait-for 路線にデータがありません。 10000\n"
                            "shot alignstake_e2e_01_empty.png\n"
                            "tap-id 1006\n"
                            "wait-gone 路線にデータがありません。 10000\n" +
                            kChooseRoute +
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
                            "tap-id 1006\n" // 測設済
                            "wait-for 測設開始 10000\n"
                            "expect-text 1028   46.098\n"
                            "shot alignstake_e2e_03_done.png\n"
                            // The right stake staked and done: on to the left one.
                            "tap-id 1035\n"
                            "wait-for 測設中 10000\n"
                            "sim aim 4\n" +
                            kRec +
                            "wait-for-id 1049 30000\n"
                            "tap-id 1006\n"
                            "wait-for 測設開始 10000\n"
                            "expect-text 1028   54.083\n"
                            // 確認図: a pick on station 2's centre point (40 m) chooses it.
                            "tap-id 1003\n"
                            "shot alignstake_e2e_03_figure.png\n"
                            "tap 179 401\n"
                            "wait-for 測設開始 10000\n"
                            "expect-text 1028   41.231\n"
                            // 交点, 幅杭点: station 1, right, 7.5 m, registered as 901.
                            "tap-id 1005\n"
                            "wait-for 交点計算 10000\n"
                            "tap-tab 1058 5\n" // 幅杭点
                            "wait-for-id 1101 10000\n"
                            "tap-id 1097\n"
                            "key UP\nkey UP\nkey UP\nkey UP\nkey UP\nkey UP\nkey UP\nkey UP\nkey UP\nkey UP\n"
                            "key DOWN\nkey ENTER\n" // the second entry of the dropped list: 20 m
                            "tap-id 1100\n"
                            "tap-id 1101\ntype 7.5\n"
                            "tap-id 1072\n"
                            "expect-text 1077 X=       20.000 Y=        7.500\n"
                            "tap-id 1068\ntype 901\n"
                            "shot alignstake_e2e_04_calc.png\n"
                            "tap-id 1\n"
                            "wait-gone 交点計算 10000\n"
                            // No指示 offers 901; its stakeout, 測設済 back to the selection.
                            "tap-id 1004\n"
                            "wait-for 測設No指示 10000\n"
                            "expect-text 1031 901\n"
                            "tap-id 1035\n"
                            "wait-for 測設中 10000\n"
                            "sim aim 3\n" +
                            kRec +
                            "wait-for-id 1049 30000\n"
                            "shot alignstake_e2e_05_guide_901.png\n"
                            "tap-id 1006\n"
                            "wait-for 測設開始 10000\n"
                            "expect-text 1028   41.231\n"
                            "shot alignstake_e2e_06_back.png\n"
                            "wait-for never-shown 600000\n";
    const pid_t pid = Start(device, "day", day);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, done, std::chrono::minutes(4)))
        << testkit::read_output(device.outside() / "day.log");

    // The killed run left station 0's centre point and right stake done, nothing else (the
    // calculator and the stakeout by number left the route alone); 901 where the calculator put it.
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JZaInit(), 0);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(901), &x, &y), 0);
    EXPECT_EQ(x, 20.0);
    EXPECT_EQ(y, 7.5);
    std::vector<int> expected(12, 0);
    expected[0] = 1; // station 0's centre
    expected[2] = 1; // and its right stake
    EXPECT_EQ(StoredFlags(), expected);

    // Started again: the points as stored, 次へ onto the first stake not done (the left stake).
    const std::string again = std::string(kStartUp) +
                              "tap-id 1003\n"
                              "wait-for 路線 30000\n" +
                              std::string(kChooseRoute) +
                              "expect-text 1009 1\n"
                              "expect-text 1011 2\n"
                              "tap-id 1006\n"
                              "wait-for 測設開始 10000\n"
                              "expect-text 1028   54.083\n"
                              "expect-text 1026 \n"
                              "shot alignstake_e2e_07_reopened.png\n"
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
