// The 3-D view: entries by X (north), Y (east) and height drawn in the fixed oblique projection
// instead of the plan, removed by id, and the plan shown again; a restyled or relabelled point
// redrawn in its place only, to the same pixels as the whole figure redrawn.

#include "outside/resultwin/resultwin.h"
#include "outside/resultwin/tests/figure_pixels.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using olza::resultwin::testing::FigurePixelCentre;
using olza::testkit::pump;

constexpr COLORREF kStation = RGB(0, 0, 255);     // kind 10
constexpr COLORREF kBacksight = RGB(255, 0, 0);   // kind 11
constexpr COLORREF kTraverse = RGB(0, 128, 0);    // kind 5
constexpr COLORREF kStaked = RGB(0, 160, 160);    // kind 8
constexpr COLORREF kBoundary = RGB(160, 0, 160);  // kind 2

class View3D : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        m_screen = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 240, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_EQ(KakWin_Crt(), 0);
        ASSERT_EQ(KakWin_LnkRct(m_screen, 0, 0, 240, 240, 0), 0);
    }
    void TearDown() override {
        KakWin_Del();
        DestroyWindow(m_screen);
        ScreenTest::TearDown();
    }
    static void Enter3(int kind, int id, double x, double y, double z) {
        KakWin_SelPntHan(kind);
        ASSERT_EQ(KakWin_EntPnt3(id, id, u"", x, y, z), 0);
    }
    HWND m_screen = nullptr;
};

TEST_F(View3D, ObliqueProjectionOfTheAxesAndBackToThePlan) {
    // A plan point of its own, then the corner of a box: the origin, 10 m east, 10 m up, 10 m north.
    KakWin_SelPntHan(2);
    KakWin_EntPnt(9, 9, u"", 50, 50);
    Enter3(10, 1, 0, 0, 0);
    Enter3(11, 2, 0, 10, 0);
    Enter3(8, 3, 0, 0, 10);
    Enter3(5, 4, 10, 0, 0);
    KakWin_Dsp3D(1);
    KakWin_Drw(0);
    pump();
    olza::testkit::save_screenshot("resultwin_view3d");
    const auto o = FigurePixelCentre(kStation), east = FigurePixelCentre(kBacksight),
               up = FigurePixelCentre(kStaked), north = FigurePixelCentre(kTraverse);
    ASSERT_TRUE(o && east && up && north);
    EXPECT_FALSE(FigurePixelCentre(kBoundary)) << "a plan entry in the 3-D view";
    const double unit = east->x - o->x; // pixels for 10 m
    ASSERT_GT(unit, 40);
    EXPECT_NEAR(east->y, o->y, 1);
    EXPECT_NEAR(up->x, o->x, 1);
    EXPECT_NEAR(o->y - up->y, unit, 3);
    // North recedes up and to the right at 30 degrees, at half length (3 px: the symbols differ
    // in shape, and a triangle's pixels centre below its point).
    EXPECT_NEAR(north->x - o->x, unit * 0.5 * std::cos(M_PI / 6), 3);
    EXPECT_NEAR(o->y - north->y, unit * 0.5 * std::sin(M_PI / 6), 3);

    KakWin_Dsp3D(0);
    KakWin_Drw(0);
    pump();
    EXPECT_TRUE(FigurePixelCentre(kBoundary));
    EXPECT_FALSE(FigurePixelCentre(kBacksight)) << "a 3-D entry in the plan";
}

TEST_F(View3D, EntriesReplacedAndRemovedById) {
    Enter3(10, 1, 0, 0, 0);
    Enter3(11, 2, 0, 10, 0);
    Enter3(8, 3, 0, 0, 10);
    KakWin_Dsp3D(1);
    KakWin_Drw(0);
    KakWin_DrwFlg(1);
    pump();
    ASSERT_TRUE(FigurePixelCentre(kBacksight));
    EXPECT_EQ(KakWin_DelEntPnt3(2), 0);
    pump();
    EXPECT_FALSE(FigurePixelCentre(kBacksight)) << "removed, and redrawn by itself";
    EXPECT_EQ(KakWin_DelEntPnt3(2), -1);
    EXPECT_EQ(KakWin_DelEntPnt3(77), -1);
    // The same id again replaces: point 3 now in the station's kind, no teal left.
    Enter3(10, 3, 0, 0, 10);
    pump();
    EXPECT_FALSE(FigurePixelCentre(kStaked));
    // The plan's removal leaves the 3-D entries alone.
    EXPECT_EQ(KakWin_DelEntPnt(1), -1);
    EXPECT_TRUE(FigurePixelCentre(kStation));
}

// Every pixel of the figure window.
std::vector<COLORREF> FigurePixels() {
    HWND w = KakWin_Wnd();
    RECT r{};
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    std::vector<COLORREF> out;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            out.push_back(GetPixel(dc, x, y));
    ReleaseDC(w, dc);
    return out;
}

TEST_F(View3D, ARestyledOrRelabelledPointRedrawsAsTheWholeFigureWould) {
    HWND area = CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 240, m_screen,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(1035)), nullptr, nullptr);
    ASSERT_EQ(KakWin_Lnk(m_screen, 1035, 0, KAKWIN_SHOW_NUMBERS | KAKWIN_SHOW_NAMES), 0);
    KakWin_PntHanTtl(5, u"多角点");
    KakWin_SelPntHan(5);
    for (int i = 0; i < 12; ++i)
        KakWin_EntPnt(i + 1, 100 + i, u"", -(i / 4) * 10.0, (i % 4) * 10.0);
    KakWin_Drw(0);
    KakWin_DrwFlg(1);
    pump();
    const auto whole = [] {
        InvalidateRect(KakWin_Wnd(), nullptr, FALSE);
        pump();
        return FigurePixels();
    };
    struct Step {
        const char* what;
        void (*change)();
    } steps[] = {
        {"restyled", [] { KakWin_ChgPntHid(6, 11); }},
        {"relabelled longer", [] { KakWin_ChgPntNoNam(6, 99999, u"長い名前の点ABC"); }},
        {"relabelled shorter", [] { KakWin_ChgPntNoNam(6, 7, u""); }},
        {"first of a titled kind (legend grows)", [] { KakWin_PntHanTtl(8, u"測設点"), KakWin_ChgPntHid(7, 8); }},
        {"last of a titled kind (legend shrinks)", [] { KakWin_ChgPntHid(7, 5); }},
    };
    for (const Step& step : steps) {
        step.change();
        pump();
        const std::vector<COLORREF> partly = FigurePixels();
        EXPECT_TRUE(partly == whole()) << step.what;
    }
    olza::testkit::save_screenshot("resultwin_partial_redraw");
    DestroyWindow(area);
}

} // namespace
