// The surveyor's later work on the simulated instrument (noise off): set 2 of station 1 measured
// again from the accuracy check, and a traverse of three stations, the instrument carried from
// mark to mark, followed by the route accuracy, the field-book calculation (from the work menu
// and as the main program's recalculation) and the overall figure.

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"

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

// Marks of the traverse: number, X, Y, mark height. Prisms stand 1.6 m above their marks, the
// instrument 1.5 m; each leg is shorter than the one before, so no sight is longer than its
// backsight. 5 is known only from its observation, 3 is a side shot from the start.
struct Mark {
    int no;
    double x, y, z;
};
constexpr std::array<Mark, 6> kMarks{{
    {1, 0, 0, 10.0},
    {2, 100, 0, 9.9},
    {3, -30, 40, 9.2},
    {5, 40, 80, 10.5},
    {7, 90, 130, 11.0},
    {8, 130, 160, 9.6},
}};
constexpr double kInstrumentHeight = 1.5, kPrismHeight = 1.6;

const Mark& MarkOf(int no) {
    for (const Mark& m : kMarks)
        if (m.no == no)
            return m;
    std::abort();
}

class Traverse : public SurveyorFixture {
protected:
    void ShapeWorld(tssim::World& world) override {
        world.targets.clear();
        for (const Mark& m : kMarks)
            world.targets.push_back(
                {m.no, "P" + std::to_string(m.no), m.x, m.y, m.z + kPrismHeight, tssim::Target::Prism, 0, 0});
        world.instrument_height = kInstrumentHeight;
    }

    // The instrument carried to the station's mark, the station stored, and its one set: the
    // backsight, then the targets in order (with distances or not), back in the reverse face.
    // The closing backsight ends the set; the accuracy check is answered OK.
    void ObserveStation(int index, int station, int backsight,
                        const std::vector<std::pair<int, bool>>& targets) {
        m_stationIndex = index;
        const Mark& at = MarkOf(station);
        ASSERT_EQ(g_instrument->control("station " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                                        std::to_string(at.z) + " " + std::to_string(kInstrumentHeight)),
                  "ok");
        ASSERT_NO_FATAL_FAILURE(StoreStation(Number(station).c_str(), u"1.5"));
        ASSERT_TRUE(InFace(false));
        ASSERT_TRUE(Observe(backsight, Number(backsight).c_str()));
        for (auto [no, distance] : targets)
            ASSERT_TRUE(Observe(no, Number(no).c_str(), distance)) << station << " " << no;
        testkit::save_screenshot(("planeobs_e2e_traverse_" + std::to_string(station)).c_str());
        Transit(true);
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            ASSERT_TRUE(Observe(it->first, nullptr, it->second)) << station << " " << it->first;
        // The closing backsight ends the set: the instrument turns back to the direct face while
        // the accuracy check opens; the check is closed with OK once the turn's wait is over.
        auto seen = std::make_shared<std::u16string>();
        ASSERT_TRUE(ObserveAnswering(backsight, nullptr, false,
                                     {[seen](HWND first) {
                                          const bool wait = testkit::text_of(first) == u"お待ちください";
                                          Answer(seen)(first);
                                          if (HWND check = ScreenTitled(u"精度検査");
                                              wait && check != nullptr)
                                              PostMessage(check, WM_COMMAND, IDOK, 0);
                                      },
                                      Answer(seen), Answer(seen)}));
        EXPECT_EQ(*seen, u"");
        ASSERT_TRUE(Settle([] { return Find(IDC_HA) == nullptr && Find(IDC_STATION_NO) != nullptr; }))
            << "station " << station << " ends with its set";
        // The turn back to the direct face over, with its wait screen, before the next screen.
        ASSERT_TRUE(InFace(false));
        Settle([] { return false; }, 300);
    }

    // Taps a control of the program's screen, brought to the front first as the surveyor's tap
    // on it would: a closing modal screen hands the front to the main window.
    static void TapOnScreen(int id) {
        HWND control = Find(id);
        ASSERT_NE(control, nullptr) << id;
        HWND screen = control;
        while (GetParent(screen) != nullptr)
            screen = GetParent(screen);
        BringWindowToTop(screen);
        run_until([] { return false; }, 20);
        testkit::tap(control);
    }

    // A visible top-level screen whose title starts with `title`.
    static HWND ScreenTitled(std::u16string_view title) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w).starts_with(title))
                return w;
        return nullptr;
    }

    // The world's reduced direction (degrees) and horizontal distance of a target from a station.
    static std::pair<double, double> Expected(int station, int backsight, int target) {
        const Mark &s = MarkOf(station), &b = MarkOf(backsight), &t = MarkOf(target);
        const double w = (std::atan2(t.y - s.y, t.x - s.x) - std::atan2(b.y - s.y, b.x - s.x)) * kRho;
        return {w < 0 ? w + 360 : w, std::hypot(t.x - s.x, t.y - s.y)};
    }

    // The closure numbers of the route accuracy screen (1151..1155 as shown).
    struct RouteSeen {
        std::u16string title, angle, dx, dy, distance, total;
    };

    RouteSeen RunRoute() {
        RouteSeen seen;
        testkit::on_next_modal([&seen](HWND info) {
            enter_text(GetDlgItem(info, IDC_ROUTE_START_NO), u"1");
            enter_text(GetDlgItem(info, IDC_ROUTE_START_NO + 1), u"2");
            enter_text(GetDlgItem(info, IDC_ROUTE_START_NO + 2), u"7");
            enter_text(GetDlgItem(info, IDC_ROUTE_START_NO + 3), u"8");
            EXPECT_EQ(testkit::text_of(GetDlgItem(info, IDC_ROUTE_START_XY + 2)), u"座標有");
            testkit::save_screenshot("planeobs_e2e_route_info");
            testkit::on_next_modal([&seen](HWND accuracy) {
                for (int tick = 0; tick < 100 && testkit::text_of(GetDlgItem(accuracy, IDCANCEL)) != u"確認";
                     ++tick)
                    Tick(60);
                seen.title = testkit::text_of(accuracy);
                auto text = [accuracy](int id) { return testkit::text_of(GetDlgItem(accuracy, id)); };
                seen = {seen.title,       text(IDC_ACC_ANGLE),    text(IDC_ACC_DX),
                        text(IDC_ACC_DY), text(IDC_ACC_DISTANCE), text(IDC_ACC_TOTAL)};
                testkit::save_screenshot("planeobs_e2e_route_accuracy");
                testkit::tap(GetDlgItem(accuracy, IDCANCEL));
                end_if_open(accuracy);
            });
            testkit::tap(GetDlgItem(info, IDC_ROUTE_CHECK));
            testkit::forget_pending_answers();
            testkit::tap(GetDlgItem(info, IDOK));
            end_if_open(info);
        });
        TapOnScreen(IDC_ROUTE);
        testkit::forget_pending_answers();
        return seen;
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
    ASSERT_TRUE(start_connected_patiently());
    SetIntJkn(u"Htuikai0", 1); // one set per station for traverse points, read when the work opens
    ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points(
        {{1, 0, 0, 10.0}, {2, 100, 0, 9.9}, {7, 90, 130, 11.0}, {8, 130, 160, 9.6}}));
    ASSERT_NO_FATAL_FAILURE(OpenStationScreen(u"TRAVERSE"));
    ASSERT_NO_FATAL_FAILURE(ObserveStation(0, 1, 2, {{5, true}, {3, true}}));
    ASSERT_NO_FATAL_FAILURE(ObserveStation(1, 5, 1, {{7, true}}));
    ASSERT_NO_FATAL_FAILURE(ObserveStation(2, 7, 5, {{8, false}}));
    testkit::tap(Find(IDC_BUTTON4));
    ASSERT_TRUE(Settle([] { return Find(IDC_ROUTE) != nullptr; })) << "back on the work screen";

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
