// The cross-section program as a surveyor runs it, in the real olza process playing a script
// (headless, the simulated instrument in the process): 横断観測 from the program menu, added
// distance 25 and the generated name, a TS direct set-up on CL with the line check (the cross
// direction sighted), a prism 0.5 m beside the line refused at record (NG, いいえ), then a point
// left and a point right of CL by the strip's REC key. olza is killed (SIGKILL) within the set-up; the stored
// records match the simulator's world to 1" and 1 mm, the safety log holds each of them with the
// work record and the added distance, and the work record loads again.

#include "programs/xsecobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/script_lines.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace olza::xsecobs {
namespace {

using namespace records;

struct Mark {
    const char* name;
    double x, y, z;
};
// The instrument 1.5 m above CL at 10 m, the circle reading 0 due north; the prisms at the
// telescope's height, 4 m west and 6 m east of CL.
constexpr double kStation[3] = {0, 0, 10}, kHeight = 1.5;
constexpr Mark kLeft{"L", 0.0, -4.0, 11.5};
constexpr Mark kRight{"R", 0.0, 6.0, 11.5};
constexpr Mark kOff{"OFF", 0.5, -4.0, 11.5}; // 0.5 m beside the line

double DmsDegrees(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

void ExpectSighted(const XsecObsRecord& r, const Mark& t) {
    SCOPED_TRACE(t.name);
    constexpr double kRho = 180.0 / std::numbers::pi;
    const double dx = t.x - kStation[0], dy = t.y - kStation[1], dz = t.z - (kStation[2] + kHeight);
    const double hd = std::hypot(dx, dy);
    EXPECT_EQ(r.method, kXsecTsObs);
    EXPECT_NEAR(std::remainder(DmsDegrees(r.horizontal) - std::atan2(dy, dx) * kRho, 360.0), 0, 1.0 / 3600);
    EXPECT_NEAR(DmsDegrees(r.vertical), std::atan2(hd, dz) * kRho, 1.0 / 3600);
    EXPECT_NEAR(r.distance, std::hypot(hd, dz), 0.001);
}

// The strip's REC key, tapped by place; the record follows the distance it starts.
const char* kRec = "tap 386 611\n";

TEST(CrossSectionSurveyor, SetupAndPointsKilledWithinAndLoadedAgain) {
    testkit::TempDevice device({.manual_clock = false});
    const auto ini = device.root() / "Disk/olzadata/olza.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=301\r\n";
    const auto world = device.outside() / "section.world";
    {
        std::ofstream out(world);
        out << "station " << kStation[0] << ' ' << kStation[1] << ' ' << kStation[2] << ' ' << kHeight
            << " 0\nnoise 0 0 0\n";
        int n = 1;
        for (const Mark& t : {kLeft, kRight, kOff})
            out << "target " << n++ << ' ' << t.name << ' ' << t.x << ' ' << t.y << ' ' << t.z
                << " prism 0\n";
        out << "aim 1\n";
    }
    std::string script = shell::test::olza_start_up("横断観測");
    // The menu opens with the focus in the added distance, its text selected: 25 typed over it.
    script += "tap-id 1003\nwait-for-id 1036 30000\n" + testkit::script::typed_over(1036, "25") +
              "tap-id 1037\n"
              "wait-for No.1+5.000 10000\nshot 01-menu.png\ntap-id 1038\n"
              "wait-for-id 1060 30000\ntap-id 1060\nwait-for-id 1068 30000\n"
              "tap-id 1067\ntype CL\ntap-id 1030\ntype 1.5\ntap-id 1130\nshot 02-setup.png\n"
              // The line check: the cross direction sighted on L, then OK.
              "sim aim 1\nwait-for HA:270-00-00 10000\ntap-id 1117\nwait-for-id 1007 10000\ntap-id 1007\n"
              "wait-for 観測[  1/  0] 30000\nsim aim 3\nwait-for HA:277-07-30 10000\n";
    // Off the line: the record asks (a box titled 確認), いいえ stores nothing.
    script += kRec;
    script += "wait-for 確認 30000\nshot 03-off-line.png\ntap-id 1016\nwait-gone 確認 10000\n"
              "expect-text 1066 観測[  1/  0]\n"
              "sim aim 1\nwait-for HA:270-00-00 10000\n";
    // The refused point's slope distance is still shown: cleared, so that REC measures again.
    script += testkit::script::field(1025, "");
    script += kRec;
    script += "wait-for 観測[  2/  1] 30000\ntap-id 1077\nsim aim 2\nwait-for HA: 90-00-00 10000\n";
    script += kRec;
    script += "wait-for 観測[  3/  2] 30000\nshot 03-in-setup.png\nwait-for never-shown 600000\n";
    const std::string failed = shell::test::run_killed_olza(device, world, script, "03-in-setup.png");
    // The run's screenshots kept beside the other tests' for people to look at.
    const auto shots = std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    for (const char* name : {"01-menu.png", "02-setup.png", "03-off-line.png", "03-in-setup.png", "last.png"})
        if (std::filesystem::exists(device.outside() / name))
            std::filesystem::copy_file(device.outside() / name, shots / (std::string("xsecobs_e2e_") + name),
                                       std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(failed, "");

    // The store as olza left it.
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, kXsecProgram), 0);
    XsecWork w;
    w.onWriteError = [] { ADD_FAILURE() << "write error"; };
    ASSERT_EQ(w.Open(kXsecProgram, u"横断観測", part), 0);
    EXPECT_EQ(w.stationName(), u"No.1+5.000");
    EXPECT_DOUBLE_EQ(w.addedDistance(), 25.0);
    ASSERT_EQ(w.SetupCount(), 1);
    w.Select(0);
    std::vector<XsecObsRecord> stored(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(w.ReadPoint(i, &stored[static_cast<size_t>(i)]), 0) << i;
    const XsecSetupRecord s = AsSetup(stored[0]);
    EXPECT_EQ(s.method, kXsecTsDirect);
    EXPECT_EQ(std::u16string(s.name), u"CL");
    EXPECT_DOUBLE_EQ(s.height, 1.5);
    ExpectSighted(stored[1], kLeft);
    EXPECT_EQ(stored[1].side, 0);
    ExpectSighted(stored[2], kRight);
    EXPECT_EQ(stored[2].side, 1);

    // The safety log: every record as stored, with the work record and the added distance.
    ASSERT_EQ(VigilancyStt(nullptr, kXsecProgram, u"横断観測", part), 0);
    VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, kXsecProgram);
    uint8_t buf[300];
    std::vector<std::vector<uint8_t>> copies;
    for (int n; (n = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf)) > 0;)
        if (n == static_cast<int>(sizeof(XsecSafetyPayload)))
            copies.emplace_back(buf, buf + n);
    VigilancyEnd();
    ASSERT_EQ(copies.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        XsecSafetyPayload p;
        std::memcpy(&p, copies[i].data(), sizeof p);
        EXPECT_EQ(p.workRecord, part) << i;
        EXPECT_DOUBLE_EQ(p.addedDistance, 25.0) << i;
        EXPECT_EQ(std::memcmp(p.record, &stored[i], sizeof p.record), 0) << i;
    }
}

} // namespace
} // namespace olza::xsecobs
