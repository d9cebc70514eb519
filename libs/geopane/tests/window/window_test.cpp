// The map window headless: creation, buttons, keys, settings, the window functions, immediate
// redraw, the background image, and screenshots of a fixture map.
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/tests/window/map_window_fixture.h"
#include "libs/geopane/window/window_state.h"
#include "libs/tableprefs/tableprefs.h"

#include "platform/core/constants.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace geopane {
namespace {

using namespace olza::testkit;

TEST_F(MapWindowTest, CreatedWithItsColumnOfButtons) {
    create();
    HWND map = find_control(m_host.m_hWnd, 451);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(text_of(map), u"確認図");
    RECT client;
    ::GetClientRect(map, &client);
    for (int i = 0; i < 7; ++i) {
        HWND b = find_control(map, 401 + 4 * i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(IsWindowVisible(b));
        EXPECT_TRUE(IsWindowEnabled(b));
        RECT r;
        ::GetWindowRect(b, &r);
        POINT tl{r.left, r.top};
        ::ScreenToClient(map, &tl);
        EXPECT_EQ(tl.x, client.right - 33);
        EXPECT_EQ(tl.y, 26 * i);
        EXPECT_EQ(r.right - r.left, 33);
        EXPECT_EQ(r.bottom - r.top, 26);
        EXPECT_NE(wnd().button(i).m_bitmap.GetSafeHandle(), nullptr);
        EXPECT_NE(wnd().button(i).m_bitmapDisabled.GetSafeHandle(), nullptr);
    }
    EXPECT_EQ(MapWin_GetMapBtn(), 1);
    MapWin_SetMapBtn(0);
    EXPECT_EQ(MapWin_GetMapBtn(), 0);
    EXPECT_FALSE(IsWindowVisible(find_control(map, 401)));
    save_screenshot("map_window_empty");
}

TEST_F(MapWindowTest, SavedSettingsAndDefaults) {
    create();
    const MapDisplaySettings& d = wnd().settings();
    EXPECT_EQ(d.label_kind, 2);
    EXPECT_EQ(d.mark_size, 10);
    EXPECT_EQ(d.text_size, 10);
    EXPECT_EQ(d.fixed, 0);
    EXPECT_EQ(d.background, 0xFFFFFFu);
    EXPECT_EQ(d.contrast, 0u) << "each component complemented, not the whole word";
    MapWin_Del();
    WCHAR text[64] = {};
    ASSERT_EQ(GetCmdJkn(u"MpWn_Han", text), 0);
    EXPECT_EQ(std::u16string(text), u"2 10 10 0 16777215");

    SetCmdJkn(u"MpWn_Han", u"0 12 8 1 0");
    create();
    const MapDisplaySettings& s = wnd().settings();
    EXPECT_EQ(s.label_kind, 0);
    EXPECT_EQ(s.mark_size, 12);
    EXPECT_EQ(s.text_size, 8);
    EXPECT_EQ(s.fixed, 1);
    EXPECT_EQ(s.background, 0u);
    EXPECT_EQ(s.contrast, 0xFFFFFFu);
    EXPECT_EQ(image_at(100, 100), 0u) << "the image starts in the background colour";
    MapWin_Del();

    SetCmdJkn(u"MpWn_Han", u"1 7");
    create();
    EXPECT_EQ(wnd().settings().label_kind, 1);
    EXPECT_EQ(wnd().settings().mark_size, 7);
    EXPECT_EQ(wnd().settings().text_size, 10) << "missing numbers keep their defaults";
}

TEST_F(MapWindowTest, KeysRecentreAndZoom) {
    create();
    MapWin_Pan(500, 500);
    RECT client;
    wnd().GetClientRect(&client);
    const int32_t A = client.right - 60 - 33, H = client.bottom;
    double X, Y;
    view().screen_to_world(60 + A / 4, H / 4, X, Y);
    // Ctrl+'7' is a hot key: it reaches the map window wherever the focus is.
    ::SetFocus(m_host.m_hWnd);
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event('7', 0, 0, 0);
    keybd_event('7', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    pump();
    EXPECT_NEAR(view().centre_x, X, 1e-9);
    EXPECT_NEAR(view().centre_y, Y, 1e-9);
    EXPECT_GT(view().centre_x, 500);
    EXPECT_LT(view().centre_y, 500);

    double scale = view().scale;
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event(VK_UP, 0, 0, 0);
    keybd_event(VK_UP, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    pump();
    EXPECT_EQ(view().scale, scale * 2);
    command(425);
    EXPECT_EQ(view().scale, scale);
}

TEST_F(MapWindowTest, StripSwitchKeepsTheCentre) {
    create();
    MapWin_Pan(1000, 2000);
    MapWin_SetSysBtn(0);
    EXPECT_NEAR(view().centre_x, 1000, 1e-9);
    EXPECT_NEAR(view().centre_y, 2000, 1e-9);
    RECT client;
    wnd().GetClientRect(&client);
    int32_t x, y;
    view().world_to_screen(1000, 2000, x, y);
    EXPECT_EQ(x, (client.right - 33) / 2);
    MapWin_SetSysBtn(1);
    view().world_to_screen(1000, 2000, x, y);
    EXPECT_EQ(x, 60 + (client.right - 60 - 33) / 2);
}

// The host's buttons reach 125 pixels into the host's window: the strip they leave is that wide
// in the map's own pixels, with the centre kept; hidden and shown again it keeps that width, and
// the whole map is fitted beside it.
TEST_F(MapWindowTest, StripReachesWhereTheHostsButtonsEnd) {
    create();
    MapWin_Pan(1000, 2000);
    POINT origin{0, 0};
    wnd().MapWindowPoints(&m_host, &origin, 1);
    MapWin_SetSysEdge(125);
    const int32_t strip = 125 - origin.x;
    EXPECT_EQ(view().left_strip, strip);
    RECT client;
    wnd().GetClientRect(&client);
    int32_t x, y;
    view().world_to_screen(1000, 2000, x, y);
    EXPECT_EQ(x, strip + (client.right - strip - 33) / 2);
    MapWin_SetSysBtn(0);
    EXPECT_EQ(view().left_strip, 0);
    MapWin_SetSysBtn(1);
    EXPECT_EQ(view().left_strip, strip);

    // Wider than high: the fit spans the map beside the strip, 10 pixels in from either side.
    put_point(1, 0, 0);
    put_point(2, 50, 400);
    ASSERT_EQ(MapWin_DrwAll(), 0);
    view().world_to_screen(0, 0, x, y);
    EXPECT_NEAR(x, strip + 10, 1);
    view().world_to_screen(50, 400, x, y);
    EXPECT_NEAR(x, client.right - 33 - 10, 1);
}

TEST_F(MapWindowTest, ViewFunctions) {
    create();
    EXPECT_EQ(MapWin_DrwAll(), -1) << "an empty map";
    double a, b, c, d;
    EXPECT_EQ(MapWin_GetMinMax(&a, &b, &c, &d), -1);
    EXPECT_EQ(MapWin_SetAng(360), -1);
    int32_t ang = -1;
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 0);
    EXPECT_EQ(MapWin_SetAng(45), 0);
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 45);
    MapWin_SetAng(0);

    // Either corner first gives the same view.
    MapWin_Zom(0, 0, 100, 50);
    double scale = view().scale;
    MapWin_Zom(100, 50, 0, 0);
    EXPECT_GT(view().scale, 0);
    EXPECT_EQ(view().scale, scale);
    EXPECT_EQ(view().centre_x, 50);
    MapWin_Zom(5, 5, 5, 5);
    EXPECT_EQ(view().scale, 1.0);

    int32_t layers[21], back[21];
    for (int i = 0; i < 21; ++i)
        layers[i] = i == 3 ? 256 : 1;
    MapWin_SetLay(layers);
    MapWin_GetLay(back);
    EXPECT_EQ(back[3], 0);
    EXPECT_EQ(back[4], 1);

    put_point(1, 10, 20);
    put_point(2, -30, 40);
    ASSERT_EQ(MapWin_GetMinMax(&a, &b, &c, &d), 0);
    EXPECT_EQ(a, -30);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(c, 10);
    EXPECT_EQ(d, 40);
    int32_t inside = -1;
    MapWin_Pan(0, 0);
    MapWin_ChkCrd(0, 0, &inside);
    EXPECT_EQ(inside, 1);
    MapWin_ChkCrd(1e6, 0, &inside);
    EXPECT_EQ(inside, 0);
}

TEST_F(MapWindowTest, WholeMapFitsThenTogglesHomeAndPrevious) {
    create();
    put_point(1, 0, 0);
    put_point(2, 100, 100);
    command(409);
    const double home = view().scale;
    EXPECT_NEAR(view().centre_x, 50, 1e-9);
    command(421);
    EXPECT_EQ(view().scale, home * 2);
    command(409); // nothing changed: home
    EXPECT_EQ(view().scale, home);
    command(409); // and back
    EXPECT_EQ(view().scale, home * 2);
    put_point(3, 400, 0); // a change fits again
    command(409);
    EXPECT_LT(view().scale, home);
}

// A temporary element counts for the whole map as a stored one does: set or taken away, the
// next press of the whole-map button fits the map to what is drawn.
TEST_F(MapWindowTest, WholeMapFitsAgainAfterATemporaryElement) {
    create();
    put_point(1, 0, 0);
    put_point(2, 100, 100);
    command(409);
    const double home = view().scale;
    command(421);
    int32_t id = 0;
    ASSERT_EQ(MapdbTmp_Put(&id), 0);
    ASSERT_EQ(MapdbTmp_Pnt(id, 1, 2, 8, 500, 100), 0);
    command(409);
    EXPECT_LT(view().scale, home) << "fitted to the temporary point, not back to the home view";
    EXPECT_NEAR(view().centre_x, 250, 1e-9);
    const double wider = view().scale;
    ASSERT_EQ(MapdbTmp_Del(id), 0);
    command(409);
    EXPECT_EQ(view().scale, home) << "fitted again without it";
    EXPECT_NEAR(view().centre_x, 50, 1e-9);
    command(409); // nothing changed since: the previous view
    EXPECT_EQ(view().scale, wider);
}

TEST_F(MapWindowTest, ImmediateRedrawAndItsSwitch) {
    create();
    int32_t a = put_point(1, 0, 0, 1);
    int32_t b = put_point(2, 0, 100, 1);
    ASSERT_EQ(MapWin_DrwAll(), 0);
    int32_t line = -1;
    ASSERT_EQ(MapdbLin_Put(&line, a, b, 0, 1, 1, 0, 0, 0, 2), 0);
    int32_t x, y;
    view().world_to_screen(0, 50, x, y);
    EXPECT_EQ(image_at(x, y), RGB(255, 0, 0)) << "drawn as it was put";

    MapWin_DrwFlg(0);
    ASSERT_EQ(MapdbLin_Del(line), 0);
    EXPECT_EQ(image_at(x, y), RGB(255, 0, 0)) << "kept until the redraw";
    MapWin_Drw();
    EXPECT_EQ(image_at(x, y), RGB(255, 255, 255));
    MapWin_DrwFlg(1);

    line = -1;
    ASSERT_EQ(MapdbLin_Put(&line, a, b, 0, 1, 1, 0, 0, 0, 2), 0);
    ASSERT_EQ(MapdbLin_Del(line), 0);
    EXPECT_EQ(image_at(x, y), RGB(255, 255, 255)) << "erased at once";
}

TEST_F(MapWindowTest, OnlyThePointAndItsLinesAreRedrawn) {
    create();
    int32_t a = put_point(1, 0, 0, 1);
    int32_t b = put_point(2, 0, 100, 1);
    int32_t c = put_point(3, 100, 0, 1);
    int32_t ab = -1, ac = -1;
    MapdbLin_Put(&ab, a, b, 0, 1, 1, 0, 0, 0, 2);
    MapdbLin_Put(&ac, a, c, 0, 1, 1, 0, 0, 0, 4);
    ASSERT_EQ(MapWin_DrwAll(), 0);
    // Paint a mark into the image where nothing is: a full redraw would wipe it.
    SetPixel(wnd().image_dc(), 5, 590, RGB(1, 2, 3));
    MapPntRec moved = testing::fixture_point(1, 10, 10, 1, 0);
    int32_t id = a;
    ASSERT_EQ(MapdbPnt_Put(&id, moved), 0);
    EXPECT_EQ(image_at(5, 590), RGB(1, 2, 3));
    int32_t x, y;
    view().world_to_screen(0, 50, x, y);
    EXPECT_EQ(image_at(x, y), RGB(255, 255, 255)) << "the old line was erased";
    view().world_to_screen(5, 55, x, y);
    EXPECT_EQ(image_at(x, y), RGB(255, 0, 0)) << "and drawn to the moved point";
}

TEST_F(MapWindowTest, SecondCreateKeepsOneStoreOpen) {
    create();
    put_point(1, 0, 0);
    create(0);
    EXPECT_EQ(window_state().points->entries().size(), 1u) << "the point index is filled from the store";
    MapWin_Del();
    EXPECT_EQ(Mapdb_Cls(), -1) << "the last MapWin_Del closed the store";
    EXPECT_EQ(MapWin_ChkDat(), 0) << "and removed its databases";
}

class MapPictureTest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        // 64 x 48 pixels; pixel (0, 47) on (0, 0) and (63, 47) on world 63 m east: 1 m a pixel.
        testing::write_fixture_image((root() / "back.bmp").string(), 64, 48);
    }
};

TEST_F(MapPictureTest, ImageTurnsTheViewAndIsDrawnUnderTheMap) {
    create();
    ASSERT_EQ(MapdbHai_Bmp(u"\\back.bmp", 0, 47, 0, 0, 63, 47, 0, 63), 0);
    int32_t ang = -1;
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 0);
    ASSERT_EQ(MapWin_DrwAll(), 0) << "an image alone is data to fit";
    int32_t x, y;
    view().world_to_screen(20, 30, x, y);
    EXPECT_NE(image_at(x, y), RGB(255, 255, 255)) << "the image is under the map";
    int32_t layers[21];
    MapWin_GetLay(layers);
    layers[17] = 0;
    MapWin_SetLay(layers);
    MapWin_Drw();
    EXPECT_EQ(image_at(x, y), RGB(255, 255, 255)) << "layer entry 17 = 0 hides it";

    // The second tie point 30 degrees clockwise of east: the map turns 330 degrees.
    const double t = 30 * 3.14159265358979323846 / 180;
    ASSERT_EQ(MapdbHai_Bmp(u"\\back.bmp", 0, 47, 0, 0, 63, 47, -63 * std::sin(t), 63 * std::cos(t)), 0);
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 330);
    const double half = 0.5 * 3.14159265358979323846 / 180;
    ASSERT_EQ(MapdbHai_Bmp(u"\\back.bmp", 0, 47, 0, 0, 63, 47, -63 * std::sin(half), 63 * std::cos(half)), 0);
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 0);
    EXPECT_EQ(MapdbHai_Bmp(u"\\none.bmp", 0, 0, 0, 0, 1, 1, 1, 1), -1);
    MapdbHai_Ini();
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 0);
}

// A scanned plan turned by less than a degree, and the same plan in a view turned by hand: the
// top frame of the picture lies where its pixels' world positions put it, all along its length.
TEST_F(MapPictureTest, ImageLiesOnTheMapAtItsExactAngle) {
    constexpr int W = 400, H = 48;
    testing::write_fixture_image((root() / "plan.bmp").string(), W, H);
    create();
    const double t = 0.8 * 3.14159265358979323846 / 180; // under a degree: the view is not turned
    ASSERT_EQ(MapdbHai_Bmp(u"\\plan.bmp", 0, H - 1, 0, 0, W - 1, H - 1, -(W - 1) * std::sin(t),
                           (W - 1) * std::cos(t)),
              0);
    // The world position of a pixel's centre (column, row), 1 m a pixel.
    auto world = [&](double column, double row, double& X, double& Y) {
        const double u = H - 1 - row, v = column;
        X = u * std::cos(t) - v * std::sin(t);
        Y = u * std::sin(t) + v * std::cos(t);
    };
    const COLORREF frame = RGB(40, 60, 80);
    // The frame is two pixels thick: within a pixel of where the top frame's middle falls.
    auto frame_near = [&](double column) {
        double X, Y;
        world(column, 0.5, X, Y);
        int32_t x, y;
        view().world_to_screen(X, Y, x, y);
        for (int dy = -1; dy <= 1; ++dy)
            if (image_at(x, y + dy) == frame || image_at(x + dy, y) == frame)
                return true;
        return false;
    };
    for (int turn : {0, 90}) {
        ASSERT_EQ(MapWin_SetAng(turn), 0);
        ASSERT_EQ(MapWin_DrwAll(), 0);
        save_screenshot(turn == 0 ? "map_image_turned_under_a_degree" : "map_image_in_a_view_turned_90");
        for (double column : {5.0, 200.0, 300.0, 390.0})
            EXPECT_TRUE(frame_near(column)) << "view turned " << turn << ", column " << column;
    }
}

// A placement that ties no picture to the map is refused, by the export and by a saved map
// alike: the image shown before is gone, and the view keeps its turn.
TEST_F(MapPictureTest, APlacementThatTiesNoPictureIsRefused) {
    create();
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    const double t = 30 * 3.14159265358979323846 / 180;
    auto place_sound = [&] {
        return MapdbHai_Bmp(u"\\back.bmp", 0, 47, 0, 0, 63, 47, -63 * std::sin(t), 63 * std::cos(t));
    };
    struct Case {
        const char* what;
        ImagePlacement p;
    } cases[] = {
        {"row INT_MIN", {0, INT32_MIN, 0, 0, 63, 47, 0, 63}},
        {"a row below the picture", {0, 48, 0, 0, 63, 47, 0, 63}},
        {"a column right of the picture", {64, 47, 0, 0, 63, 47, 0, 63}},
        {"the same pixel twice", {5, 5, 0, 0, 5, 5, 10, 10}},
        {"the same world point twice", {0, 47, 3, 4, 63, 47, 3, 4}},
        {"a world X that is no number", {0, 47, nan, 0, 63, 47, 0, 63}},
        {"an infinite world point", {0, 47, 0, 0, 63, 47, inf, inf}},
        {"world points too far apart for a size", {0, 47, 0, 1e308, 63, 47, 0, -1e308}},
        {"world points too far out for a middle", {0, 47, 1e308, 0, 63, 47, 1e308, 1e300}},
    };
    int32_t ang = -1;
    for (const Case& c : cases) {
        ASSERT_EQ(place_sound(), 0);
        const ImagePlacement& p = c.p;
        EXPECT_EQ(MapdbHai_Bmp(u"\\back.bmp", p.column1, p.row1, p.x1, p.y1, p.column2, p.row2, p.x2, p.y2),
                  -1)
            << c.what;
        EXPECT_FALSE(wnd().back_image().loaded()) << c.what;
        MapWin_GetAng(&ang);
        EXPECT_EQ(ang, 330) << c.what;
    }

    // The same placement saved with a sound one's picture, a pixel moved off it: the map loads
    // without its picture.
    ASSERT_EQ(place_sound(), 0);
    ASSERT_EQ(MapWin_SavDat(u"\\day.map"), 0);
    const std::filesystem::path map = root() / "day.map";
    std::string file;
    {
        std::ifstream in(map, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t picture = std::filesystem::file_size(root() / "back.bmp");
    ASSERT_GT(file.size(), picture + 560);
    const size_t row2 = file.size() - picture - 560 + 540;
    const int32_t off = 48;
    std::memcpy(file.data() + row2, &off, 4);
    std::ofstream(map, std::ios::binary | std::ios::trunc) << file;
    EXPECT_EQ(MapWin_LodDat(u"\\day.map"), kMapWinPictureLeftOut);
    EXPECT_FALSE(wnd().back_image().loaded());
}

// The window is the map file's window: its settings, layers and image travel with a saved map,
// a shown image counts as background, and deleting the background drops it.
TEST_F(MapPictureTest, SettingsAndImageTravelWithTheSavedMap) {
    create();
    const int32_t id = put_point(7, 10, 20);
    ASSERT_EQ(MapdbHai_Bmp(u"\\back.bmp", 0, 47, 0, 0, 63, 47, -63 * std::sin(0.5236), 63 * std::cos(0.5236)),
              0);
    EXPECT_EQ(MapdbHai_Cnt(), 1) << "an image without records counts";
    MapDisplaySettings s = wnd().settings();
    s.label_kind = 0;
    s.mark_size = 14;
    wnd().set_settings(s);
    int32_t layers[21];
    MapWin_GetLay(layers);
    layers[5] = 0;
    MapWin_SetLay(layers);
    ASSERT_EQ(MapWin_SavDat(u"\\day.map"), 0);

    ASSERT_EQ(MapdbHai_Ini(), 0);
    EXPECT_FALSE(wnd().back_image().loaded());
    EXPECT_EQ(MapdbHai_Cnt(), 0);
    int32_t ang = -1;
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 0);
    s.label_kind = 2;
    s.mark_size = 10;
    wnd().set_settings(s);
    layers[5] = 1;
    MapWin_SetLay(layers);
    window_state().points->clear();

    ASSERT_EQ(MapWin_LodDat(u"\\day.map"), 0);
    EXPECT_EQ(wnd().settings().label_kind, 0);
    EXPECT_EQ(wnd().settings().mark_size, 14);
    MapWin_GetLay(layers);
    EXPECT_EQ(layers[5], 0);
    ASSERT_TRUE(wnd().back_image().loaded());
    EXPECT_EQ(wnd().back_image().path().rfind(u"\\Disk\\olzadata\\mapimages\\", 0), 0u);
    EXPECT_EQ(wnd().back_image().placement().column2, 63);
    MapWin_GetAng(&ang);
    EXPECT_EQ(ang, 330);
    EXPECT_NE(window_state().points->find(id), nullptr) << "the point index follows the load";
}

TEST_F(MapPictureTest, ScreenshotsOfTheFixtureMap) {
    create();
    testing::FixtureMap m = testing::build_fixture_map();
    testing::build_fixture_background();
    ASSERT_EQ(MapdbHai_Bmp(u"\\back.bmp", 0, 47, -10, -10, 63, 47, -10, 120), 0);
    MapDisplaySettings s = wnd().settings();
    s.label_kind = 0;
    wnd().set_settings(s);
    ASSERT_EQ(MapWin_DrwAll(), 0);
    pump();
    save_screenshot("map_window_fixture_fit");
    command(421);
    save_screenshot("map_window_fixture_zoom_in");
    command(425);
    command(425);
    save_screenshot("map_window_fixture_zoom_out");
    MapWin_SetAng(30);
    ASSERT_EQ(MapWin_DrwAll(), 0);
    pump();
    save_screenshot("map_window_fixture_turned_30");
    MapWin_SetAng(0);
    wnd().selection = {m.lines[2], m.polylines[1],  m.points[12],  m.figures[1],
                       m.texts[0], m.cad_points[1], m.cad_lines[0]};
    ASSERT_EQ(MapWin_DrwAll(), 0);
    pump();
    save_screenshot("map_window_fixture_selection");
}

} // namespace
} // namespace geopane
