// The route-setting program as a surveyor runs it, in the real olza process playing scripts
// (headless, the simulated instrument): 路線設置計算 from the program menu, BP, IP1 (A1 60,
// R 150, A2 80), IP2 (a bend) and EP entered with the coordinate entry screen, the IP method
// by coordinates. The first run is killed (SIGKILL) after the start record and two IPs; the
// restarted olza reopens the route from the work records, calculates it, shows the figure and
// lists the main points as stations; then BP moves and the shell's recalculation moves them.

#include "common/records/route_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/alignkit/tests/integrator.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "programs/routecalc/route_points.h"
#include "programs/routecalc/route_state.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace olza::routecalc {
namespace {

constexpr auto kPatience = std::chrono::seconds(180);

// BP, IP1, IP2 and EP: north 200 m, a right turn of 63° at IP1, back to north at IP2.
constexpr double kBp[2] = {1000, 2000}, kIp1[2] = {1200, 2000}, kIp2[2] = {1300, 2200}, kEp[2] = {1500, 2200};

// The olza start-up every run goes through: the level, the distance correction, the menu.
const char* kStartUp = "wait-for コンペンセータ：範囲内 60000\n"
                       "tap-id 1\n"
                       "wait-for 距離補正設定 60000\n"
                       "key ESC\n"
                       "wait-for 路線設置計算 30000\n";

// One point entered by its number field and the coordinate entry screen of its button.
std::string EnterPoint(int field, int button, int no, const double xy[2]) {
    std::string s;
    if (no != 0)
        s += "tap-id " + std::to_string(field) + "\ntype " + std::to_string(no) + "\n";
    s += "tap-id " + std::to_string(button) + "\nwait-for 座標入力 30000\n";
    s += "type " + std::to_string(static_cast<int>(xy[0])) + "\nkey ENTER\n";
    s += "type " + std::to_string(static_cast<int>(xy[1])) + "\nkey ENTER\n";
    return s;
}

// From the menu: a new route by IP coordinates named `name`, BP and EP, IP1 with A1 60, R 150,
// A2 80, then IP2 (a bend) under the number offered, which must be `ip2`; on the screen of the
// third IP.
std::string TwoIps(const std::string& name, int bp, int ep, int ip1, int ip2) {
    std::string s = "tap-id 1003\nwait-for-id 1017 30000\ntap-id 1005\ntype " + name +
                    "\ntap-id 1017\nwait-for IP法設置(座標) 30000\n";
    s += EnterPoint(1009, 1006, bp, kBp);
    s += EnterPoint(1011, 1007, ep, kEp);
    s += "tap-id 1013\ntype 1001\ntap-id 2006\nwait-for [1/0] 30000\n";
    s += EnterPoint(1022, 1021, ip1, kIp1);
    s += "tap-id 1024\ntype 60\ntap-id 1025\ntype 150\ntap-id 1026\ntype 80\ntap-id 2006\n"
         "wait-for [2/1] 30000\nexpect-text 1022 " +
         std::to_string(ip2) + "\n";
    s += EnterPoint(0, 1021, 0, kIp2);
    return s + "tap-id 2006\nwait-for 登録確認 30000\ntap-id 1015\nwait-for [3/2] 30000\n";
}

class RouteSurveyor : public ::testing::Test {
protected:
    void SetUp() override {
        m_device = std::make_unique<testkit::TempDevice>(testkit::DeviceOptions{.manual_clock = false});
        const auto ini = m_device->root() / "Disk/olzadata/olza.ini";
        std::filesystem::create_directories(ini.parent_path());
        std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=101\r\n";
    }
    void TearDown() override { m_device.reset(); }

    // Starts olza with the script; its process id.
    pid_t Start(const std::string& name, const std::string& script) {
        const auto file = m_device->outside() / (name + ".txt");
        std::ofstream(file) << script;
        m_log = m_device->outside() / (name + ".log");
        return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--device-root",
                                       m_device->root().string(), "--layout-strict", "--script",
                                       file.string(), "--no-splash", "--shot",
                                       (m_device->outside() / (name + "-last.png")).string()},
                                      m_log);
    }
    bool Shot(const std::string& name) const { return std::filesystem::exists(m_device->outside() / name); }

    // The stores as olza left them (read only while no olza runs).
    static void OpenStores() {
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
    }

    std::unique_ptr<testkit::TempDevice> m_device;
    std::filesystem::path m_log;
};

struct Placed {
    MainPoint mp;
    double x = 0, y = 0;
};

// The route's main points with their registered coordinates.
std::vector<Placed> MainPoints(RouteState& route) {
    std::vector<Placed> out;
    for (int i = 0; i < route.MainPointCount(); ++i) {
        Placed p;
        EXPECT_EQ(route.ReadMainPoint(i, &p.mp), 0);
        EXPECT_EQ(PointXY(p.mp.pointNo, &p.x, &p.y), 0) << p.mp.pointNo;
        out.push_back(p);
    }
    return out;
}

double Offset(const double a[2], const double b[2], double x, double y) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    return ((x - a[0]) * dy - (y - a[1]) * dx) / std::hypot(dx, dy);
}

// The main points against the tests' own centre line: from BP towards IP1, each element
// integrated from its kind and radii over the added distances, to 1 mm; the curve's ends on
// the two straights; the bend at IP2 itself; EP last.
void ExpectCentreLine(const std::vector<Placed>& points, const double bp[2]) {
    using alignkit_test::integrate;
    using alignkit_test::k_of;
    ASSERT_EQ(points.size(), 7u) << "BP, KA1, KE1, KE2, KA2, IP2, EP";
    EXPECT_EQ(points[0].mp.pointNo, 1);
    EXPECT_NEAR(points[0].x, bp[0], 1e-9);
    EXPECT_NEAR(points[0].y, bp[1], 1e-9);
    EXPECT_EQ(points[5].mp.pointNo, 12);
    EXPECT_EQ(points[6].mp.pointNo, 2);
    EXPECT_NEAR(Offset(bp, kIp1, points[1].x, points[1].y), 0, 0.001) << "KA1 on BP-IP1";
    EXPECT_NEAR(Offset(kIp1, kIp2, points[4].x, points[4].y), 0, 0.001) << "KA2 on IP1-IP2";
    alignkit_test::State s{points[0].x, points[0].y, std::atan2(kIp1[1] - bp[1], kIp1[0] - bp[0])};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const MainPoint& m = points[i].mp;
        if (m.pointNo == 12) // the bend: the next straight leaves towards EP
            s = {points[i].x, points[i].y, std::atan2(kEp[1] - kIp2[1], kEp[0] - kIp2[0])};
        const double len = points[i + 1].mp.addDist - m.addDist;
        ASSERT_GT(len, 0) << i;
        const double k0 = m.kind == 0 ? 0 : k_of(m.startRadius);
        const double k1 = m.kind == 2 ? k_of(m.endRadius) : k0;
        s = integrate(s, k0, k1, len, 0.01);
        EXPECT_NEAR(s.x, points[i + 1].x, 0.001) << "point " << i + 1;
        EXPECT_NEAR(s.y, points[i + 1].y, 0.001) << "point " << i + 1;
    }
}

TEST_F(RouteSurveyor, EntersAKilledRouteAgainCalculatesItAndRecalculatesAfterBpMoves) {
    // Run 1: the route up to two IPs, then killed.
    std::string run1 =
        kStartUp + TwoIps("R1", 1, 2, 11, 12) + "shot two-ips.png\nwait-for never-shown 600000\n";
    pid_t pid = Start("run1", run1);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, m_device->outside() / "two-ips.png", kPatience))
        << testkit::read_output(m_log);

    // Run 2: the route reopens from the work records with both IPs; calculated, figure, stations.
    std::string run2 = kStartUp;
    run2 += "tap-tab 59648 2\nwait-for-id 1041 30000\ntap-id 1037\nkey HOME\ntap-id 1041\n"
            "wait-for-id 1017 30000\n"
            "expect-text 1005 R1\ntap-id 1017\nwait-for IP法設置(座標) 30000\nexpect-text 1009 1\n"
            "expect-text 1011 2\nexpect-text 1013 1001\ntap-id 2006\nwait-for [1/2] 30000\n"
            "expect-text 1022 11\nexpect-text 1025 150.0000\n"
            // No pending data: the plain question, then the figure.
            "tap-id 2004\n";
    run2 +=
        "wait-for 計算確認 30000\ntap-id 1007\nwait-for 確認図 30000\nshot figure.png\nkey ESC\n"
        "tap-id 2005\nwait-for-id 1013 30000\ntap-id 2005\nwait-for-id 1020 30000\ntap-id 1020\n"
        "wait-for 要素法設置 30000\ntap-id 1047\nexpect-text 1047 ｽﾃｰｼｮﾝ\ntap-id 2003\n"
        "wait-for 登録データ検索 30000\nshot stations.png\nkey ESC\ntap-id 2002\nwait-for-id 1041 30000\n";
    pid = Start("run2", run2);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, kPatience), 0) << testkit::read_output(m_log);
    EXPECT_TRUE(Shot("figure.png"));
    EXPECT_TRUE(Shot("stations.png"));

    ASSERT_NO_FATAL_FAILURE(OpenStores());
    std::vector<Placed> before;
    {
        RouteState route;
        route.Load(101, u"路線設置計算", 1);
        EXPECT_EQ(route.GetRouteName(), u"R1");
        EXPECT_EQ(route.IpCount(), 2);
        IpRecord ip1{}, ip2{};
        ASSERT_EQ(route.ReadIpXy(0, &ip1), 0);
        ASSERT_EQ(route.ReadIpXy(1, &ip2), 0);
        EXPECT_EQ(ip1.ipNo, 11);
        EXPECT_EQ(ip1.a1, 60);
        EXPECT_EQ(ip1.radius, 150);
        EXPECT_EQ(ip1.a2, 80);
        EXPECT_EQ(ip2.ipNo, 12);
        EXPECT_EQ(ip2.a1 + ip2.radius + ip2.a2, 0);
        before = MainPoints(route);
        ExpectCentreLine(before, kBp);
        route.Free();
    }

    // BP moves 10 m east; the shell's recalculation of the work record moves the main points.
    const double moved[2] = {kBp[0], kBp[1] + 10};
    ASSERT_EQ(JZaPutXY(JZaSearchNo(1), moved[0], moved[1]), 0);
    // A second route whose BP has no coordinates: the shell recalculates the ticked records in
    // turn, so its error box shows once the first route's recalculation has finished.
    {
        RouteState other;
        other.Load(101, u"路線設置計算", 0);
        other.SetRouteName(u"R2");
        ASSERT_EQ(other.SaveHeader(0, 20), 0);
        ASSERT_EQ(other.SaveStartXy(0, 98, 99, 2001), 0);
        IpRecord ip{};
        ip.ipNo = 11;
        ASSERT_EQ(other.PutIp(0, &ip), 0);
        ASSERT_EQ(other.WorkRecord(), 2);
        other.Free();
    }
    std::string run3 = kStartUp;
    run3 += "tap-tab 59648 2\nwait-for-id 1041 30000\ntap-id 1038\ntap-id 1039\nwait-for 作業記録計算 30000\n"
            // The wait begins in the first progress screen and goes on once it has closed itself;
            // the second route's error box shows that the first recalculation is done.
            "tap-id 1007\nwait-for 座標エラー 60000\nexpect-text 1005 BP点座標が存在しません。\ntap-id 1006\n"
            "shot after-recalc.png\n";
    pid = Start("run3", run3);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, kPatience), 0) << testkit::read_output(m_log);
    ASSERT_NO_FATAL_FAILURE(OpenStores());
    RouteState route;
    route.Load(101, u"路線設置計算", 1);
    const std::vector<Placed> after = MainPoints(route);
    ExpectCentreLine(after, moved);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_GT(std::hypot(after[1].x - before[1].x, after[1].y - before[1].y), 0.001) << "KA1 moved";
    route.Free();
}

// A route from BP 800 to EP 803 whose IPs are numbered from 801: after IP 802 the next IP is
// offered 804, never the route's own EP; killed once it is offered, the route reopened offers it
// again after its two IPs, and 次へ> there stores IP 804, the EP left as it was.
TEST_F(RouteSurveyor, TheNextIpAfterTheEpsNumberIsTheOneAfterIt) {
    std::string run1 = kStartUp + TwoIps("R3", 800, 803, 801, 802) +
                       "expect-text 1022 804\nshot next-ip.png\nwait-for never-shown 600000\n";
    pid_t pid = Start("run1", run1);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, m_device->outside() / "next-ip.png", kPatience))
        << testkit::read_output(m_log);

    const double ip3[2] = {1400, 2300};
    std::string run2 = kStartUp;
    run2 += "tap-tab 59648 2\nwait-for-id 1041 30000\ntap-id 1037\nkey HOME\ntap-id 1041\n"
            "wait-for-id 1017 30000\n"
            "expect-text 1005 R3\ntap-id 1017\nwait-for IP法設置(座標) 30000\nexpect-text 1011 803\n"
            "tap-id 2006\nwait-for [1/2] 30000\nexpect-text 1022 801\ntap-id 2006\nwait-for [2/2] 30000\n"
            "expect-text 1022 802\ntap-id 2006\nwait-for [3/2] 30000\nexpect-text 1022 804\nshot "
            "next-ip-again.png\n";
    run2 += EnterPoint(0, 1021, 0, ip3);
    run2 += "tap-id 2006\nwait-for 登録確認 30000\ntap-id 1015\nwait-for [4/3] 30000\nshot third-ip.png\n"
            "wait-for never-shown 600000\n";
    pid = Start("run2", run2);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, m_device->outside() / "third-ip.png", kPatience))
        << testkit::read_output(m_log);
    shell::test::keep_screenshots(*m_device, "routecalc_day_");

    ASSERT_NO_FATAL_FAILURE(OpenStores());
    RouteState route;
    route.Load(101, u"路線設置計算", 1);
    const int want[] = {801, 802, 804};
    ASSERT_EQ(route.IpCount(), 3);
    for (int i = 0; i < 3; ++i) {
        IpRecord ip{};
        ASSERT_EQ(route.ReadIpXy(i, &ip), 0);
        EXPECT_EQ(ip.ipNo, want[i]) << i;
    }
    double x = 0, y = 0;
    ASSERT_EQ(PointXY(803, &x, &y), 0);
    EXPECT_EQ(x, kEp[0]);
    EXPECT_EQ(y, kEp[1]);
    ASSERT_EQ(PointXY(804, &x, &y), 0);
    EXPECT_EQ(x, ip3[0]);
    EXPECT_EQ(y, ip3[1]);
    route.Free();
}

} // namespace
} // namespace olza::routecalc
