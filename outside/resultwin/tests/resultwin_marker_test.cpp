// The figure's moving marker and trail, added kinds, restyled points, removed elements and the
// view's centre and angle, on the model and in the window's pixels.

#include "outside/resultwin/figure_model.h"
#include "outside/resultwin/resultwin.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <numbers>

namespace olza::resultwin {
namespace {

using testkit::pump;
using testkit::save_screenshot;

TEST(FigureView, TheAngleTurnsTheViewAndItsFit) {
    FigureModel m;
    m.EnterPoint(1, 1, u"", 0, 0);
    m.EnterPoint(2, 2, u"", 0, 100);  // due east
    m.SetAngle(std::numbers::pi / 2); // east up
    m.Fit(200, 140);
    // The line now runs up the area: its 100 units take the height less the margins.
    EXPECT_NEAR(m.Scale(), 108.0 / 100, 1e-9);
    EXPECT_NEAR(m.ToPixel(0, 100).x, 100, 1e-9);
    EXPECT_NEAR(m.ToPixel(0, 100).y, 16, 1e-9) << "the eastern point at the top";
    EXPECT_NEAR(m.ToPixel(0, 0).y, 124, 1e-9);
    EXPECT_LT(m.ToPixel(10, 50).x, 100) << "north is to the left";
    // Panning is in the screen's directions whatever the angle.
    const Pixel before = m.ToPixel(0, 0);
    m.Pan(7, 10);
    EXPECT_NEAR(m.ToPixel(0, 0).x, before.x + 7, 1e-9);
    EXPECT_NEAR(m.ToPixel(0, 0).y, before.y + 10, 1e-9);
    // Centring keeps the scale.
    m.CentreOn(0, 100);
    EXPECT_NEAR(m.ToPixel(0, 100).x, 100, 1e-9);
    EXPECT_NEAR(m.ToPixel(0, 100).y, 70, 1e-9);
    EXPECT_NEAR(m.Scale(), 108.0 / 100, 1e-9);
}

constexpr int kArea = 1020;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 200 × 200 figure at the screen's top left holding (0, 0) and (100, 100): 1.68 pixels a
// unit, (50, 50) at the centre.
class MarkerFigure : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"MarkerTestScreen";
        RegisterClass(&wc);
        m_screen = CreateWindowEx(0, u"MarkerTestScreen", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 240, nullptr,
                                  nullptr, nullptr, nullptr);
        CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, m_screen,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kArea)), nullptr, nullptr);
        ASSERT_EQ(KakWin_Crt(), 0);
        ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, 0), 0);
        KakWin_SelPntHan(10);
        KakWin_EntPnt(1, 1, u"", 0, 0);
        KakWin_SelPntHan(3);
        KakWin_EntPnt(2, 2, u"", 100, 100);
        KakWin_Drw(0);
        KakWin_DrwFlg(1);
    }
    void TearDown() override {
        KakWin_Del();
        DestroyWindow(m_screen);
        ScreenTest::TearDown();
    }
    static COLORREF At(double v1, double v2) {
        pump();
        HDC dc = GetDC(KakWin_Wnd());
        const COLORREF c = GetPixel(dc, static_cast<int>(100 + (v2 - 50) * 1.68 + 0.5),
                                    static_cast<int>(100 - (v1 - 50) * 1.68 + 0.5));
        ReleaseDC(KakWin_Wnd(), dc);
        return c;
    }
    HWND m_screen = nullptr;
};

TEST_F(MarkerFigure, MarkerTrailAndRubberLine) {
    int16_t red = 0;
    ASSERT_EQ(KakWin_AddPntHan(2, 1, 0x0000FF, 8, 0, 1, &red), 0);
    int16_t again = 0;
    ASSERT_EQ(KakWin_AddPntHan(2, 1, 0xFF0000, 8, 0, 1, &again), 0);
    EXPECT_NE(red, again) << "each call adds its own kind";
    EXPECT_NE(red, 2);
    EXPECT_EQ(KakWin_AddPntHan(2, 1, 0, 8, 0, 1, nullptr), -1);
    KakWin_MvPntStt(red);
    EXPECT_EQ(At(30, 30), kWhite) << "no marker before it is moved";
    KakWin_MvPntMov(30, 30);
    EXPECT_EQ(At(30, 30), kRed);
    KakWin_MvPntMov(60, 30);
    EXPECT_EQ(At(30, 30), kWhite) << "the marker moved away";
    EXPECT_EQ(At(60, 30), kRed);
    KakWin_MvPntStt(again);
    EXPECT_EQ(At(60, 30), kBlue) << "started again with another kind it takes that style";

    // The trail: index 0 is the newest vertex; a closed trail is gone.
    double v1 = 0, v2 = 0;
    EXPECT_EQ(KakWin_VoIdx(0, &v1, &v2), -1) << "no open trail";
    KakWin_VoStt();
    KakWin_VoAdd(10, 10);
    KakWin_VoAdd(10, 90);
    KakWin_VoAdd(20, 90);
    ASSERT_EQ(KakWin_VoIdx(0, &v1, &v2), 0);
    EXPECT_EQ(v1, 20);
    EXPECT_EQ(v2, 90);
    ASSERT_EQ(KakWin_VoIdx(2, &v1, &v2), 0);
    EXPECT_EQ(v2, 10);
    EXPECT_EQ(KakWin_VoIdx(3, &v1, &v2), -1);
    EXPECT_EQ(KakWin_VoIdx(-1, &v1, &v2), -1);
    EXPECT_EQ(At(10, 50), kBlue) << "the trail is drawn in the marker's colour";
    KakWin_MvPntRub(100, 100);
    pump();
    save_screenshot("resultwin_marker_trail");
    KakWin_VoEnd();
    EXPECT_EQ(KakWin_VoIdx(0, &v1, &v2), -1);
    EXPECT_EQ(At(10, 50), kWhite);
    KakWin_VoAdd(10, 50); // outside an open trail: ignored
    EXPECT_EQ(KakWin_VoIdx(0, &v1, &v2), -1);
    KakWin_MvPntEnd();
    EXPECT_EQ(At(60, 30), kBlue) << "ending the rubber line keeps the marker";
}

TEST_F(MarkerFigure, RestyledPointsAddedLinesAndRemovedElements) {
    int16_t red = 0;
    ASSERT_EQ(KakWin_AddPntHan(2, 1, 0x0000FF, 8, 0, 1, &red), 0);
    EXPECT_EQ(KakWin_ChgPntHid(2, red), 0);
    EXPECT_EQ(At(100, 100), kRed);
    EXPECT_EQ(KakWin_ChgPntHid(99, red), -1);

    int16_t blue = 0;
    ASSERT_EQ(KakWin_AddLinHan(101, 0, 0, 0, 1, 0xFF0000, &blue), 0);
    EXPECT_EQ(KakWin_AddLinHan(101, 0, 0, 0, 1, 0xFF0000, nullptr), -1);
    KakWin_FigStt(1, blue);
    KakWin_FigMdlLin(0, 50, 100, 50);
    KakWin_FigEnd();
    EXPECT_EQ(At(30, 50), kBlue);
    KakWin_DelFig(2); // no such element: nothing changes
    EXPECT_EQ(At(30, 50), kBlue);
    KakWin_DelFig(1);
    EXPECT_EQ(At(30, 50), kWhite);
}

TEST_F(MarkerFigure, CentreVisibilityAndAngle) {
    int visible = -1;
    EXPECT_EQ(KakWin_ChkCrd(50, 50, &visible), 0);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(KakWin_ChkCrd(500, 50, &visible), 0);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(KakWin_ChkCrd(50, 50, nullptr), -1);
    KakWin_Pan(500, 50);
    KakWin_ChkCrd(500, 50, &visible);
    EXPECT_EQ(visible, 1);
    KakWin_ChkCrd(0, 0, &visible);
    EXPECT_EQ(visible, 0) << "the view moved with its scale";
    // East up: after a full draw the point north-east of the other is up and to the left.
    KakWin_SetAng(90);
    KakWin_Drw(0);
    pump();
    HDC dc = GetDC(KakWin_Wnd());
    // Turned, (100, 100) is 100 up and 100 left of (0, 0): both at 1.68 a unit about the centre.
    EXPECT_EQ(GetPixel(dc, 100 - 84, 100 - 84), RGB(0, 0, 0)) << "the present-state point";
    EXPECT_EQ(GetPixel(dc, 100 + 84, 100 + 84), kBlue) << "the station";
    ReleaseDC(KakWin_Wnd(), dc);
    save_screenshot("resultwin_turned");
}

} // namespace
} // namespace olza::resultwin
