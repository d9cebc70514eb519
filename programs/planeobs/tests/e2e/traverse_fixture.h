#pragma once
// The traverse as a surveyor observes it on the simulated instrument (noise off): three stations,
// the instrument carried from mark to mark, one set each, and the route entered on the route
// screen, which stores the work record's route record.

#include "programs/planeobs/tests/e2e/surveyor_fixture.h"

#include "programs/planeobs/views_resource.h"

#include "libs/prefstore/prefstore.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace olza::planeobs {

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

inline const Mark& MarkOf(int no) {
    for (const Mark& m : kMarks)
        if (m.no == no)
            return m;
    std::abort();
}

class TraverseFixture : public SurveyorFixture {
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
        ASSERT_EQ(shell::test::g_instrument->control("station " + std::to_string(at.x) + " " +
                                                     std::to_string(at.y) + " " + std::to_string(at.z) + " " +
                                                     std::to_string(kInstrumentHeight)),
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
        shell::test::run_until([] { return false; }, 20);
        testkit::tap(control);
    }

    // A visible top-level screen whose title starts with `title`.
    static HWND ScreenTitled(std::u16string_view title) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w).starts_with(title))
                return w;
        return nullptr;
    }

    // From 1 (backsight 2) through 5 to the arrival 7, closed on the attachment 8 sighted without
    // distance, one set a station; then back on the work screen.
    void ObserveTraverse() {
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
    }

    // The closure numbers of the route accuracy screen (1151..1155 as shown).
    struct RouteSeen {
        std::u16string title, angle, dx, dy, distance, total;
        std::u16string order; // as the route screen shows it
    };

    RouteSeen RunRoute() {
        RouteSeen seen;
        testkit::on_next_modal([&seen](HWND info) {
            const std::u16string order = testkit::text_of(GetDlgItem(info, IDC_ROUTE_ORDER));
            formkit::screen_test::enter_text(GetDlgItem(info, IDC_ROUTE_START_NO), u"1");
            formkit::screen_test::enter_text(GetDlgItem(info, IDC_ROUTE_START_NO + 1), u"2");
            formkit::screen_test::enter_text(GetDlgItem(info, IDC_ROUTE_START_NO + 2), u"7");
            formkit::screen_test::enter_text(GetDlgItem(info, IDC_ROUTE_START_NO + 3), u"8");
            EXPECT_EQ(testkit::text_of(GetDlgItem(info, IDC_ROUTE_START_XY + 2)), u"座標有");
            testkit::save_screenshot("planeobs_e2e_route_info");
            testkit::on_next_modal([&seen](HWND accuracy) {
                for (int tick = 0; tick < 100 && testkit::text_of(GetDlgItem(accuracy, IDCANCEL)) != u"確認";
                     ++tick)
                    Tick(60);
                seen.title = testkit::text_of(accuracy);
                auto text = [accuracy](int id) { return testkit::text_of(GetDlgItem(accuracy, id)); };
                seen = {seen.title,
                        text(IDC_ACC_ANGLE),
                        text(IDC_ACC_DX),
                        text(IDC_ACC_DY),
                        text(IDC_ACC_DISTANCE),
                        text(IDC_ACC_TOTAL),
                        u""};
                testkit::save_screenshot("planeobs_e2e_route_accuracy");
                testkit::tap(GetDlgItem(accuracy, IDCANCEL));
                formkit::screen_test::end_if_open(accuracy);
            });
            testkit::tap(GetDlgItem(info, IDC_ROUTE_CHECK));
            testkit::forget_pending_answers();
            testkit::tap(GetDlgItem(info, IDOK));
            formkit::screen_test::end_if_open(info);
            seen.order = order;
        });
        TapOnScreen(IDC_ROUTE);
        testkit::forget_pending_answers();
        return seen;
    }
};

} // namespace olza::planeobs
