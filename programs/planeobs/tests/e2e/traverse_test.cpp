// The surveyor's later work on the simulated instrument (noise off): set 2 of station 1 measured
// again from the accuracy check, and a traverse of three stations, the instrument carried from
// mark to mark, followed by the route accuracy, the field-book calculation (from the work menu
// and as the main program's recalculation) and the overall figure.

#include "programs/planeobs/tests/e2e/traverse_fixture.h"

#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/views_resource.h"

#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "shell/olza_app.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace olza::planeobs {
namespace {

using formkit::screen_test::cell;
using formkit::screen_test::end_if_open;
using formkit::screen_test::enter_text;
using formkit::screen_test::row_count;
using shell::test::g_instrument;
using shell::test::run_until;

class Remeasure : public SurveyorFixture {};

// "2対回再測" from the accuracy check at the end of set 2: the six records of set 2 stay as
// superseded kinds 5 and 6, set 2 is observed again after them, and the check opens at once
// with the re-measure spent.
TEST_F(Remeasure, SetTwoMeasuredAgainKeepsTheOldRecords) {
    CheckSeen first, second;
    std::vector<ObservationRecord> before;
    ASSERT_NO_FATAL_FAILURE(ObserveWithSetTwoMeasuredAgain(&first, &second, &before));
    EXPECT_EQ(first.opened, 1);
    EXPECT_TRUE(first.remeasureTwo);
    EXPECT_EQ(first.marks, (std::vector<std::u16string>{u"", u"○", u"○"}));
    ASSERT_EQ(before.size(), 12u);
    EXPECT_EQ(second.opened, 1) << "the check opens at once after a re-measure";
    EXPECT_FALSE(second.remeasureTwo) << "a set is measured again once";
    EXPECT_EQ(second.marks, first.marks);

    const std::vector<ObservationRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 18u);
    for (size_t i = 0; i < 12; ++i) {
        const ObservationRecord& r = stored[i];
        const bool backsight = r.pointNo == 2;
        const int kind = i < 6 ? (backsight ? kKindBacksight : kKindTarget)
                               : (backsight ? kKindOldBacksight : kKindOldTarget);
        EXPECT_EQ(r.kind, kind) << i;
        ObservationRecord unchanged = before[i];
        unchanged.kind = r.kind;
        EXPECT_EQ(std::memcmp(&r, &unchanged, 80), 0) << "only the kind changes, " << i;
    }
    for (size_t i = 12; i < 18; ++i) {
        const ObservationRecord& again = stored[i];
        const ObservationRecord& old = stored[i - 6];
        EXPECT_EQ(again.kind, old.pointNo == 2 ? kKindBacksight : kKindTarget) << i;
        EXPECT_EQ(again.faceStep, old.faceStep) << i;
        EXPECT_EQ(again.pointNo, old.pointNo) << i;
        EXPECT_EQ(again.serial, static_cast<int>(i + 1)) << i;
    }
    ExpectWorldGeometry(stored);
}

class Traverse : public TraverseFixture {
protected:
    // The world's reduced direction (degrees) and horizontal distance of a target from a station.
    static std::pair<double, double> Expected(int station, int backsight, int target) {
        const Mark &s = MarkOf(station), &b = MarkOf(backsight), &t = MarkOf(target);
        const double w = (std::atan2(t.y - s.y, t.x - s.x) - std::atan2(b.y - s.y, b.x - s.x)) * kRho;
        return {w < 0 ? w + 360 : w, std::hypot(t.x - s.x, t.y - s.y)};
    }

    // The field book's entry of a triple: horizontal angle (ddd.mmss), vertical, distance.
    static std::array<double, 3> FieldBook(int station, int backsight, int target) {
        std::array<double, 3> avd{-1, -1, -1};
        const int record = JYaSearchNo(station, backsight, target);
        EXPECT_GE(record, 0) << station << "-" << backsight << "-" << target;
        if (record >= 0) {
            EXPECT_EQ(JYaGetAVD(record, &avd[0], &avd[1], &avd[2]), 0);
        }
        return avd;
    }
};

// Numbers as the route screen shows them (" -0.001", " -0-00-02").
double ShownNumber(const std::u16string& text) {
    return std::strtod(to_utf8(text).c_str(), nullptr);
}
int ShownSeconds(const std::u16string& text) {
    const std::string t = to_utf8(text);
    const size_t last = t.rfind('-');
    const int seconds = std::atoi(t.c_str() + last + 1);
    return t.find("-0-00-") != std::string::npos ? -seconds : seconds;
}

// From 1 (backsight 2) through 5 to the arrival 7, closed on the attachment 8 sighted without
// distance: the route closes within 3 mm and a few seconds, the field book gets one entry per
// target with the world's angles and distances, a recalculation from the main program replaces
// them, and the overall figure places 5 where station 1 saw it.
TEST_F(Traverse, ThreeStationsCloseOnTheArrivalPoint) {
    ASSERT_NO_FATAL_FAILURE(ObserveTraverse());

    // The route: legs 1-5 and 5-7 end on 7; the attachment leg has no distance.
    const RouteSeen route = RunRoute();
    EXPECT_EQ(route.title, u"路線精度検査結果");
    EXPECT_LE(std::abs(ShownSeconds(route.angle)), 3) << to_utf8(route.angle);
    EXPECT_LE(std::abs(ShownNumber(route.dx)), 0.003) << to_utf8(route.dx);
    EXPECT_LE(std::abs(ShownNumber(route.dy)), 0.003) << to_utf8(route.dy);
    EXPECT_LE(ShownNumber(route.distance), 0.003) << to_utf8(route.distance);
    EXPECT_NEAR(ShownNumber(route.total), std::hypot(40, 80) + std::hypot(50, 50), 0.003)
        << to_utf8(route.total);

    // The field book from the work menu: every station ticked, one row per target.
    std::vector<std::vector<std::u16string>> rows;
    testkit::on_next_modal([&rows](HWND select) {
        EXPECT_EQ(row_count(GetDlgItem(select, IDC_CALC_STATION_LIST)), 3);
        testkit::on_next_modal([](HWND calc) { TickUntilClosed(calc, 5); });
        testkit::tap(GetDlgItem(select, IDC_CALC_START));
        testkit::forget_pending_answers();
        HWND out = GetDlgItem(select, IDC_CALC_RESULTS);
        for (int r = 0; r < row_count(out); ++r) {
            rows.emplace_back();
            for (int c : {0, 1, 2, 3, 6})
                rows.back().push_back(cell(out, r, c));
        }
        testkit::save_screenshot("planeobs_e2e_field_book");
        end_if_open(select);
    });
    TapOnScreen(IDC_FIELD_BOOK);
    testkit::forget_pending_answers();
    const std::vector<std::vector<std::u16string>> expectedRows{
        {u"○", u"    1", u"    2", u"    5", u""},
        {u"○", u"    1", u"    2", u"    3", u""},
        {u"○", u"    5", u"    1", u"    7", u""},
        {u"○", u"    7", u"    5", u"    8", u""},
    };
    EXPECT_EQ(rows, expectedRows);
    const std::array<std::array<int, 3>, 4> triples{{{1, 2, 5}, {1, 2, 3}, {5, 1, 7}, {7, 5, 8}}};
    auto expectFieldBook = [&] {
        EXPECT_EQ(JYaGetCnt(), 4);
        for (auto [s, b, t] : triples) {
            const std::array<double, 3> avd = FieldBook(s, b, t);
            const auto [angle, distance] = Expected(s, b, t);
            EXPECT_NEAR(std::remainder(DmsDegrees(avd[0]) - angle, 360.0), 0, 1.0 / 3600) << t;
            EXPECT_EQ(avd[1], 90.0) << t;
            EXPECT_NEAR(avd[2], t == 8 ? 0.0 : distance, 0.001) << t;
        }
    };
    expectFieldBook();

    // The overall figure: the three stations, the backsight, the targets with distances; 5 and
    // 3 where station 1 measured them, 8 (no distance) left out.
    std::vector<std::pair<int, std::array<double, 2>>> placed;
    testkit::on_next_modal([&placed](HWND figure) {
        Tick(60);
        Tick(60);
        for (int no : {1, 2, 3, 5, 7, 8}) {
            double x = 0, y = 0;
            if (KakWin_GetPntCrd(no, &x, &y) == 0)
                placed.push_back({no, {x, y}});
        }
        testkit::save_screenshot("planeobs_e2e_overall_figure");
        testkit::tap(GetDlgItem(figure, IDCANCEL));
        end_if_open(figure);
    });
    TapOnScreen(IDC_OVERALL_FIGURE);
    testkit::forget_pending_answers();
    ASSERT_EQ(placed.size(), 5u);
    for (const auto& [no, xy] : placed) {
        EXPECT_NEAR(xy[0], MarkOf(no).x, 0.003) << no;
        EXPECT_NEAR(xy[1], MarkOf(no).y, 0.003) << no;
    }
    EXPECT_EQ(placed.back().first, 7);

    // The main program's recalculation of the stored work record writes the same entries again.
    TapOnScreen(IDC_BUTTON0);
    ASSERT_TRUE(run_until([] { return Find(IDC_ROUTE) == nullptr; }, 60000)) << "the program ended";
    shell::ProgramRow program;
    ASSERT_TRUE(m_app->table().GetProgramRow(31, &program));
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, 31), 0);
    testkit::on_next_modal([](HWND calc) { TickUntilClosed(calc, 5); });
    EXPECT_EQ(m_app->host().RecalcWorkRecord(frame()->m_hWnd, program.library, 31, u"TRAVERSE", part), 0);
    testkit::forget_pending_answers();
    expectFieldBook();
}

} // namespace
} // namespace olza::planeobs
