// A surveyor's day with 交点計算 in olza itself, played by scripts against the simulated
// instrument: two centres entered through the coordinate entry, three two-circle calculations
// stored from the result screen, olza killed (SIGKILL) once the third is stored; after the
// restart the store holds the three calculations and their points where the geometry puts
// them, the search reopens the first in its screen, and the shell's recalculation follows a
// moved centre (olza killed again once it has ended: its results are on the disk).

#include "platform/testkit/script_lines.h"
#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/tests/e2e/olza_run.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace olza::crosscalc {
namespace {

using e2e::kShellRecalc;
using e2e::kStartUp;
using e2e::OpenStores;
using e2e::Play;
using e2e::ReadText;

constexpr const char16_t* kProgramTitle = u"交点計算";

struct XY {
    double x = 0, y = 0;
};

// The two crossings of circles about a and b, the first on the right of a -> b (X north,
// Y east), worked out here from the triangle of the centres and radii.
std::pair<XY, XY> Crossings(XY a, double ra, XY b, double rb) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::hypot(dx, dy);
    const double along = (d * d + ra * ra - rb * rb) / (2 * d);
    const double across = std::sqrt(ra * ra - along * along);
    const XY foot{a.x + along * dx / d, a.y + along * dy / d};
    const XY right{-dy / d, dx / d};
    return {{foot.x + across * right.x, foot.y + across * right.y},
            {foot.x - across * right.x, foot.y - across * right.y}};
}

struct Calc {
    const char* radiusA;
    const char* radiusB;
    int no1;
    const char* name1;
    int no2;
    const char* name2;
};

constexpr XY kA{100.0, 200.0};
constexpr XY kB{130.0, 240.0};
const Calc kCalcs[] = {
    {"31.5", "38.25", 101, "交点１", 102, "交点２"},
    {"25", "35", 103, "K3", 104, "K4"},
    {"40.125", "20.5", 105, "K5", 106, "K6"},
};

// The coordinate entry of a centre opened from its button: X, Enter, Y, Enter stores it.
std::string Centre(int noId, int button, int no, XY at) {
    return "tap-id " + std::to_string(noId) + "\ntype " + std::to_string(no) + "\ntap-id " +
           std::to_string(button) + "\nwait-for 座標入力 30000\ntype " + std::to_string(at.x) +
           "\nkey ENTER\ntype " + std::to_string(at.y) + "\nkey ENTER\nwait-for ２円交点 30000\n";
}

// One calculation from the two-circle screen to its stored entry (the counter moves on).
std::string OneCalculation(const Calc& c, int n, bool enterCentres) {
    std::string s;
    if (enterCentres) {
        s += Centre(1019, 1015, 1, kA) + Centre(1021, 1016, 2, kB);
    } else {
        s += "tap-id 1019\ntype 1\ntap-id 1021\ntype 2\n";
    }
    s += testkit::script::field(1025, c.radiusA) + testkit::script::field(1032, c.radiusB);
    // The result screen (its caption is the method's name too) has the point fields.
    s += "tap-id 1006\nwait-for-id 1038 30000\n";
    s += "tap-id 1038\ntype " + std::to_string(c.no1) + "\ntap-id 1039\ntype " + c.name1 + "\n";
    s += "tap-id 1040\ntype " + std::to_string(c.no2) + "\ntap-id 1041\ntype " + c.name2 + "\n";
    s += "shot crosscalc_e2e_day_result" + std::to_string(n) + ".png\n";
    // The caption's OK button.
    s += "tap-ok\n";
    char counter[32];
    std::snprintf(counter, sizeof counter, "[%3d/%3d]", n + 1, n);
    s += "wait-for " + std::string(counter) + " 30000\n";
    return s;
}

XY PointAt(int no) {
    XY p{NAN, NAN};
    const int record = JZaSearchNo(no);
    if (record >= 0)
        JZaGetXY(record, &p.x, &p.y);
    return p;
}

std::u16string NameOf(int no) {
    WCHAR name[32] = {};
    const int record = JZaSearchNo(no);
    if (record >= 0)
        JZaGetName(record, name);
    // The store pads a name with spaces.
    std::u16string text(name);
    text.erase(text.find_last_not_of(u' ') + 1);
    return text;
}

// The three calculations stored whole and their points where the circles cross, about b.
void ExpectDay(XY b) {
    int part = 0;
    ASSERT_EQ(JDbPart0cnt(), 1);
    ASSERT_EQ(JDbPart0first(&part, kProgramNo), 0);
    EntryList list;
    list.LoadEntries(kProgramNo, kProgramTitle, part);
    ASSERT_EQ(list.GetEntryCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Calc& c = kCalcs[i];
        CalcRecord r;
        ASSERT_EQ(list.ReadEntry(i, &r), 0);
        ASSERT_EQ(r.method(), kTwoCircle);
        const auto m = r.as<TwoCircleRecord>();
        EXPECT_EQ(m.noA, 1);
        EXPECT_EQ(m.noB, 2);
        EXPECT_DOUBLE_EQ(m.radiusA, std::stod(c.radiusA));
        EXPECT_DOUBLE_EQ(m.radiusB, std::stod(c.radiusB));
        EXPECT_EQ(m.resultNo1, c.no1);
        EXPECT_EQ(m.resultNo2, c.no2);
        const auto [p1, p2] = Crossings(kA, m.radiusA, b, m.radiusB);
        for (auto [no, want] : {std::pair{c.no1, p1}, std::pair{c.no2, p2}}) {
            const XY got = PointAt(no);
            EXPECT_NEAR(got.x, want.x, 0.001) << no;
            EXPECT_NEAR(got.y, want.y, 0.001) << no;
        }
    }
    EXPECT_EQ(NameOf(101), u"交点１");
    EXPECT_EQ(NameOf(102), u"交点２");
}

TEST(CrossSurveyor, ThreeCalculationsSurviveAKillAndAreReopenedAndRecalculated) {
    testkit::TempDevice device({.manual_clock = false});
    e2e::WriteMenuLayout(device.root());

    // 交点計算 from the program menu, a work record named, the two-circle screen; the centres
    // entered with the first calculation; killed once the third is stored.
    std::string script = std::string(kStartUp) + "tap-id 1003\nwait-for パート名 30000\n"
                                                 "tap-id 1007\ntype DAY\ntap-id 1009\n"
                                                 "wait-for ２円交点 30000\n";
    for (int n = 0; n < 3; ++n)
        script += OneCalculation(kCalcs[n], n + 1, n == 0);
    script += "shot crosscalc_e2e_day_third.png\nwait-for NEVER-SHOWN 600000\n";
    const e2e::Run run = e2e::Start(device.root(), device.outside(), "day", script);
    ASSERT_GT(run.pid, 0);
    const std::filesystem::path third = e2e::ShotFolder() / "crosscalc_e2e_day_third.png";
    std::filesystem::remove(third);
    int status = 0;
    ASSERT_TRUE(testkit::kill_when_file_exists(run.pid, third, std::chrono::seconds(300), &status))
        << ReadText(device.outside() / "day.log");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "olza ended by itself\n"
                                                                    << ReadText(device.outside() / "day.log");

    // After the restart: three calculations and their six points, nothing half-written.
    ASSERT_NO_FATAL_FAILURE(OpenStores(device.root()));
    ASSERT_NO_FATAL_FAILURE(ExpectDay(kB));

    // olza again: the work record opened from its tab, the search (its caption OK left of the
    // close button) picks the second calculation (the first is selected as it opens) and its screen shows it;
    // ended from its menu.
    ASSERT_TRUE(Play(device.root(), device.outside(), "reopen",
                     std::string(kStartUp) + "tap-tab 59648 2\n"
                                             "wait-for-id 1037 30000\n"
                                             "tap-row 1037 1\n"
                                             "tap-id 1041\n"
                                             "wait-for パート名 30000\n"
                                             "tap-id 1002\n"
                                             "wait-for-id 1034 30000\n"
                                             "shot crosscalc_e2e_day_search.png\n"
                                             "tap-row 1034 2\n"
                                             "tap-ok\n"
                                             "wait-for ２円交点 30000\n"
                                             "expect-text 1014 [  2/  3]\n"
                                             "expect-text 1019 1\n"
                                             "expect-text 1021 2\n"
                                             "expect-text 1025 25.000\n"
                                             "expect-text 1032 35.000\n"
                                             "shot crosscalc_e2e_day_reopened.png\n"
                                             "tap-id 1001\n"
                                             "wait-for パート名 30000\n"
                                             "tap-id 1001\n"
                                             "wait-for-id 1037 30000\n"))
        << ReadText(device.outside() / "reopen.log");

    // Centre B moved; the shell's recalculation from the work-record tab follows it (the
    // script waits for its progress screen to close itself: ending the script would cancel it).
    // olza is killed once the work-record tab shows again: what it recalculated is on the disk.
    ASSERT_NO_FATAL_FAILURE(OpenStores(device.root()));
    const XY moved{128.5, 243.25};
    ASSERT_EQ(JZaPutXY(JZaSearchNo(2), moved.x, moved.y), 0);
    const std::filesystem::path recalculated = e2e::ShotFolder() / "crosscalc_e2e_day_recalculated.png";
    std::filesystem::remove(recalculated);
    const e2e::Run recalc = e2e::Start(device.root(), device.outside(), "recalc",
                                       std::string(kStartUp) + kShellRecalc +
                                           "wait-gone-id 1047 60000\n"
                                           "wait-for-id 1041 30000\n"
                                           "shot crosscalc_e2e_day_recalculated.png\n"
                                           "wait-for NEVER-SHOWN 600000\n");
    ASSERT_GT(recalc.pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(recalc.pid, recalculated, std::chrono::seconds(300), &status))
        << ReadText(device.outside() / "recalc.log");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "olza ended by itself\n"
        << ReadText(device.outside() / "recalc.log");
    ASSERT_NO_FATAL_FAILURE(OpenStores(device.root()));
    ExpectDay(moved);
}

} // namespace
} // namespace olza::crosscalc
