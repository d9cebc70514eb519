// Touch headless: pan, zoom window, measuring, memo strokes; and every XOR overlay (rubber
// rectangle, measuring line, vertex-entry line, moving marker) leaving screen and image as
// they were.
#include "libs/geopane/tests/window/map_window_fixture.h"
#include "libs/tableprefs/tableprefs.h"

#include "platform/mfc/static_control.h"

#include <cmath>

namespace geopane {
namespace {

class TouchTest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        create();
        // Something under every overlay.
        for (int i = 0; i < 5; ++i)
            put_point(1 + i, i * 30.0 - 60, i * 40.0 - 80);
        MapdbLin_Put(nullptr, 1, 3, 1, 1, 2, 0, 0, 0, 5);
        pump();
    }
    std::pair<double, double> world_of(int x, int y) {
        double X, Y;
        view().screen_to_world(x, y, X, Y);
        return {X, Y};
    }
};

TEST_F(TouchTest, PanTapCentresDragMovesThePicture) {
    command(413);
    ASSERT_TRUE(wnd().touch.pan_mode);
    auto [X, Y] = world_of(209, 309);
    down(200, 300);
    up(209, 309);
    EXPECT_DOUBLE_EQ(view().centre_x, X) << "9 px both ways is a tap: centred on the release";
    EXPECT_DOUBLE_EQ(view().centre_y, Y);

    const double cx = view().centre_x, cy = view().centre_y;
    auto [PX, PY] = world_of(200, 300);
    auto [RX, RY] = world_of(210, 300);
    const RECT& c = wnd().client();
    auto [MX, MY] = world_of(60 + (c.right - 60 - 33) / 2, c.bottom / 2);
    down(200, 300);
    move(210, 300);
    up(210, 300);
    EXPECT_NEAR(view().centre_x, MX + PX - RX, 1e-9) << "10 px is a drag: the picture moved by it";
    EXPECT_NEAR(view().centre_y, MY + PY - RY, 1e-9);
    EXPECT_NE(view().centre_y, cy);
    EXPECT_NEAR(view().centre_x, cx, 1e-9);
    EXPECT_TRUE(wnd().touch.pan_mode) << "pan mode stays on";
    command(413);
    EXPECT_FALSE(wnd().touch.pan_mode);
}

TEST_F(TouchTest, ZoomWindowByDragAndByTwoTaps) {
    command(413);
    command(417);
    EXPECT_FALSE(wnd().touch.pan_mode) << "zoom window switches pan off";
    EXPECT_FALSE(IsWindowEnabled(wnd().button(0).m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(wnd().button(4).m_hWnd));
    auto [X1, Y1] = world_of(100, 100);
    auto [X2, Y2] = world_of(200, 180);
    const double scale = view().scale;
    drag(100, 100, 200, 180);
    EXPECT_FALSE(wnd().touch.zoom_mode);
    EXPECT_TRUE(IsWindowEnabled(wnd().button(0).m_hWnd));
    EXPECT_DOUBLE_EQ(view().centre_x, (X1 + X2) / 2);
    EXPECT_DOUBLE_EQ(view().centre_y, (Y1 + Y2) / 2);
    EXPECT_GT(view().scale, scale);

    // Two taps: the first corner, then the other.
    command(417);
    auto [A1, B1] = world_of(120, 150);
    auto [A2, B2] = world_of(300, 400);
    tap_map(120, 150);
    EXPECT_TRUE(wnd().touch.zoom_mode) << "one tap holds the first corner";
    tap_map(300, 400);
    EXPECT_FALSE(wnd().touch.zoom_mode);
    EXPECT_DOUBLE_EQ(view().centre_x, (A1 + A2) / 2);
    EXPECT_DOUBLE_EQ(view().centre_y, (B1 + B2) / 2);
}

// A person's second tap soon after the first at nearly the same place is a double tap to the
// window's class: it still acts as a tap, in pan mode, for a single pick and for the zoom window.
TEST_F(TouchTest, ASecondQuickTapAtOnePlaceIsATapToo) {
    // Taps as a person makes them: no pause between the two.
    auto quick_tap = [&](int x, int y) {
        const POINT p = to_screen(x, y);
        olza::input_stylus_down(p.x, p.y);
        olza::input_stylus_up(p.x, p.y);
        pump();
    };
    // A point picked twice in a row: two notifications.
    make_sink();
    MapWin_SetPicEvt(700, 0, 1, kPickPoints);
    MapWin_Drw();
    pump();
    const POINT at = pixel_of(30.0 - 60, 40.0 - 80);
    tap_map(at.x, at.y);
    quick_tap(at.x + 1, at.y);
    EXPECT_EQ(m_sink.got, (std::vector<UINT>{700, 700}));
    MapWin_EvtWnd(nullptr);

    // Pan mode: the second tap centres again.
    command(413);
    tap_map(200, 300);
    auto [X, Y] = world_of(203, 302);
    ASSERT_NE(view().centre_x, X);
    quick_tap(203, 302);
    EXPECT_DOUBLE_EQ(view().centre_x, X) << "the second tap centres again";
    EXPECT_DOUBLE_EQ(view().centre_y, Y);
    save_screenshot("geopane_pan_second_quick_tap");
    command(413);

    // Two taps a few pixels apart hold the zoom window's corners.
    command(417);
    tap_map(150, 150);
    auto [A2, B2] = world_of(154, 154);
    auto [A1, B1] = world_of(150, 150);
    quick_tap(154, 154);
    EXPECT_FALSE(wnd().touch.zoom_mode) << "the second tap gave the other corner";
    EXPECT_DOUBLE_EQ(view().centre_x, (A1 + A2) / 2);
    EXPECT_DOUBLE_EQ(view().centre_y, (B1 + B2) / 2);
}

TEST_F(TouchTest, MeasuringReadsOutInCentimetresMetresAndKilometres) {
    CStatic readout;
    RECT r{0, 0, 200, 20};
    ASSERT_TRUE(readout.Create(u"", WS_CHILD | WS_VISIBLE, r, &m_host, 77));
    MapWin_MesOn(&readout);
    struct Case {
        double scale; // pixels per metre
        int dx;
        std::u16string text;
    };
    const Case cases[] = {
        {2.0, 1, u"距離 = 50cm"},
        {100.0 / 1234.5, 100, u"距離 = 1234.50m"},
        {100.0 / 150000.0, 100, u"距離 = 150.00km"},
        {0.001, 100, u"距離 = 100000.00m"},
    };
    for (const Case& c : cases) {
        view().scale = c.scale;
        view().recompute_visible_extent();
        down(150, 300);
        EXPECT_EQ(text_of(readout.m_hWnd), u"距離 = 0.00m");
        move(150 + c.dx, 300);
        EXPECT_EQ(text_of(readout.m_hWnd), c.text);
        up(150 + c.dx, 300);
    }
    MapWin_MesOff();
    readout.DestroyWindow();
}

TEST_F(TouchTest, MemoStrokeIsOneCadPolylineNoneInAHiddenLayer) {
    MapWin_MemOn();
    JknPutLayNo(2);
    JknPutColorNo(4);
    down(100, 200);
    for (int i = 1; i <= 50; ++i)
        move(100 + 3 * i, 200 + (i % 7));
    up(250, 200 + (50 % 7));
    int32_t count = 0;
    ASSERT_EQ(MapdbCdPly_GetCnt(&count), 0);
    ASSERT_EQ(count, 1);
    int32_t id = 0, n = 0;
    CadPlyAttr a{};
    ASSERT_EQ(MapdbCdPly_Top(), 0);
    ASSERT_EQ(MapdbCdPly_Red(&id, &n, &a), 0);
    EXPECT_EQ(n, 51) << "the press and one vertex per move";
    EXPECT_EQ(a.layer, 2);
    EXPECT_EQ(a.colour, 4);
    EXPECT_EQ(a.lineType, 1);
    EXPECT_EQ(a.width, 1);
    EXPECT_EQ(a.closed, 0);
    // Drawn at once, and again as a CAD polyline after a full redraw.
    const POINT mid = {100 + 3 * 25, 200 + (25 % 7)};
    const COLORREF bg = wnd().settings().background;
    EXPECT_NE(image_at(mid.x, mid.y), bg);
    MapWin_Drw();
    pump();
    EXPECT_NE(image_at(mid.x, mid.y), bg);

    // A tap stores nothing; a hidden layer stores nothing.
    tap_map(300, 300);
    int32_t layers[21];
    MapWin_GetLay(layers);
    layers[2] = 0;
    MapWin_SetLay(layers);
    down(100, 400);
    for (int i = 1; i <= 10; ++i)
        move(100 + 3 * i, 400);
    up(130, 400);
    ASSERT_EQ(MapdbCdPly_GetCnt(&count), 0);
    EXPECT_EQ(count, 1);
    MapWin_MemOff();
}

TEST_F(TouchTest, EveryXorOverlayLeavesScreenAndImageAsTheyWere) {
    auto clean = snapshot();

    // The rubber rectangle of a multiple pick.
    make_sink();
    MapWin_SetPicEvt(700, 0, 0, kPickPoints);
    down(100, 100);
    move(300, 250);
    EXPECT_NE(snapshot(), clean) << "the rectangle shows";
    move(320, 260);
    up(320, 260);
    EXPECT_EQ(snapshot(), clean);
    MapWin_EvtWnd(nullptr);

    // The measuring line.
    MapWin_MesOn(nullptr);
    down(100, 100);
    move(250, 300);
    move(260, 280);
    EXPECT_NE(snapshot(), clean);
    up(260, 280);
    MapWin_MesOff();
    EXPECT_EQ(snapshot(), clean);

    // The vertex-entry line: the first vertex draws nothing, the second one segment.
    ASSERT_EQ(MapdbVo_Stt(), 0);
    ASSERT_EQ(MapdbVo_Add(10, 10), 0);
    EXPECT_EQ(snapshot(), clean);
    ASSERT_EQ(MapdbVo_Add(-40, 70), 0);
    EXPECT_NE(snapshot(), clean);
    EXPECT_EQ(wnd().vertices.drawn.size(), 1u);
    ASSERT_EQ(MapdbVo_Del(), 0);
    EXPECT_EQ(snapshot(), clean);
    // A segment wholly outside is neither drawn nor listed; removing its end erases nothing.
    ASSERT_EQ(MapdbVo_Stt(), 0);
    ASSERT_EQ(MapdbVo_Add(100000, 100000), 0);
    ASSERT_EQ(MapdbVo_Add(100000, 100100), 0);
    EXPECT_EQ(wnd().vertices.drawn.size(), 0u);
    ASSERT_EQ(MapdbVo_Del(), 0);
    EXPECT_EQ(snapshot(), clean);
    // After a pan the line is drawn at its new place and taken off there.
    ASSERT_EQ(MapdbVo_Stt(), 0);
    ASSERT_EQ(MapdbVo_Add(10, 10), 0);
    ASSERT_EQ(MapdbVo_Add(-40, 70), 0);
    MapWin_Pan(15, -20);
    pump();
    EXPECT_EQ(wnd().vertices.drawn.size(), 1u);
    ASSERT_EQ(MapdbVo_Del(), 0);
    auto panned = snapshot();
    ASSERT_EQ(MapdbVo_End(), 0);
    MapWin_Drw();
    pump();
    EXPECT_EQ(snapshot(), panned);
    MapWin_Pan(0, 0);
    pump();
    clean = snapshot();

    // The moving marker and its clipped line, leaving the window and coming back.
    ASSERT_EQ(MapdbMvPnt_Stt(3, 2, 10), 0);
    ASSERT_EQ(MapdbMvPnt_Rub(-60, -80), 0);
    ASSERT_EQ(MapdbMvPnt_Mov(20, 30), 0);
    EXPECT_NE(snapshot().first, clean.first);
    EXPECT_EQ(snapshot().second, clean.second) << "the marker never touches the image";
    ASSERT_EQ(MapdbMvPnt_Mov(20, 30), 0);
    EXPECT_NE(snapshot().first, clean.first) << "two moves to one place leave it shown";
    ASSERT_EQ(MapdbMvPnt_Mov(5000, 30), 0);
    ASSERT_EQ(MapdbMvPnt_Mov(-10, 40), 0);
    // A repaint draws it again from its state.
    wnd().Invalidate(FALSE);
    pump();
    ASSERT_EQ(MapdbMvPnt_End(), 0);
    EXPECT_EQ(snapshot(), clean);
    ASSERT_EQ(MapdbMvPnt_Stt(3, 2, 10), 0);
    ASSERT_EQ(MapdbMvPnt_End(), 0);
    EXPECT_EQ(snapshot(), clean) << "an end without a move draws nothing";
    EXPECT_EQ(MapdbMvPnt_Stt(37, 2, 10), -1) << "outside the palette";
    EXPECT_EQ(MapdbMvPnt_Stt(-1, 2, 10), -1);
}

TEST_F(TouchTest, VertexEntryListsAndStoresCadPolylines) {
    ASSERT_EQ(MapdbCdPly_VoStt(), 0);
    int32_t gone = put_point(40, 5, 5);
    ASSERT_EQ(MapdbPnt_Del(gone), 0);
    EXPECT_EQ(MapdbGen_VoAdd(gone), -1);
    EXPECT_EQ(MapdbGen_VoAdd(0), -1);
    ASSERT_EQ(MapdbGen_VoAdd(1), 0);
    ASSERT_EQ(MapdbCdPly_VoAdd(12.5, -3), 0);
    int32_t n = 0;
    MapdbVo_Get(&n);
    ASSERT_EQ(n, 2);
    int32_t ids[2];
    double xs[2], ys[2];
    ASSERT_EQ(MapdbGen_VoLst(ids, xs, ys), 0);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(xs[1], 12.5);
    double x, y;
    EXPECT_EQ(MapdbVo_Idx(2, &x, &y), -1);
    EXPECT_EQ(MapdbVo_Idx(-1, &x, &y), -1);

    // Without attributes nothing is stored and the line goes.
    int32_t id = 0;
    EXPECT_EQ(MapdbCdPly_VoEnd(1, &id), -1);
    MapdbVo_Get(&n);
    EXPECT_EQ(n, 0);

    // With attributes: four vertices stored; a second entry with the same attributes.
    CadPlyAttr a{0, 3, 1, 2, 0, 0, 0, 6};
    ASSERT_EQ(MapdbCdPly_VoStt(), 0);
    ASSERT_EQ(MapdbCdPly_VoInf(a), 0);
    for (auto [vx, vy] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        ASSERT_EQ(MapdbCdPly_VoAdd(vx, vy), 0);
    ASSERT_EQ(MapdbCdPly_VoEnd(1, &id), 0);
    int32_t count = 0;
    CadPlyAttr got{};
    ASSERT_EQ(MapdbCdPly_Get(id, &count, &got), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(got.layer, 3);
    EXPECT_EQ(got.colour, 6);
    ASSERT_EQ(MapdbCdPly_VoAdd(1, 1), 0);
    ASSERT_EQ(MapdbCdPly_VoAdd(2, 2), 0);
    int32_t second = 0;
    ASSERT_EQ(MapdbCdPly_VoEnd(1, &second), 0);
    ASSERT_EQ(MapdbCdPly_Get(second, &count, &got), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(got.width, 2);

    // Without a window every export answers -1.
    MapWin_Del();
    EXPECT_EQ(MapdbVo_Stt(), -1);
    EXPECT_EQ(MapdbVo_Add(1, 1), -1);
    EXPECT_EQ(MapdbVo_Del(), -1);
    EXPECT_EQ(MapdbVo_Get(&n), -1);
    EXPECT_EQ(MapdbCdPly_VoEnd(1, &id), -1);
    EXPECT_EQ(MapdbMvPnt_Mov(1, 1), -1);
}

} // namespace
} // namespace geopane
