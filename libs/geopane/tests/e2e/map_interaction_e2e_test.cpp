// Working the map with the stylus inside the main program: the plane-table stand-in, started
// from the program menu, is the map's event window; the instrument measures three points and
// the moving marker follows them with a line from the station. The surveyor taps three
// candidates and chooses the second, drags a rectangle around four points in multiple mode,
// measures, draws a memo, enters four vertices stored as a CAD polyline, saves the map and
// loads it again: memo and polyline are back.

#include "libs/geopane/geopane_window.h"
#include "libs/geopane/tests/e2e/test_side.h"
#include "libs/geopane/tests/window/fixture_map.h"
#include "libs/geopane/window/window_state.h"
#include "libs/tableprefs/tableprefs.h"

#include "platform/mfc/static_control.h"
#include "platform/testkit/build_paths.h"
#include "platform/user/input.h"

#include <algorithm>

namespace geopane::testing {
namespace {

using namespace olza;

constexpr UINT kElement = 900, kCoordinate = 901;

class MapInteractionEndToEnd : public shell::test::InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::test_module_dir()) /
                                            "libmapwinprobe.so",
                                        bin() / "libmapwinprobe.so");
        add_on(310, "平板観測", "mapwinprobe.dll", 32);
        const std::filesystem::path data = device_root() / "Disk/olzadata";
        std::filesystem::create_directories(data);
        write_host(data / "olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=310\r\n");
        write_probe_settings(u"Software\\MapWinProbe", {{u"Points", 3}, {u"Marker", 1}});
    }

    bool RunProbe() {
        if (!start_connected())
            return false;
        testkit::tap(item(IDC_PRG_BUTTON1));
        HMODULE probe = nullptr;
        if (!shell::test::run_until([&] { return (probe = GetModuleHandle(u"mapwinprobe")) != nullptr; },
                                    60000))
            return false;
        auto done = reinterpret_cast<int (*)()>(GetProcAddressA(probe, "mapwinprobe_done"));
        m_commands = reinterpret_cast<int (*)(UINT*, int)>(GetProcAddressA(probe, "mapwinprobe_commands"));
        if (!done || !m_commands)
            return false;
        return serve_probe([&] { return done() != 0; }, std::chrono::minutes(5));
    }

    std::vector<UINT> commands() {
        UINT got[64] = {};
        int n = m_commands(got, 64);
        return std::vector<UINT>(got, got + std::min(n, 64));
    }
    static MapView& view() { return *window_state().view; }
    static MapWnd& wnd() { return *window_state().wnd; }
    static POINT on_screen(int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(wnd().m_hWnd, &p);
        return p;
    }
    static POINT pixel_of(double X, double Y) {
        int32_t x, y;
        view().world_to_screen(X, Y, x, y);
        return {x, y};
    }
    // One stroke through the given client points; the clock moves first, so that two strokes
    // at one place are no double tap.
    static void stroke(std::initializer_list<POINT> points) {
        clock_advance(1000);
        mfc_pump_until_idle();
        const POINT* last = nullptr;
        for (const POINT& p : points) {
            POINT s = on_screen(p.x, p.y);
            if (!last)
                input_stylus_down(s.x, s.y);
            else
                input_stylus_move(s.x, s.y);
            mfc_pump_until_idle();
            last = &p;
        }
        POINT s = on_screen(last->x, last->y);
        input_stylus_up(s.x, s.y);
        mfc_pump_until_idle();
    }
    static int32_t fixture_point_id(int32_t number) {
        int32_t id = 0;
        MapdbPnt_GetId(number, &id);
        return id;
    }
    static int32_t cad_polylines() {
        int32_t n = 0;
        MapdbCdPly_GetCnt(&n);
        return n;
    }

    int (*m_commands)(UINT*, int) = nullptr;
};

TEST_F(MapInteractionEndToEnd, SurveyorPicksMeasuresDrawsAndKeepsTheMap) {
    ASSERT_TRUE(RunProbe());
    ASSERT_EQ(MapWin_DrwAll(), 0);
    mfc_pump_until_idle();

    // The marker sits on the last measured point, with its line from the station.
    int32_t count = 0;
    MapdbPnt_GetCnt(&count);
    ASSERT_EQ(count, 28);
    int32_t last_id = 0;
    ASSERT_EQ(MapdbPnt_GetId(1003, &last_id), 0);
    MapPntRec last{};
    ASSERT_EQ(MapdbPnt_Get(last_id, &last), 0);
    EXPECT_TRUE(wnd().marker.drawn);
    EXPECT_TRUE(wnd().marker.rubber);
    EXPECT_EQ(wnd().marker.X, last.x);
    EXPECT_EQ(wnd().marker.Y, last.y);
    wnd().Invalidate(FALSE);
    mfc_pump_until_idle();
    testkit::save_screenshot("map_interaction_e2e_marker");
    ASSERT_EQ(MapdbMvPnt_End(), 0);

    // Three candidates under one tap: a point, another point and a line; the second chosen.
    const int32_t a = fixture_point_id(101), b = fixture_point_id(102);
    MapPntRec pa{};
    MapdbPnt_Get(a, &pa);
    MapPntRec near1 = fixture_point(3001, pa.x + 0.3, pa.y + 0.3, 2, 1);
    int32_t n1 = 0, ln = 0;
    ASSERT_EQ(MapdbPnt_Put(&n1, near1), 0);
    ASSERT_EQ(MapdbLin_Put(&ln, a, b, 0, 1, 1, 0, 0, 0, 3), 0);
    MapWin_SetPicEvt(kElement, kCoordinate, 1, kPickPoints | kPickLines);
    const POINT at = pixel_of(pa.x, pa.y);
    stroke({at});
    int32_t candidates = 0;
    MapWin_GetPicCnt(&candidates);
    ASSERT_GE(candidates, 3);
    HWND list = testkit::find_control(wnd().m_hWnd, 452);
    ASSERT_TRUE(IsWindowVisible(list));
    testkit::save_screenshot("map_interaction_e2e_chooser");
    int32_t second = 0;
    MapWin_GetPicIdxId(1, &second);
    ::SendMessage(list, CB_SETCURSEL, 1, 0);
    wnd().SendMessage(WM_COMMAND, MAKEWPARAM(452, CBN_SELCHANGE), LPARAM(list));
    testkit::tap(testkit::find_control(wnd().m_hWnd, 437));
    mfc_pump_until_idle();
    EXPECT_EQ(commands(), std::vector<UINT>{kElement});
    int32_t chosen = 0;
    ASSERT_EQ(MapWin_GetPicIdxId(0, &chosen), 0);
    EXPECT_EQ(chosen, second);
    MapWin_SetSelPicId(0);
    mfc_pump_until_idle();
    testkit::save_screenshot("map_interaction_e2e_chosen");

    // Multiple mode: a rectangle around the four points of the grid's corner square.
    MapWin_SetPicEvt(kElement, 0, 0, kPickPoints);
    std::vector<int32_t> square;
    for (int number : {101, 102, 106, 107})
        square.push_back(fixture_point_id(number));
    std::sort(square.begin(), square.end());
    MapPntRec far{};
    MapdbPnt_Get(fixture_point_id(107), &far);
    const POINT c1 = pixel_of(pa.x - 1, pa.y - 1), c2 = pixel_of(far.x + 1, far.y + 1);
    stroke({{c1.x, c1.y}, {(c1.x + c2.x) / 2, (c1.y + c2.y) / 2}, {c2.x, c2.y}});
    EXPECT_EQ(commands().size(), 2u);
    int32_t got[16] = {};
    MapWin_GetPicCnt(&count);
    ASSERT_GE(count, 4);
    MapWin_GetPicId(got);
    std::vector<int32_t> points(got, got + count);
    points.erase(std::remove_if(points.begin(), points.end(), [](int32_t id) { return id == 0; }),
                 points.end());
    std::vector<int32_t> four;
    for (int32_t id : points)
        if (std::find(square.begin(), square.end(), id) != square.end())
            four.push_back(id);
    std::sort(four.begin(), four.end());
    EXPECT_EQ(four, square);
    testkit::save_screenshot("map_interaction_e2e_rectangle");
    MapWin_EvtWnd(nullptr);

    // Measuring from point 101 to point 107.
    CStatic readout;
    RECT r{0, 0, 200, 20};
    ASSERT_TRUE(readout.Create(u"", WS_CHILD | WS_VISIBLE, r, CWnd::FromHandle(GetParent(wnd().m_hWnd)), 78));
    MapWin_MesOn(&readout);
    stroke({{c1.x, c1.y}, {c2.x, c2.y}});
    EXPECT_NE(testkit::text_of(readout.m_hWnd), u"距離 = 0.00m");
    EXPECT_EQ(testkit::text_of(readout.m_hWnd).substr(0, 5), u"距離 = ");
    testkit::save_screenshot("map_interaction_e2e_measure");
    MapWin_MesOff();
    readout.DestroyWindow();

    // A memo stroke becomes one CAD polyline.
    MapWin_MemOn();
    stroke({{120, 100}, {140, 110}, {160, 130}, {180, 160}, {200, 200}});
    MapWin_MemOff();
    ASSERT_EQ(cad_polylines(), 1);
    mfc_pump_until_idle();
    testkit::save_screenshot("map_interaction_e2e_memo");

    // Four vertices entered and stored as a CAD polyline.
    CadPlyAttr attrs{0, 1, 1, 2, 0, 0, 0, 5};
    ASSERT_EQ(MapdbCdPly_VoStt(), 0);
    ASSERT_EQ(MapdbCdPly_VoInf(attrs), 0);
    for (int number : {101, 103, 113, 111})
        ASSERT_EQ(MapdbGen_VoAdd(fixture_point_id(number)), 0);
    mfc_pump_until_idle();
    testkit::save_screenshot("map_interaction_e2e_vertices");
    int32_t entered = 0;
    ASSERT_EQ(MapdbCdPly_VoEnd(1, &entered), 0);
    ASSERT_EQ(cad_polylines(), 2);
    mfc_pump_until_idle();
    testkit::save_screenshot("map_interaction_e2e_polyline");

    // Saved, a fresh store, loaded: memo and polyline are back.
    ASSERT_EQ(MapWin_SavDat(u"\\Disk\\olzadata\\walk.map"), 0);
    CWnd* parent = CWnd::FromHandle(GetParent(wnd().m_hWnd));
    ASSERT_EQ(MapWin_Del(), 0);
    ASSERT_EQ(MapWin_Crt(parent, 0, 0, 480, 520, 1), 0);
    ASSERT_EQ(cad_polylines(), 0);
    ASSERT_EQ(MapWin_LodDat(u"\\Disk\\olzadata\\walk.map"), 0);
    ASSERT_EQ(cad_polylines(), 2);
    std::vector<int32_t> vertex_counts;
    int32_t id = 0, n = 0;
    CadPlyAttr header{};
    ASSERT_EQ(MapdbCdPly_Top(), 0);
    while (MapdbCdPly_Red(&id, &n, &header) == 0)
        vertex_counts.push_back(n);
    std::sort(vertex_counts.begin(), vertex_counts.end());
    EXPECT_EQ(vertex_counts, (std::vector<int32_t>{4, 5}));
    ASSERT_EQ(MapWin_DrwAll(), 0);
    mfc_pump_until_idle();
    testkit::save_screenshot("map_interaction_e2e_reloaded");
}

} // namespace
} // namespace geopane::testing
