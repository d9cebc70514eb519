// The plotting plug-in inside the main program against the simulated instrument: the coordinate
// list 1 to 20 seeded from the simulator's world (its station, its targets, then a grid round the
// station), 平板観測 → 測量プロット all, a four-point intersection of two picked lines and three
// continuous moved points; every stored point checked against geometry worked out here. A run
// killed after a stored intersection is taken over at the next start with the point and its number.

#include "plugins/Plot/plot_resource.h"
#include "programs/tableobs/tableobs_resource.h"

#include "programs/tableobs/tests/e2e/table_host.h"
#include "shell/tests/e2e/kill_restart.h"

#include "common/program_contract.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/window_state.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace olza::plot {
namespace {

using shell::test::run_until;

constexpr double kMm = 0.001 + 1e-9;

struct Xy {
    double x = 0, y = 0;
};

// Where line a-b meets line c-d.
Xy crossing(Xy a, Xy b, Xy c, Xy d) {
    const double d1x = b.x - a.x, d1y = b.y - a.y, d2x = d.x - c.x, d2y = d.y - c.y;
    const double t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / (d1x * d2y - d1y * d2x);
    return {a.x + t * d1x, a.y + t * d1y};
}

// w metres square to a → b at b, on the right of the way from a to b (X north, Y east).
Xy across_at(Xy a, Xy b, double w) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    return {b.x - (b.y - a.y) / len * w, b.y + (b.x - a.x) / len * w};
}

class PlotSurveyor : public shell::test::KillRestartTest {
protected:
    void SetUp() override {
        KillRestartTest::SetUp();
        tableobs::test::install_table_program(
            bin(), root(), std::filesystem::path(testkit::bin_dir()) / "CadCmd/libPlot.so", "libPlot.so");
    }
    static HWND Main() { return tableobs::test::table_main_window(); }
    // The visible top-level window with this caption, or the one holding this control.
    static HWND Window(const char16_t* caption) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w) == caption)
                return w;
        return nullptr;
    }
    static HWND WindowWith(int control) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && GetDlgItem(w, control) != nullptr)
                return w;
        return nullptr;
    }
    static void TapMap(Xy at) {
        // Zoomed in until the grid's 15 m take 30 pixels, as a surveyor zooms in to tell its
        // points apart: a tap between several asks which one is meant.
        while (geopane::window_state().view->scale * 15.0 < 30.0)
            testkit::tap(testkit::find_control(geopane::window_state().wnd->m_hWnd, 421));
        MapWin_Pan(at.x, at.y);
        run_until([] { return false; }, 30);
        geopane::WindowState& map = geopane::window_state();
        int32_t px = 0, py = 0;
        map.view->world_to_screen(at.x, at.y, px, py);
        POINT p{px, py};
        ClientToScreen(map.wnd->m_hWnd, &p);
        testkit::advance(1000);
        testkit::tap_at(p.x, p.y);
        run_until([] { return false; }, 30);
    }
    static bool Point(int32_t number, MapPntRec* p) {
        int32_t id = 0;
        return MapdbPnt_GetId(number, &id) == 0 && MapdbPnt_Get(id, p) == 0;
    }
    static Xy At(int32_t number) {
        MapPntRec p{};
        EXPECT_TRUE(Point(number, &p)) << number;
        return {p.x, p.y};
    }
    static std::string Listed() {
        std::ostringstream out;
        out.precision(17);
        MapdbPnt_Top();
        int32_t id = 0;
        MapPntRec p{};
        std::map<int32_t, MapPntRec> points;
        while (MapdbPnt_Red(&id, &p) == 0)
            points[p.number] = p;
        for (const auto& [no, q] : points)
            out << "P " << no << ' ' << q.x << ' ' << q.y << ' ' << q.source << '\n';
        return out.str();
    }
    static void Enter(HWND dialog, int id, const char16_t* text) {
        SetFocus(GetDlgItem(dialog, id));
        SetWindowText(GetDlgItem(dialog, id), text);
        testkit::press(VK_RETURN);
        run_until([] { return false; }, 30);
    }

    // 平板観測 from the program menu with the coordinate list seeded: 1 the world's station, then
    // its targets, the rest on a 15 m grid north-east of the station.
    void Open() {
        ASSERT_TRUE(start_connected());
        SetIntJkn(u"ZahyoKei", 9);
        auto seen = std::make_shared<std::vector<std::u16string>>();
        answer_boxes_affirmatively(seen);
        testkit::tap(item(IDC_PRG_BUTTON1));
        const bool up = run_until([] { return Main() != nullptr; }, 60000);
        testkit::forget_pending_answers();
        ASSERT_TRUE(up);
        m_boxes = *seen;
        const tssim::World& world = shell::test::g_instrument->world();
        std::vector<Xy> seeds{{world.station_x, world.station_y}};
        for (const tssim::Target& t : world.targets)
            seeds.push_back({t.x, t.y});
        for (int i = 0; seeds.size() < 20; ++i)
            seeds.push_back({world.station_x + 15.0 * (i % 4 + 1), world.station_y + 15.0 * (i / 4 + 1)});
        seeds.resize(20);
        for (int n = 1; n <= 20; ++n) {
            const std::string name = "W" + std::to_string(n);
            const int r = JZaAppendNoName(n, std::u16string(name.begin(), name.end()).c_str());
            ASSERT_GE(r, 0);
            ASSERT_EQ(JZaPutXY(r, seeds[static_cast<size_t>(n - 1)].x, seeds[static_cast<size_t>(n - 1)].y),
                      0);
        }
        m_seeds = seeds;
        JknPutSnap(1);
        SetIntJkn(u"NoMov", 1);
        SetIntJkn(u"NoCount", 0);
        JknPutMapNoNm(1001, u"K1");
    }

    // 測量プロット, all points: the plug-in ends after one run.
    void PlotAll() {
        PostMessage(Main(), WM_COMMAND, 1004, 0);
        ASSERT_TRUE(run_until([] { return Window(u"測量プロット") != nullptr; }));
        HWND d = Window(u"測量プロット");
        testkit::tap(GetDlgItem(d, IDC_PLOT_ALL));
        testkit::tap(GetDlgItem(d, IDC_PLOT_STORE));
        ASSERT_TRUE(run_until([] { return Window(u"測量プロット") == nullptr; }));
        for (int n = 1; n <= 20; ++n) {
            MapPntRec p{};
            ASSERT_TRUE(Point(n, &p)) << n;
            EXPECT_EQ(p.x, m_seeds[static_cast<size_t>(n - 1)].x);
            EXPECT_EQ(p.y, m_seeds[static_cast<size_t>(n - 1)].y);
        }
        testkit::save_screenshot("plot_e2e_survey_plot");
    }

    // ４点交点 of the lines a-b and c-d of the grid, stored as `number`.
    void Intersect(int a = 7, int b = 13, int c = 10, int d = 16, int32_t number = 1001,
                   const char16_t* name = u"K1") {
        PostMessage(Main(), WM_COMMAND, 1007, 0);
        ASSERT_TRUE(run_until([] { return Window(u"４点交点") != nullptr; }));
        for (int n : {a, b, c, d})
            TapMap(At(n));
        ASSERT_TRUE(run_until([] { return WindowWith(IDC_PLOT_VALUE1) != nullptr; }));
        HWND dialog = WindowWith(IDC_PLOT_VALUE1);
        EXPECT_EQ(testkit::text_of(GetDlgItem(dialog, IDC_PLOT_MESSAGE)), u"");
        testkit::save_screenshot("plot_e2e_intersection");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(run_until([] { return WindowWith(IDC_PLOT_VALUE1) == nullptr; }));
        const Xy expect = crossing(At(a), At(b), At(c), At(d));
        MapPntRec p{};
        ASSERT_TRUE(Point(number, &p));
        EXPECT_NEAR(p.x, expect.x, kMm);
        EXPECT_NEAR(p.y, expect.y, kMm);
        EXPECT_EQ(p.source, 3);
        EXPECT_EQ(std::u16string(p.name), name);
        ASSERT_TRUE(run_until([] { return Window(u"４点交点") != nullptr; }));
        // The map the value screen closed over: the new point on it, nothing of the screen left.
        testkit::save_screenshot("plot_e2e_intersection_stored");
        PostMessage(Window(u"４点交点"), WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(run_until([] { return Window(u"４点交点") == nullptr; }));
        testkit::save_screenshot("plot_e2e_intersection_ended");
    }

    std::vector<std::u16string> m_boxes;
    std::vector<Xy> m_seeds;
};

TEST_F(PlotSurveyor, PlottedIntersectedAndMovedPointsFollowTheGeometry) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(PlotAll());
    ASSERT_NO_FATAL_FAILURE(Intersect());

    // 移動点, continuous: base line 7 → 8, then three points each 12 m square to the right of
    // the way there, the next base line running from the previous B to the new point.
    SetCmdJkn(u"MoveHoho", u"2");
    PostMessage(Main(), WM_COMMAND, 1009, 0);
    ASSERT_TRUE(run_until([] { return Window(u"移動点") != nullptr; }));
    TapMap(At(7));
    TapMap(At(8));
    Xy a = At(7), b = At(8);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(run_until([] { return Window(u"方向を指示") != nullptr; }));
        TapMap(across_at(a, b, 6.0)); // on the right-hand arm at B
        // The map the first point's screen closed over, tapped at once.
        if (i == 1)
            testkit::save_screenshot("plot_e2e_moved_point_next");
        ASSERT_TRUE(run_until([] { return WindowWith(IDC_PLOT_DISTANCE) != nullptr; }));
        HWND d = WindowWith(IDC_PLOT_DISTANCE);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_PLOT_DISTANCE)));
        Enter(d, IDC_PLOT_WIDTH, u"12");
        if (i == 0)
            testkit::save_screenshot("plot_e2e_moved_point");
        PostMessage(d, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(run_until([] { return WindowWith(IDC_PLOT_DISTANCE) == nullptr; }));
        const Xy expect = across_at(a, b, 12.0);
        MapPntRec p{};
        ASSERT_TRUE(Point(1002 + i, &p));
        EXPECT_NEAR(p.x, expect.x, kMm);
        EXPECT_NEAR(p.y, expect.y, kMm);
        EXPECT_EQ(p.source, 3);
        a = b;
        b = {p.x, p.y};
    }
    testkit::save_screenshot("plot_e2e_moved_points");
    ASSERT_TRUE(run_until([] { return Window(u"方向を指示") != nullptr; }));
    PostMessage(Window(u"方向を指示"), WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(run_until([] { return Window(u"方向を指示") == nullptr; }));
}

// The writer half of the next test, in a process of its own on the device root it is given: the
// survey plot and one intersection, every map point printed, then killed.
TEST_F(PlotSurveyor, CHILD_WriterKilledAfterAnIntersection) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(PlotAll());
    ASSERT_NO_FATAL_FAILURE(Intersect());
    say((Listed() + "stored\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(PlotSurveyor, KilledAfterAnIntersectionIsTakenOver) {
    const std::string said =
        run_killed_writer("PlotSurveyor.CHILD_WriterKilledAfterAnIntersection", "stored\n");
    const size_t mark = said.find("stored\n");
    ASSERT_NE(mark, std::string::npos) << "the writer stopped before its intersection:\n" << said;
    const std::string acknowledged = said.substr(said.find("P "), mark - said.find("P "));
    ASSERT_NE(acknowledged.find("P 1001 "), std::string::npos) << acknowledged;

    ASSERT_TRUE(start_connected());
    SetIntJkn(u"ZahyoKei", 9);
    auto seen = std::make_shared<std::vector<std::u16string>>();
    answer_boxes_affirmatively(seen);
    testkit::tap(item(IDC_PRG_BUTTON1));
    const bool up = run_until([] { return Main() != nullptr; }, 60000);
    testkit::forget_pending_answers();
    ASSERT_TRUE(up);
    ASSERT_EQ(seen->size(), 1u);
    EXPECT_EQ(formkit::screen_test::without_line_feeds(seen->front()),
              u"正常終了できていないため以前のデータが残っています。読み込みますか？");
    EXPECT_EQ(Listed(), acknowledged);
    testkit::save_screenshot("plot_e2e_taken_over");
    // The next intersection never rewrites the point taken over, whatever number the settings
    // kept through the kill: it takes the next free one.
    m_seeds.clear();
    ASSERT_NO_FATAL_FAILURE(Intersect(8, 17, 11, 14, 1002, u"K2"));
    EXPECT_NE(Listed().find(acknowledged.substr(acknowledged.find("P 1001 "),
                                                acknowledged.find('\n', acknowledged.find("P 1001 ")) -
                                                    acknowledged.find("P 1001 "))),
              std::string::npos);
}

} // namespace
} // namespace olza::plot
