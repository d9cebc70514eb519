// A surveyor's day with the cross-section program in the real olza, played by a script against
// the simulator program (olza-tssim) over TCP, which runs on while olza is killed and started
// again, as an instrument on its tripod does. A left width of 4 m; two known points whose
// heights come from 標高観測 on a bench mark of the world (the instrument stood on CL, K
// sighted); a TS direct set-up on CL with the line check, the online box read while measuring
// (OK on the line, NG beside it and refused at record), a point with a memo, a pole point beyond
// the width (warned once, and again on entering each later set-up) and a TP point; a TS indirect
// set-up from another station on that TP with the line set in its second pass; a level set-up
// (the simulator has no level: the staff readings are typed). olza is killed (SIGKILL) within the
// level set-up; a new olza process continues the work record from the work-record tab and
// connects the section. The stored records match the world to 1" and 1 mm, the safety log holds
// every one of them, and the connected points match the world to 1 mm. And the 300th point of a
// set-up, observed in olza on a work record of 299, moves on to the next set-up.

#include "programs/xsecobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"
#include "outside/linkhost/tests/sim_process.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/script_lines.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace olza::xsecobs {
namespace {

using namespace records;

struct Point {
    const char* name;
    double x, y, z;
};
constexpr double kHeight = 1.5;      // the instrument above its mark, at both stations
constexpr Point kCl{"CL", 0, 0, 10}; // the first station, on CL
constexpr Point kS2{"S2", 4, 2, 10}; // the second station, off the line
// The targets (prism centres); the cross line runs along Y through CL.
constexpr Point kLeft{"L", 0, -4, 11.5};
constexpr Point kRight{"R", 0, 6, 11.5}; // observed as TP1
constexpr Point kOff{"OFF", 0.5, -4, 11.5};
constexpr Point kBench{"BM", 5, 5, 10.8}; // the bench mark: pile 9.300 under a 1.500 target
constexpr Point kKnown{"K", 0, -3, 11.2}; // the known point: pile 0.100, target 1.300
constexpr Point kMiddle{"M", 0, 2, 11.0}; // on the line, from the second station
constexpr Point kNear{"N", 0, -2, 11.0};  // on the line (below L's sight): the indirect line's second pass
constexpr Point kTargets[] = {kLeft, kRight, kOff, kBench, kKnown, kMiddle, kNear};
constexpr double kRho = 180.0 / std::numbers::pi;

double Azimuth(const Point& from, const Point& to) {
    const double a = std::atan2(to.y - from.y, to.x - from.x) * kRho;
    return a < 0 ? a + 360 : a;
}

// The strip's horizontal angle once the telescope has turned to the target.
std::string Ha(const Point& from, const Point& to) {
    const long s = std::lround(Azimuth(from, to) * 3600) % (360 * 3600);
    char text[32];
    std::snprintf(text, sizeof text, "HA:%3ld-%02ld-%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

double DmsDegrees(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

// Angles and slope distance of a stored sighting from the station to the target, to 1" and 1 mm
// (the horizontal angle where one is stored).
void ExpectSighting(double ha, double va, double sd, const Point& station, const Point& t) {
    SCOPED_TRACE(t.name);
    const double dx = t.x - station.x, dy = t.y - station.y, dz = t.z - (station.z + kHeight);
    const double hd = std::hypot(dx, dy);
    if (!std::isnan(ha)) {
        EXPECT_NEAR(std::remainder(DmsDegrees(ha) - Azimuth(station, t), 360.0), 0, 1.0 / 3600);
    }
    EXPECT_NEAR(DmsDegrees(va), std::atan2(hd, dz) * kRho, 1.0 / 3600);
    EXPECT_NEAR(sd, std::hypot(hd, dz), 0.001);
}

using testkit::script::field;

std::string Aim(int target, const Point& from) {
    return "sim aim " + std::to_string(target) + "\nwait-for " + Ha(from, kTargets[target - 1]) + " 10000\n";
}

// The strip's REC and 測距 keys, tapped by place.
const char* kRec = "tap 386 611\n";
const char* kMeasure = "tap 314 611\n";
// The observation screen's two tabs.
const char* kTsTab = "tap-tab 1119 1\n";
const char* kPoleTab = "tap-tab 1119 2\n";

void KeepShots(testkit::TempDevice& device, std::initializer_list<const char*> names) {
    const auto shots = std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    for (const char* name : names)
        if (std::filesystem::exists(device.outside() / name))
            std::filesystem::copy_file(device.outside() / name, shots / (std::string("xsecobs_day_") + name),
                                       std::filesystem::copy_options::overwrite_existing);
}

struct Stored {
    std::u16string station;
    double added = 0;
    std::vector<XsecKnownPoint> known;
    std::vector<std::vector<XsecObsRecord>> setups;
};

Stored ReadStore(int part) {
    Stored s;
    XsecWork w;
    w.onWriteError = [] { ADD_FAILURE() << "write error"; };
    EXPECT_EQ(w.Open(kXsecProgram, u"横断観測", part), 0);
    s.station = w.stationName();
    s.added = w.addedDistance();
    for (int i = 0; i < w.KnownCount(); ++i) {
        XsecKnownPoint k;
        EXPECT_EQ(w.ReadKnown(i, &k), 0);
        s.known.push_back(k);
    }
    for (int i = 0; i < w.SetupCount(); ++i) {
        w.Select(i);
        std::vector<XsecObsRecord> records;
        XsecObsRecord r;
        for (int k = 0; k <= kXsecMaxPoints && w.ReadPoint(k, &r) == 0; ++k)
            records.push_back(r);
        s.setups.push_back(records);
    }
    return s;
}

std::vector<XsecSafetyPayload> ReadSafety(int part) {
    std::vector<XsecSafetyPayload> out;
    EXPECT_EQ(VigilancyStt(nullptr, kXsecProgram, u"横断観測", part), 0);
    VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, kXsecProgram);
    uint8_t buf[300];
    for (int n; (n = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf)) > 0;) {
        if (n == static_cast<int>(sizeof(XsecSafetyPayload))) {
            XsecSafetyPayload p;
            std::memcpy(&p, buf, sizeof p);
            out.push_back(p);
        }
    }
    VigilancyEnd();
    return out;
}

TEST(CrossSectionDay, KnownPointThreeSetupsKilledAndContinuedInANewOlza) {
    testkit::TempDevice device({.manual_clock = false});
    const auto ini = device.root() / "Disk/olzadata/olza.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=301\r\n";
    const auto world = device.outside() / "section.world";
    {
        std::ofstream out(world);
        out << "station " << kCl.x << ' ' << kCl.y << ' ' << kCl.z << ' ' << kHeight << " 0\nnoise 0 0 0\n";
        int n = 1;
        for (const Point& t : kTargets)
            out << "target " << n++ << ' ' << t.name << ' ' << t.x << ' ' << t.y << ' ' << t.z
                << " prism 0\n";
        out << "aim 1\n";
    }
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim did not start";
    std::string script = shell::test::olza_start_up("横断観測");
    // The menu opens with the focus in the added distance, its text selected: 25 typed over it.
    script += "tap-id 1003\nwait-for-id 1036 30000\n" + testkit::script::typed_over(1036, "25") +
              "tap-id 1037\nwait-for No.1+5.000 10000\n";
    // 幅設定: the width check on, 4 m to the left, none to the right.
    script += "tap-id 1113\nwait-for 観測幅設定 10000\ntap-id 1121\n" + field(1122, "4") + field(1123, "0") +
              "tap-ok\nwait-gone 観測幅設定 10000\n";

    // 既知点登録: CL, the instrument's own mark, its heights from 標高観測 with the instrument
    // stood on it (BM sighted, then its height typed: ground and pile 10 m); then K, with the BM
    // and K sighted.
    script += "tap-id 1039\nwait-for 登録数[1/1] 30000\ntap-id 1113\nwait-for 既知標高点を観測 10000\n" +
              field(1048, "9.3") + field(1029, "1.5") + Aim(4, kCl) + kRec +
              "wait-for 器械設置情報を入力 30000\n" + field(1030, "1.5") + field(1028, "0") +
              "tap-id 1117\nwait-for 標高算出結果 10000\n" +
              "shot 00-elevation-cl.png\ntap-id 1117\nwait-gone 標高算出結果 10000\n"
              "expect-text 1047 10.000\nexpect-text 1048 10.000\n";
    script +=
        "tap-id 1117\nwait-for 登録数[2/1] 10000\n" + field(1045, "K") + field(1046, "3") +
        "tap-id 1113\nwait-for 既知標高点を観測 10000\n" + field(1048, "9.3") + field(1029, "1.5") +
        Aim(4, kCl) + kRec + "wait-for 器械設置情報を入力 30000\ntap-id 1114\n" +
        // The screen opens with the focus in the target height, its text selected.
        "wait-for 標高算出点を観測 10000\n" + testkit::script::typed_over(1027, "1.3") + field(1028, "0.1") +
        Aim(5, kCl) + kRec +
        "wait-for 標高算出結果 30000\nshot 01-elevation.png\ntap-id 1117\nwait-gone 標高算出結果 10000\n"
        "expect-text 1047 9.800\nexpect-text 1048 9.900\nshot 02-known.png\ntap-id 1117\n"
        "wait-for 登録数[3/2] 10000\ntap-id 1112\nwait-for-id 1038 10000\n";

    // Set-up 1, TS direct on CL with the line check along the cross direction.
    script += "tap-id 1038\nwait-for-id 1060 30000\ntap-id 1060\nwait-for-id 1068 30000\n"
              "tap-id 1067\ntype CL\ntap-id 1030\ntype 1.5\ntap-id 1130\n" +
              Aim(1, kCl) +
              "tap-id 1117\nwait-for-id 1007 10000\ntap-id 1007\nwait-for 観測[  1/  0] 30000\n";
    // Beside the line while measuring: NG; refused at record (いいえ).
    script += Aim(3, kCl) + kMeasure +
              "wait-for 4.031 30000\nwait-for 測線離れ：0.50m\\nチェック：NG 10000\nshot 03-ng.png\n" + kRec +
              "wait-for 確認 30000\ntap-id 1016\nwait-gone 確認 10000\nexpect-text 1066 観測[  1/  0]\n";
    // On the line while measuring: OK; REC records it (the distance shown) with its memo.
    script += Aim(1, kCl) + field(1025, "") + field(1071, "HB1.5") + kMeasure +
              "wait-for 4.000 30000\nwait-for 測線離れ：0.00m\\nチェック：OK 10000\nshot 04-ok.png\n" + kRec +
              "wait-for 観測[  2/  1] 30000\n";
    // 確認図: the section so far; L picked shows its memo. L is drawn 136, 131 pixels into the
    // figure's area (1012), which fits the section to it with room for the labels on the right.
    script +=
        "tap-id 1115\nwait-for-id 1129 30000\ntap-in 1012 136 131\nwait-for HB1.5 10000\nshot 04-figure.png\n"
        "key ESC\nwait-gone-id 1129 10000\n";
    // A pole point 1.2 m on from L, 0.3 m down; then R as TP1 on the right.
    script += std::string(kPoleTab) + "wait-for-id 1032 10000\n" + field(1030, "1.2") + field(1032, "-0.3") +
              "tap-id 1117\nwait-for 観測幅チェック 30000\nshot 05-width.png\ntap-id 1006\n"
              "wait-for 観測[  3/  2] 10000\n" +
              kTsTab + "wait-for-id 1023 10000\n" + "tap-id 1070\n" + field(1078, "TP1") + "tap-id 1077\n" +
              Aim(2, kCl) + kRec + "wait-for 観測[  4/  3] 30000\nshot 05-tp.png\n";

    // Set-up 2, TS indirect from S2 on TP1 (the prism centre is its pile top: target height 0);
    // the line's second pass sights N; M, left of TP1.
    script += "tap-id 1113\nwait-for TP[  2/  1] 30000\ntap-id 1061\nwait-for-id 1068 30000\n"
              "sim station 4 2 10 1.5 0\n" +
              // The set-up opens with the focus in the station's name, its text selected.
              testkit::script::typed_over(1067, "TP1") + field(1029, "0") + Aim(2, kS2) + kRec +
              "wait-for 確認 30000\n" + "shot 06-indirect-line.png\n" + Aim(7, kS2) +
              "tap-id 1007\nwait-for 観測幅チェック 30000\n" + "tap-id 1006\nwait-for 観測[  1/  0] 30000\n" +
              "tap-id 1076\n" + Aim(6, kS2) + kRec + "wait-for 観測[  2/  1] 30000\nshot 07-indirect.png\n";

    // Set-up 3, a level on TP1: the staff readings typed, the point 5 m left of TP1.
    script += "tap-id 1113\nwait-for TP[  3/  2] 30000\ntap-id 1062\nwait-for-id 1068 30000\n" +
              testkit::script::typed_over(1067, "TP1") + field(1027, "1.234") +
              "tap-id 1117\nwait-for 観測幅チェック 30000\n" + "tap-id 1006\nwait-for 観測[  1/  0] 30000\n" +
              field(1027, "1.5") + field(1026, "5") +
              "tap-id 1076\ntap-id 1117\nwait-for 観測[  2/  1] 10000\n"
              "shot 08-in-level.png\nwait-for never-shown 600000\n";
    const std::string failed = shell::test::run_killed_olza(device, sim, script, "08-in-level.png");
    KeepShots(device, {"00-elevation-cl.png", "01-elevation.png", "02-known.png", "03-ng.png", "04-ok.png",
                       "04-figure.png", "05-width.png", "05-tp.png", "06-indirect-line.png",
                       "07-indirect.png", "08-in-level.png", "last.png"});
    ASSERT_EQ(failed, "");
    // The script turned the simulator process: its telescope is still on M, seen from S2.
    EXPECT_EQ(sim.control("where").rfind("ha 180.00000 ", 0), 0u);

    // The store as the killed olza left it (read after the writer: the store is opened afresh).
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, kXsecProgram), 0);
    const Stored before = ReadStore(part);
    EXPECT_EQ(before.station, u"No.1+5.000");
    EXPECT_DOUBLE_EQ(before.added, 25.0);

    // K: its heights from the bench mark, to 1 mm of the world (ground 9.800, pile 9.900).
    ASSERT_EQ(before.known.size(), 2u);
    // CL: the instrument stood on it, its axis from the bench mark.
    const XsecKnownPoint& cl = before.known[0];
    EXPECT_EQ(std::u16string(cl.name), u"CL");
    EXPECT_NEAR(cl.groundHeight, kCl.z, 0.001);
    EXPECT_NEAR(cl.pileElevation, kCl.z, 0.001);
    EXPECT_EQ(cl.fromElevationObs, 1);
    EXPECT_EQ(cl.sighted, 0);
    EXPECT_DOUBLE_EQ(cl.height, kHeight);
    EXPECT_DOUBLE_EQ(cl.pileLength, 0.0);
    ExpectSighting(NAN, cl.bmVertical, cl.bmSlope, kCl, kBench);
    const XsecKnownPoint& k = before.known[1];
    EXPECT_EQ(std::u16string(k.name), u"K");
    EXPECT_DOUBLE_EQ(k.crossDistance, 3.0);
    EXPECT_NEAR(k.groundHeight, kKnown.z - 1.3 - 0.1, 0.001);
    EXPECT_NEAR(k.pileElevation, kKnown.z - 1.3, 0.001);
    EXPECT_EQ(k.fromElevationObs, 1);
    EXPECT_EQ(k.sighted, 1);
    ExpectSighting(NAN, k.bmVertical, k.bmSlope, kCl, kBench);
    ExpectSighting(NAN, k.vertical, k.slope, kCl, kKnown);

    ASSERT_EQ(before.setups.size(), 3u);
    // Set-up 1: CL, L, the pole, TP1.
    const auto& one = before.setups[0];
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(AsSetup(one[0]).method, kXsecTsDirect);
    EXPECT_EQ(std::u16string(AsSetup(one[0]).name), u"CL");
    ExpectSighting(one[1].horizontal, one[1].vertical, one[1].distance, kCl, kLeft);
    EXPECT_EQ(one[1].side, 0);
    EXPECT_EQ(std::u16string(one[1].memo), u"HB1.5");
    EXPECT_EQ(one[2].method, kXsecPoleObs);
    EXPECT_DOUBLE_EQ(one[2].distance, 1.2);
    EXPECT_DOUBLE_EQ(one[2].height, -0.3);
    EXPECT_EQ(one[2].continuous, 1);
    EXPECT_EQ(one[3].method, kXsecTsObs);
    EXPECT_EQ(one[3].tp, 1);
    EXPECT_EQ(std::u16string(one[3].tpName), u"TP1");
    EXPECT_EQ(one[3].side, 1);
    ExpectSighting(one[3].horizontal, one[3].vertical, one[3].distance, kCl, kRight);
    // Set-up 2: TS indirect on TP1 from S2, then M on the line.
    const auto& two = before.setups[1];
    ASSERT_EQ(two.size(), 2u);
    const XsecSetupRecord indirect = AsSetup(two[0]);
    EXPECT_EQ(indirect.method, kXsecTsIndirect);
    EXPECT_EQ(std::u16string(indirect.name), u"TP1");
    EXPECT_DOUBLE_EQ(indirect.height, 0.0);
    ExpectSighting(indirect.horizontal, indirect.vertical, indirect.slope, kS2, kRight);
    ExpectSighting(two[1].horizontal, two[1].vertical, two[1].distance, kS2, kMiddle);
    // Set-up 3: the level on TP1 and one staff reading.
    const auto& three = before.setups[2];
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(AsSetup(three[0]).method, kXsecLevelSetup);
    EXPECT_EQ(std::u16string(AsSetup(three[0]).name), u"TP1");
    EXPECT_DOUBLE_EQ(AsSetup(three[0]).height, 1.234);
    EXPECT_EQ(three[1].method, kXsecLevelObs);
    EXPECT_DOUBLE_EQ(three[1].height, 1.5);
    EXPECT_DOUBLE_EQ(three[1].distance, 5.0);

    // The safety log: every set-up and observation record in writing order, with the work record
    // and the added distance.
    std::vector<XsecObsRecord> written;
    for (const auto& s : before.setups)
        written.insert(written.end(), s.begin(), s.end());
    const std::vector<XsecSafetyPayload> safety = ReadSafety(part);
    ASSERT_EQ(safety.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(safety[i].workRecord, part) << i;
        EXPECT_DOUBLE_EQ(safety[i].addedDistance, 25.0) << i;
        EXPECT_EQ(std::memcmp(safety[i].record, &written[i], sizeof safety[i].record), 0) << i;
    }

    // A new olza continues the work record from the work-record tab: the menu shows its station,
    // 観測作業へ offers the fourth set-up; 結線作成 connects the section and lists it.
    script = shell::test::olza_start_up("横断観測") +
             "tap-tab 59648 2\nwait-for-id 1037 30000\nshot 09-records.png\n"
             "tap-row 1037 1\ntap-id 1041\nwait-for-id 1091 30000\nexpect-text 1037 No.1+5.000\n"
             "shot 10-reopened.png\ntap-id 1038\nwait-for TP[  4/  3] 30000\nshot 11-next-setup.png\n"
             "tap-id 1112\nwait-for-id 1091 30000\ntap-id 1040\nwait-for 結線作成を終了しました。 60000\n"
             "tap-id 1006\nwait-for 結線確認 30000\nshot 12-connected.png\nwait-for never-shown 600000\n";
    const std::string again = shell::test::run_killed_olza(device, sim, script, "12-connected.png");
    KeepShots(device,
              {"09-records.png", "10-reopened.png", "11-next-setup.png", "12-connected.png", "last.png"});
    ASSERT_EQ(again, "");
    ASSERT_EQ(JDbInit(), 0);
    const Stored after = ReadStore(part);
    ASSERT_EQ(after.setups.size(), before.setups.size());
    for (size_t i = 0; i < before.setups.size(); ++i) {
        ASSERT_EQ(after.setups[i].size(), before.setups[i].size()) << i;
        EXPECT_EQ(std::memcmp(after.setups[i].data(), before.setups[i].data(),
                              before.setups[i].size() * sizeof(XsecObsRecord)),
                  0)
            << i;
    }
    EXPECT_EQ(ReadSafety(part).size(), safety.size()) << "reopening writes nothing";

    // The connected section: every point with 結線 in cross order, against the world (a prism
    // centre is the pile top: target heights 0) and the typed pole and level readings.
    struct Expected {
        const char16_t *name, *memo;
        double cross, ground, pile;
    };
    const double levelAxis = kRight.z + 1.234;
    const Expected section[] = {
        {u"", u"", kLeft.y - 1.2, kLeft.z - 0.3, kLeft.z - 0.3}, // the pole beyond L
        {u"", u"HB1.5", kLeft.y, kLeft.z, kLeft.z},
        {u"K", u"", kKnown.y, kKnown.z - 1.4, kKnown.z - 1.3},
        {u"CL", u"", 0, kCl.z, kCl.z},
        {u"", u"", kRight.y - 5.0, levelAxis - 1.5, levelAxis - 1.5}, // the level's staff
        {u"", u"", kMiddle.y, kMiddle.z, kMiddle.z},
        {u"TP1", u"", kRight.y, kRight.z, kRight.z},
    };
    XsecWork w;
    ASSERT_EQ(w.Open(kXsecProgram, u"横断観測", part), 0);
    ASSERT_EQ(w.ConnCount(), static_cast<int>(std::size(section)));
    for (int i = 0; i < w.ConnCount(); ++i) {
        XsecConnPoint c;
        ASSERT_EQ(w.ReadConn(i, &c), 0);
        const Expected& e = section[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(c.name), e.name);
        EXPECT_EQ(std::u16string(c.memo), e.memo);
        EXPECT_NEAR(c.crossDistance, e.cross, 0.001);
        EXPECT_NEAR(c.groundHeight, e.ground, 0.001);
        EXPECT_NEAR(c.pileElevation, e.pile, 0.001);
        EXPECT_EQ(c.section, 0);
    }

    // The host's recalculation of the ticked work record runs the batch again; olza is killed
    // while its screen shows. Then 結線作成 in a new olza gives the same section.
    script = shell::test::olza_start_up("横断観測") +
             "tap-tab 59648 2\nwait-for-id 1037 30000\ntap-row 1037 1\nkey ENTER\ntap-id 1039\nwait-for "
             "作業記録計算 10000\n"
             "tap-id 1007\nwait-for 横断結線作成中... 30000\nshot 13-recalculating.png\n"
             "wait-for never-shown 600000\n";
    ASSERT_EQ(shell::test::run_killed_olza(device, sim, script, "13-recalculating.png"), "");
    script = shell::test::olza_start_up("横断観測") +
             "tap-tab 59648 2\nwait-for-id 1037 30000\ntap-row 1037 1\ntap-id 1041\nwait-for-id 1091 30000\n"
             "tap-id 1040\nwait-for 結線作成を終了しました。 60000\ntap-id 1006\nwait-for 結線確認 30000\n"
             "shot 14-connected-again.png\nwait-for never-shown 600000\n";
    const std::string third = shell::test::run_killed_olza(device, sim, script, "14-connected-again.png");
    KeepShots(device, {"13-recalculating.png", "14-connected-again.png", "last.png"});
    ASSERT_EQ(third, "");
    ASSERT_EQ(JDbInit(), 0);
    XsecWork connectedAgain;
    ASSERT_EQ(connectedAgain.Open(kXsecProgram, u"横断観測", part), 0);
    ASSERT_EQ(connectedAgain.ConnCount(), w.ConnCount());
    for (int i = 0; i < w.ConnCount(); ++i) {
        XsecConnPoint a, b;
        ASSERT_EQ(w.ReadConn(i, &a), 0);
        ASSERT_EQ(connectedAgain.ReadConn(i, &b), 0);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
    }
}

// A work record of one TS direct set-up on CL with 299 points, continued in olza: set-up 1 from
// the TP search, its new point from the point search, L recorded as the 300th; olza says so and
// offers set-up 2.
TEST(CrossSectionDay, The300thPointMovesOnToTheNextSetup) {
    testkit::TempDevice device({.manual_clock = false});
    const auto ini = device.root() / "Disk/olzadata/olza.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=301\r\n";
    const auto world = device.outside() / "section.world";
    std::ofstream(world) << "station 0 0 10 1.5 0\nnoise 0 0 0\ntarget 1 L 0 -4 11.5 prism 0\naim 1\n";
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim did not start";

    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    int part = 0;
    {
        ASSERT_EQ(VigilancyStt(nullptr, kXsecProgram, u"横断観測", 0), 0);
        XsecWork w;
        w.onWriteError = [] { ADD_FAILURE() << "write error"; };
        ASSERT_EQ(w.Open(kXsecProgram, u"横断観測", 0), 0);
        ASSERT_EQ(w.SetStation(25.0, u"No.1+5.000"), 0);
        w.SetCurrent(0);
        w.Select(0);
        XsecSetupRecord s;
        s.method = kXsecTsDirect;
        std::u16string(u"CL").copy(s.name, 6);
        s.height = kHeight;
        ASSERT_EQ(w.WritePoint(0, FromSetup(s)), 0);
        for (int i = 1; i < kXsecMaxPoints; ++i) {
            XsecObsRecord r;
            r.method = kXsecTsObs;
            r.connect = 1;
            r.horizontal = 90.0;
            r.vertical = 90.0;
            r.distance = 0.01 * i;
            ASSERT_EQ(w.WritePoint(i, r), 0) << i;
        }
        part = w.workNo();
        VigilancyEnd();
    }

    std::string script =
        shell::test::olza_start_up("横断観測") +
        "tap-tab 59648 2\nwait-for-id 1037 30000\ntap-row 1037 1\ntap-id 1041\nwait-for-id 1091 30000\n"
        "tap-id 1038\nwait-for TP[  2/  1] 30000\n"
        // The TP search, once its rows are in: set-up 1 picked.
        "tap-id 1113\nwait-for ＴＰ検索 10000\nwait-rows 1010 1 10000\n"
        "tap-row 1010 1\ntap-ok\nwait-for-id 1068 30000\n"
        "expect-text 1066 TP[  1/  1]\ntap-id 1117\nwait-for 観測[  1/299] 30000\n"
        // The point search: a new point, the 300th.
        "tap-id 1114\nwait-for-id 1104 10000\ntap-id 1104\nwait-for 観測[300/299] 30000\n"
        "shot 12-point-300.png\n" +
        Aim(1, kCl) + kRec +
        "wait-for 最大点数を観測しました。 30000\nshot 13-max.png\ntap-id 1006\n"
        "wait-for TP[  2/  1] 30000\nshot 14-next.png\nwait-for never-shown 600000\n";
    const std::string failed = shell::test::run_killed_olza(device, sim, script, "14-next.png");
    KeepShots(device, {"12-point-300.png", "13-max.png", "14-next.png", "last.png"});
    ASSERT_EQ(failed, "");

    ASSERT_EQ(JDbInit(), 0);
    const Stored stored = ReadStore(part);
    ASSERT_EQ(stored.setups.size(), 1u) << "set-up 2 is only offered";
    ASSERT_EQ(stored.setups[0].size(), static_cast<size_t>(kXsecMaxPoints + 1));
    const XsecObsRecord& last = stored.setups[0].back();
    ExpectSighting(last.horizontal, last.vertical, last.distance, kCl, kLeft);
}

} // namespace
} // namespace olza::xsecobs
