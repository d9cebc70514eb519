// The map window inside the main program: a stand-in for the plane-table program, started from
// the program menu, makes the window in its host, loads the fixture map file and measures three
// points with the simulated instrument ("LL Local"). The surveyor then fits the whole map, zooms
// in and out, switches between the whole map and the previous view, adds a point with two lines
// (only they are drawn again), and the window is destroyed and made again with its settings.

#include "libs/geopane/geopane_window.h"
#include "libs/geopane/tests/e2e/test_side.h"
#include "libs/geopane/tests/window/fixture_map.h"
#include "libs/geopane/window/window_state.h"
#include "libs/tableprefs/tableprefs.h"

#include "platform/testkit/build_paths.h"

namespace geopane::testing {
namespace {

using namespace olza;

class MapWindowEndToEnd : public shell::test::InstrumentTest {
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
        write_probe_settings(u"Software\\MapWinProbe", {{u"Points", 3}, {u"LoadMap", 1}});
        // The fixture map file, saved from a store of its own before the program starts.
        ASSERT_EQ(Mapdb_Opn(1), 0);
        fixture = build_fixture_map();
        ASSERT_EQ(MapWin_SavDat(u"\\Disk\\olzadata\\fixture.map"), 0);
        ASSERT_EQ(Mapdb_Cls(), 0);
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
        m_created = reinterpret_cast<int (*)()>(GetProcAddressA(probe, "mapwinprobe_created"));
        m_loaded = reinterpret_cast<int (*)()>(GetProcAddressA(probe, "mapwinprobe_loaded"));
        if (!done || !m_created || !m_loaded)
            return false;
        return serve_probe([&] { return done() != 0; }, std::chrono::minutes(5));
    }

    static MapView& view() { return *window_state().view; }
    static MapWnd& wnd() { return *window_state().wnd; }
    static void command(UINT id) {
        wnd().SendMessage(WM_COMMAND, id, 0);
        mfc_pump_until_idle();
    }

    int (*m_created)() = nullptr;
    int (*m_loaded)() = nullptr;
    FixtureMap fixture;
};

TEST_F(MapWindowEndToEnd, SurveyorWorksTheMapWindow) {
    SetCmdJkn(u"MpWn_Han", u"0 12 10 0 16777215");
    ASSERT_TRUE(RunProbe());
    ASSERT_EQ(m_created(), 0);
    ASSERT_EQ(m_loaded(), 0);
    EXPECT_EQ(wnd().settings().mark_size, 10) << "block 10 of the file over the setting's 12";
    HWND map = nullptr;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !map; w = GetWindow(w, GW_HWNDNEXT))
        map = testkit::find_control(w, 451);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(testkit::text_of(map), u"確認図");
    int32_t count = 0;
    MapdbPnt_GetCnt(&count);
    EXPECT_EQ(count, 25 + 3) << "the fixture and the three measured points";
    MapdbCdPnt_GetCnt(&count);
    EXPECT_EQ(count, int32_t(fixture.cad_points.size()));
    MapdbCdLin_GetCnt(&count);
    EXPECT_EQ(count, int32_t(fixture.cad_lines.size()));
    EXPECT_EQ(MapdbHai_Cnt(), 5) << "the background drawn under the loaded map";

    ASSERT_EQ(MapWin_DrwAll(), 0);
    mfc_pump_until_idle();
    testkit::save_screenshot("map_window_e2e_whole_map");
    // A loaded CAD line and a background polyline are in the image.
    int32_t x, y;
    view().world_to_screen(-8, 40, x, y);
    auto near = [&](COLORREF c) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (GetPixel(wnd().image_dc(), x + dx, y + dy) == c)
                    return true;
        return false;
    };
    EXPECT_TRUE(near(RGB(255, 100, 100))) << "CAD line, colour 16";
    view().world_to_screen(7.5, -2.5, x, y);
    EXPECT_TRUE(near(RGB(140, 255, 100))) << "the background polyline, colour 24";
    const double home = view().scale;
    command(421);
    EXPECT_EQ(view().scale, home * 2);
    testkit::save_screenshot("map_window_e2e_zoomed_in");
    command(425);
    command(425);
    EXPECT_EQ(view().scale, home / 2);
    // Whole map: the tables changed since the last fit, so it fits again; then it switches
    // between the whole map and the view before it.
    command(409);
    EXPECT_DOUBLE_EQ(view().scale, home);
    command(421);
    command(409);
    EXPECT_DOUBLE_EQ(view().scale, home);
    command(409);
    EXPECT_DOUBLE_EQ(view().scale, home * 2);
    command(409);

    // A point with two lines: drawn at once, nothing else drawn again.
    HDC image = wnd().image_dc();
    RECT client;
    wnd().GetClientRect(&client);
    SetPixel(image, 3, client.bottom - 3, RGB(1, 2, 3));
    MapPntRec p = fixture_point(2001, 50, 70, 15, 2);
    int32_t id = -1, l1 = -1, l2 = -1;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    int32_t a = 0, b = 0;
    ASSERT_EQ(MapdbPnt_GetId(101, &a), 0);
    ASSERT_EQ(MapdbPnt_GetId(125, &b), 0);
    ASSERT_EQ(MapdbLin_Put(&l1, id, a, 0, 1, 1, 0, 0, 0, 9), 0);
    ASSERT_EQ(MapdbLin_Put(&l2, id, b, 0, 1, 1, 0, 0, 0, 9), 0);
    EXPECT_EQ(GetPixel(image, 3, client.bottom - 3), RGB(1, 2, 3)) << "no full redraw";
    view().world_to_screen(50, 70, x, y);
    EXPECT_EQ(GetPixel(image, x + 1, y), RGB(255, 0, 0))
        << "the new point's mark, right of where the lines go";
    view().world_to_screen(25, 35, x, y); // halfway to point 101 at (0, 0)
    EXPECT_EQ(GetPixel(image, x, y), RGB(0, 0, 128)) << "its first line";
    mfc_pump_until_idle();
    testkit::save_screenshot("map_window_e2e_added_point");

    // Destroyed and made again: the settings come back.
    const MapDisplaySettings before = wnd().settings();
    CWnd* parent = CWnd::FromHandle(GetParent(map));
    ASSERT_EQ(MapWin_Del(), 0);
    EXPECT_EQ(Mapdb_Cls(), -1) << "the store closed with the window";
    ASSERT_EQ(MapWin_Crt(parent, 0, 0, 420, 520, 1), 0);
    EXPECT_EQ(wnd().settings().label_kind, before.label_kind);
    EXPECT_EQ(wnd().settings().mark_size, before.mark_size) << "the loaded map's size";
    EXPECT_EQ(wnd().settings().background, before.background);
    EXPECT_EQ(MapWin_DrwAll(), -1) << "a fresh store is empty";
}

} // namespace
} // namespace geopane::testing
