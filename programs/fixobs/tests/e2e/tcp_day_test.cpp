// The real olza playing scripts against the simulator program over TCP, killed (SIGKILL) and
// started again on the same device:
//   1. 定点観測 from the program menu: station 1, backsight 2 on both faces, the check between
//      them, then point 3 observed on the 基準座標観測 entry screen; killed there.
//   2. The work record reopened from the work-record tab: station, backsight and check again, then
//      検索 (page 2) → 新規観測点へ, point 4 observed, and 終了 on page 1 ends the program at once.
// The reference coordinates of both points are checked against the simulator's world (1 mm).

#include "programs/fixobs/tests/stored_points.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/linkhost/tests/sim_process.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/script_lines.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::fixobs {
namespace {

using Mark = shell::test::WorldMark;
using testkit::script::field;
constexpr int kProgram = 360;
constexpr double kTargetHeight = 1.3;
constexpr Mark kStation{1, 0.0, 0.0, 10.0};
constexpr Mark kTargets[] = {
    {2, 100.0, 0.0, 11.3}, {3, 50.0, 50.0, 11.8}, {4, -30.0, 60.0, 11.1}, {5, 60.0, -40.0, 11.5}};

// The entry screen's target sighted and observed on both faces, its counter then showing `counter`.
std::string Observe(int no, const std::string& counter) {
    return field(1078, std::to_string(no)) + "sim aim " + std::to_string(no) +
           "\ntap-id 1009\nwait-enabled はい 30000\ntap-text はい\nwait-for " + counter +
           " 60000\nwait-gone 機器を旋回中... 60000\n";
}

TEST(FixObsTcpDay, ReopenedSearchedForANewPointAndEnded) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = shell::test::prepare_day(device, kProgram, kStation, 1.5, kTargets, "fix.world", 2);
    {
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        for (const Mark& m : {kStation, kTargets[0]}) {
            const int r = JZaAppendNoName(m.no, u"");
            ASSERT_GE(r, 0);
            ASSERT_EQ(JZaPutXY(r, m.x, m.y), 0);
            ASSERT_EQ(JZaPutZ(r, m.z), 0);
        }
    }
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty());

    // 1. A new work record: station 1 at 1.5, backsight 2 with target height 1.3 on both faces.
    std::string s = shell::test::olza_start_up("定点観測");
    s += "tap-id 1003\nwait-for-id 1007 30000\ntap-id 1007\nwait-for-id 1048 30000\n" + field(1048, "1.5") +
         field(1049, "1") +
         "expect-text 1048 1.5000\nshot 01-station.png\ntap-id 1005\nwait-for-id 1086 30000\n" +
         // The backsight opens with the focus in the target height, its text selected.
         testkit::script::typed_over(1044, "1.3") + field(1078, "2") +
         "sim aim 2\nshot 02-backsight.png\ntap-id 1003\nwait-for-id 1015 10000\ntap-id 1015\n"
         "wait-gone-id 1015 10000\ntap-id 1009\nwait-for 反側 30000\nwait-for-id 1097 10000\ntap-text はい\n"
         "wait-for 後視点間検査 60000\nwait-gone 機器を旋回中... 60000\nshot 03-check.png\ntap-text OK\n"
         "wait-for-id 1087 30000\n";
    s += Observe(3, "[  2/  1]") + "shot 04-point3.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(shell::test::run_killed_olza(device, sim, s, "04-point3.png"), "");
    shell::test::keep_screenshots(device, "fixobs_tcp_day_");

    // 2. Reopened; 検索 → 新規観測点へ, point 4, then 終了 (1001, on page 1 again once the point
    // is stored) leaves the program for the work-record tab at the first tap.
    s = shell::test::olza_start_up("定点観測");
    s += "tap-tab 59648 2\nwait-for-id 1041 10000\ntap-row 1037 1\ntap-id 1041\nwait-for-id 1049 30000\n"
         "shot 11-reopened.png\ntap-id 1005\nwait-for-id 1086 30000\ntap-id 1005\nwait-for 反側 30000\n"
         "tap-id 1005\nwait-for 後視点間検査 60000\ntap-text OK\nwait-for-id 1087 30000\ntap-id 1000\n"
         "wait-for P1→ 10000\ntap-id 1003\nwait-for-id 1102 10000\nshot 12-search.png\ntap-id 1102\n"
         "wait-gone-id 1102 10000\n";
    s += Observe(4, "[  3/  2]") + "expect-text 1001 終了\nshot 13-point4.png\ntap-id 1001\nwait-gone-id "
                                   "1087 10000\nwait-for-id 1041 10000\n"
                                   "shot 14-ended.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(shell::test::run_killed_olza(device, sim, s, "14-ended.png"), "");
    shell::test::keep_screenshots(device, "fixobs_tcp_day_");

    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    int work = 0;
    ASSERT_EQ(JDbPart0first(&work, kProgram), 0);
    const std::vector<records::FixPointRecord> points = FixStoredPoints(work);
    ASSERT_EQ(points.size(), 2u);
    for (size_t i = 0; i < points.size(); ++i) {
        const Mark& m = kTargets[i + 1];
        SCOPED_TRACE(m.no);
        EXPECT_EQ(points[i].pointNo, m.no);
        EXPECT_DOUBLE_EQ(points[i].targetHeight, kTargetHeight);
        EXPECT_EQ(points[i].status, records::kFixStatusComplete) << "both faces";
        const records::FixCoordBlock& c = points[i].reference;
        EXPECT_NE(c.valid, 0);
        EXPECT_NEAR(c.x, m.x, 0.001);
        EXPECT_NEAR(c.y, m.y, 0.001);
        EXPECT_NEAR(c.z, m.z - kTargetHeight, 0.001);
    }
}

} // namespace
} // namespace olza::fixobs
