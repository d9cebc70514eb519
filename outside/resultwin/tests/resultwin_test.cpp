// The figure window: entries, the fit to their extent and the kept view, the own zoom and pan
// buttons, and the pixels of the built-in kinds at the places the fit puts them.

#include "outside/alignkit/tests/integrator.h"
#include "outside/resultwin/figure_elements.h"
#include "outside/resultwin/figure_model.h"
#include "outside/resultwin/figure_window.h"
#include "outside/resultwin/resultwin.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/testkit/ui.h"
#include "platform/user/position.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace olza::resultwin {
namespace {

using testkit::find_control;
using testkit::pump;
using testkit::save_screenshot;
using testkit::tap;

constexpr int kArea = 1084;
constexpr COLORREF kStation = RGB(0, 0, 255);
constexpr COLORREF kBacksight = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(FigureModel, FitCentresTheExtentAndKeepsAMargin) {
    struct Case {
        double v1a, v2a, v1b, v2b;
        int width, height;
        double scale;
    } cases[] = {
        {0, 0, 100, 100, 200, 140, 108.0 / 100}, // the height limits
        {0, 0, 10, 100, 200, 140, 168.0 / 100},  // the width limits
        {5, 5, 5, 5, 200, 140, 108.0 / 10},      // one place: ten units around it
        {0, 0, 0, 50, 200, 140, 168.0 / 50},     // all on one row
    };
    for (const Case& c : cases) {
        FigureModel m;
        m.EnterPoint(1, 1, u"", c.v1a, c.v2a);
        m.EnterPoint(2, 2, u"", c.v1b, c.v2b);
        m.Fit(c.width, c.height);
        EXPECT_NEAR(m.Scale(), c.scale, 1e-9) << c.v1b << "," << c.v2b;
        // The middle of the extent is the middle of the area; north is up.
        const Pixel mid = m.ToPixel((c.v1a + c.v1b) / 2, (c.v2a + c.v2b) / 2);
        EXPECT_NEAR(mid.x, c.width / 2.0, 1e-9);
        EXPECT_NEAR(mid.y, c.height / 2.0, 1e-9);
        EXPECT_LE(m.ToPixel(c.v1b + 1, c.v2a).y, mid.y);
    }
}

TEST(FigureModel, FitKeepsTheTopItIsGivenFree) {
    FigureModel m;
    m.EnterPoint(1, 1, u"", 0, 0);
    m.EnterPoint(2, 2, u"", 100, 0); // north, at the top
    m.Fit(200, 140, 29);
    // 140 less the 29 at the top and 16 each side: 79 pixels for 100 units.
    EXPECT_NEAR(m.Scale(), 0.79, 1e-9);
    EXPECT_NEAR(m.ToPixel(100, 0).y, 29 + 16, 1e-9) << "the top point stays below the legend";
    EXPECT_NEAR(m.ToPixel(0, 0).y, 140 - 16, 1e-9);
}

// Labels run right of their points: the rightmost point keeps its label's pixels inside the
// area, not just the margin ("80" for 803 at the right column of a grid).
TEST(FigureModel, FitKeepsTheRightmostLabelInside) {
    FigureModel m;
    m.EnterPoint(1, 801, u"", 0, 0);
    m.EnterPoint(2, 803, u"", 0, 100); // east, at the right
    m.Fit(200, 140, 0, 40);
    EXPECT_NEAR(m.ToPixel(0, 100).x, 200 - 40, 1e-9);
    EXPECT_NEAR(m.ToPixel(0, 0).x, 16, 1e-9) << "the left margin stays";
    EXPECT_TRUE(m.AsFitted());
    m.Pan(1, 0);
    EXPECT_FALSE(m.AsFitted()) << "a moved view is the user's";
    // Room narrower than the margin leaves the margin.
    m.Fit(200, 140, 0, 8);
    EXPECT_NEAR(m.ToPixel(0, 100).x, 200 - 16, 1e-9);
}

TEST(FigureModel, SameIdReplacesAndRemovalTakesItsLines) {
    FigureModel m;
    m.SelectPointKind(10);
    m.EnterPoint(1, 1, u"A", 0, 0);
    m.SelectPointKind(5);
    m.EnterPoint(2, 2, u"B", 10, 0);
    m.EnterPoint(3, 3, u"C", 0, 10);
    m.SelectLineKind(101);
    EXPECT_TRUE(m.EnterLine(1, 2));
    EXPECT_TRUE(m.EnterLine(1, 3));
    EXPECT_FALSE(m.EnterLine(1, 9)) << "a line needs both ends";
    m.EnterPoint(2, 7, u"B2", 20, 0);
    ASSERT_EQ(m.Points().size(), 3u);
    EXPECT_EQ(m.Find(2)->v1, 20);
    EXPECT_EQ(m.Find(2)->kind, 5);
    EXPECT_TRUE(m.RemovePoint(2));
    EXPECT_FALSE(m.RemovePoint(2));
    ASSERT_EQ(m.Lines().size(), 1u);
    EXPECT_EQ(m.Lines()[0].b, 3);
    EXPECT_EQ(m.Lines()[0].kind, 101);
}

TEST(FigureModel, ZoomAndPanMoveTheView) {
    FigureModel m;
    m.EnterPoint(1, 1, u"", 0, 0);
    m.EnterPoint(2, 2, u"", 100, 100);
    m.Fit(200, 140);
    const Pixel before = m.ToPixel(0, 0);
    m.Zoom(2);
    const Pixel zoomed = m.ToPixel(0, 0);
    EXPECT_NEAR(zoomed.x - 100, 2 * (before.x - 100), 1e-9) << "about the centre";
    m.Pan(10, -5);
    EXPECT_NEAR(m.ToPixel(0, 0).x, zoomed.x + 10, 1e-9);
    EXPECT_NEAR(m.ToPixel(0, 0).y, zoomed.y - 5, 1e-9);
}

class FigureWindow : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"FigureTestScreen";
        RegisterClass(&wc);
        m_screen = CreateWindowEx(0, u"FigureTestScreen", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 200, nullptr,
                                  nullptr, nullptr, nullptr);
        CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 20, 30, 200, 140, m_screen,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kArea)), nullptr, nullptr);
        ASSERT_EQ(KakWin_Crt(), 0);
    }
    void TearDown() override {
        KakWin_Del();
        DestroyWindow(m_screen);
        ScreenTest::TearDown();
    }
    static COLORREF PixelAt(int x, int y) {
        pump();
        HDC dc = GetDC(KakWin_Wnd());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(KakWin_Wnd(), dc);
        return c;
    }
    static void EnterTwo() {
        KakWin_PntHanTtl(10, u"器械点");
        KakWin_PntHanTtl(11, u"後視点");
        KakWin_SelPntHan(10);
        KakWin_EntPnt(1, 1, u"S", 0, 0);
        KakWin_SelPntHan(11);
        KakWin_EntPnt(2, 2, u"B", 100, 100);
        KakWin_SelLinHan(103);
        KakWin_EntLin(1, 2);
    }
    HWND m_screen = nullptr;
};

TEST_F(FigureWindow, DrawsOverTheAreaFittedAndKeepsTheViewAfterAChange) {
    ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, 0), 0);
    HWND w = KakWin_Wnd();
    ASSERT_NE(w, nullptr);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 200);
    EnterTwo();
    EXPECT_EQ(PixelAt(61, 124), kWhite) << "nothing shows before the first draw";
    KakWin_Drw(0);
    // 200 × 140 less 16 each side and the legend's two rows (29 pixels) at the top; the extent
    // 100 × 100 takes 0.79 pixels a unit.
    EXPECT_EQ(PixelAt(61, 124), kStation);
    EXPECT_EQ(PixelAt(140, 45), kBacksight);
    double v1 = 0, v2 = 0;
    EXPECT_EQ(KakWin_GetPntCrd(2, &v1, &v2), 0);
    EXPECT_EQ(v1, 100);
    EXPECT_EQ(KakWin_GetPntCrd(3, &v1, &v2), -1);
    save_screenshot("resultwin_fitted");
    // A new point far away with a redraw that keeps the view: the station stays where it was.
    KakWin_SelPntHan(5);
    KakWin_EntPnt(3, 3, u"", -400, 0);
    KakWin_Drw(1);
    EXPECT_EQ(PixelAt(61, 124), kStation);
    KakWin_Drw(0);
    EXPECT_NE(PixelAt(61, 124), kStation) << "a full draw fits the new extent";
    // A removal with a kept view takes the point away.
    EXPECT_EQ(KakWin_DelEntPnt(3), 0);
    EXPECT_EQ(KakWin_DelEntPnt(3), -1);
    KakWin_Drw(0);
    EXPECT_EQ(PixelAt(61, 124), kStation);
    KakWin_Dsp(0);
    EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(FigureWindow, MarkedCompleteAnEntryShowsWithoutAnotherDraw) {
    ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, 0), 0);
    EnterTwo();
    KakWin_Drw(0);
    KakWin_DrwFlg(1);
    KakWin_SelPntHan(11);
    KakWin_EntPnt(4, 4, u"", 50, 50); // the middle of the area below the legend
    EXPECT_EQ(PixelAt(100, 85), kBacksight);
}

// A memo goes with its point: read back cut to the buffer, dropped when the point is entered
// again, removed or cleared.
TEST_F(FigureWindow, MemosStayWithTheirPoint) {
    WCHAR text[8] = {u'x', 0};
    EXPECT_EQ(KakWin_EntPntMem(1, u"12"), -1) << "not entered";
    EXPECT_EQ(KakWin_GetPntMem(1, text, 8), -1);
    EXPECT_EQ(std::u16string(text), u"x") << "untouched";
    EnterTwo();
    ASSERT_EQ(KakWin_EntPntMem(1, u"12"), 0);
    ASSERT_EQ(KakWin_EntPntMem(2, u"a memo longer than the buffer"), 0);
    ASSERT_EQ(KakWin_GetPntMem(1, text, 8), 0);
    EXPECT_EQ(std::u16string(text), u"12");
    ASSERT_EQ(KakWin_GetPntMem(2, text, 8), 0);
    EXPECT_EQ(std::u16string(text), u"a memo ");
    KakWin_EntPnt(1, 1, u"S", 0, 0);
    ASSERT_EQ(KakWin_GetPntMem(1, text, 8), 0);
    EXPECT_EQ(std::u16string(text), u"") << "a point entered again starts without one";
    KakWin_DrwClr();
    EXPECT_EQ(KakWin_GetPntMem(2, text, 8), -1);
}

TEST_F(FigureWindow, OwnButtonsZoomPanAndFitAgain) {
    ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, KAKWIN_OWN_BUTTONS), 0);
    EnterTwo();
    KakWin_Drw(0);
    // The strip takes 18 pixels: the area is 200 × 122, the legend 29 of it, 0.61 pixels a unit.
    EXPECT_EQ(PixelAt(70, 106), kStation);
    save_screenshot("resultwin_buttons");
    tap(find_control(KakWin_Wnd(), kZoomOut));
    EXPECT_EQ(PixelAt(80, 96), kStation) << "0.41 pixels a unit about the centre";
    EXPECT_NE(PixelAt(70, 106), kStation);
    tap(find_control(KakWin_Wnd(), kFitAll));
    EXPECT_EQ(PixelAt(70, 106), kStation);
    tap(find_control(KakWin_Wnd(), kPanRight));
    EXPECT_NE(PixelAt(70, 106), kStation);
    EXPECT_EQ(PixelAt(20, 106), kStation) << "the view went right, the figure left by a quarter";
}

TEST_F(FigureWindow, SetBtnDecidesTheStripOverTheStyleWord) {
    const struct {
        int setBtn, style;
        bool strip;
    } cases[] = {
        {-1, KAKWIN_OWN_BUTTONS, true}, {-1, 0, false}, {0, KAKWIN_OWN_BUTTONS, false}, {1, 0, true}};
    for (const auto& c : cases) {
        KakWin_Crt();
        if (c.setBtn >= 0)
            KakWin_SetBtn(c.setBtn);
        ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, c.style), 0);
        EnterTwo();
        KakWin_Drw(0);
        EXPECT_EQ(find_control(KakWin_Wnd(), kZoomIn) != nullptr, c.strip) << c.setBtn << " " << c.style;
        // Without the strip the drawing area reaches the bottom: the station lower down.
        EXPECT_EQ(PixelAt(70, 106) == kStation, c.strip) << c.setBtn << " " << c.style;
    }
}

// A point of the clothoid from the origin heading along +X with curvature k1 to k2 over length
// L, at s along it: the alignkit tests' own integration.
ModelPoint ClothoidAt(double k1, double k2, double L, double s) {
    const alignkit_test::State end = alignkit_test::integrate({0, 0, 0}, k1, k1 + (k2 - k1) * s / L, s, 0.01);
    return {end.x, end.y};
}

// The least distance from a point to a polyline.
double DistanceTo(const Polyline& line, ModelPoint p) {
    double best = 1e300;
    for (size_t i = 1; i < line.size(); ++i) {
        const ModelPoint a = line[i - 1], b = line[i];
        const double dx = b.v1 - a.v1, dy = b.v2 - a.v2;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.v1 - a.v1) * dx + (p.v2 - a.v2) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(a.v1 + t * dx - p.v1, a.v2 + t * dy - p.v2));
    }
    return best;
}

TEST(FigureElements, ArcsTurnByTheSignOfTheirRadiusAndStayOnTheirCircle) {
    // A quarter circle from (0, 0) to (100, 100): turning right its centre is (0, 100), turning
    // left (100, 0).
    struct Case {
        double r, c1, c2;
    } cases[] = {{100, 0, 100}, {-100, 100, 0}};
    for (const Case& c : cases) {
        const Polyline arc = ArcPolyline(0, 0, 100, 100, c.r);
        ASSERT_GT(arc.size(), 10u);
        EXPECT_EQ(arc.front().v1, 0);
        EXPECT_EQ(arc.back().v2, 100);
        for (const ModelPoint& p : arc)
            EXPECT_NEAR(std::hypot(p.v1 - c.c1, p.v2 - c.c2), 100, 1e-9) << c.r;
    }
    // A chord longer than the diameter, or no radius: the segment.
    EXPECT_EQ(ArcPolyline(0, 0, 300, 0, 100).size(), 2u);
    EXPECT_EQ(ArcPolyline(0, 0, 30, 0, 0).size(), 2u);
}

TEST(FigureElements, ClothoidsFollowTheSeries) {
    // From radius 100 turning left to straight, A 100: 100 m turning 0.5 rad; and the same
    // turning right from straight to radius 200, A 150 (112.5 m).
    struct Case {
        double r1, A, r2, k1, k2, L;
    } cases[] = {{-100, 100, 0, -0.01, 0, 100}, {0, 150, 200, 0, 0.005, 112.5}};
    for (const Case& c : cases) {
        const ModelPoint end = ClothoidAt(c.k1, c.k2, c.L, c.L);
        const Polyline clo = ClothoidPolyline(0, 0, end.v1, end.v2, c.r1, c.A, c.r2);
        ASSERT_GT(clo.size(), 10u) << c.r1;
        for (double s : {c.L / 4, c.L / 2, 3 * c.L / 4})
            // Within the pieces' own sagitta (a straight would be metres off).
            EXPECT_LT(DistanceTo(clo, ClothoidAt(c.k1, c.k2, c.L, s)), 0.05) << c.r1 << " at " << s;
    }
    // Turned and moved: the same shape from (10, 20) heading +Y.
    const ModelPoint end = ClothoidAt(-0.01, 0, 100, 100), mid = ClothoidAt(-0.01, 0, 100, 50);
    const Polyline turned = ClothoidPolyline(10, 20, 10 - end.v2, 20 + end.v1, -100, 100, 0);
    EXPECT_LT(DistanceTo(turned, {10 - mid.v2, 20 + mid.v1}), 0.05);
    // No length: the segment.
    EXPECT_EQ(ClothoidPolyline(0, 0, 10, 0, 100, 50, 100).size(), 2u);
    EXPECT_EQ(ClothoidPolyline(0, 0, 10, 0, 100, 0, 200).size(), 2u);
}

TEST(FigureElements, ValuesOfADamagedRecordGiveAShortFiniteLine) {
    // Found by the fuzzer: a turn too large to count in pieces.
    const double huge = 1e308, tiny = 1e-300;
    const struct {
        double r1, A, r2;
    } clothoids[] = {
        {tiny, 100, 0}, {0, huge, 100}, {huge, 1e-3, -tiny}, {100, std::nan(""), 0}, {-100, 100, HUGE_VAL}};
    for (const auto& c : clothoids) {
        const Polyline line = ClothoidPolyline(0, 0, 100, 50, c.r1, c.A, c.r2);
        ASSERT_GE(line.size(), 2u);
        EXPECT_LE(line.size(), 65u);
        EXPECT_EQ(line.front().v1, 0);
        EXPECT_EQ(line.back().v2, 50);
        for (const ModelPoint& p : line)
            EXPECT_TRUE(std::isfinite(p.v1) && std::isfinite(p.v2)) << c.r1 << " " << c.A << " " << c.r2;
    }
    for (double r : {tiny, -tiny, huge, std::nan(""), 50.0000001}) {
        const Polyline line = ArcPolyline(0, 0, 100, 0, r);
        EXPECT_LE(line.size(), 65u);
        for (const ModelPoint& p : line)
            EXPECT_TRUE(std::isfinite(p.v1) && std::isfinite(p.v2)) << r;
    }
}

TEST_F(FigureWindow, FigureElementsDrawAsLinesAndClearingRemovesEverything) {
    ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, 0), 0);
    EnterTwo();
    KakWin_FigMdlArc(0, 0, 100, 100, 100); // outside a figure: ignored
    KakWin_FigStt(1, 101);
    KakWin_FigMdlArc(0, 0, 100, 100, 100);
    KakWin_FigEnd();
    KakWin_Drw(0);
    // The arc's middle (70.71, 29.29) in the fitted area (see above): below the legend's 29
    // pixels, 0.79 pixels a unit about (100, 84.5).
    const int x = static_cast<int>(std::lround(100 + (29.289 - 50) * 0.79));
    const int y = static_cast<int>(std::lround(84.5 - (70.711 - 50) * 0.79));
    bool green = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            green = green || PixelAt(x + dx, y + dy) == RGB(0, 128, 0);
    EXPECT_TRUE(green);
    save_screenshot("resultwin_arc");
    KakWin_DrwClr();
    KakWin_Drw(0);
    EXPECT_EQ(PixelAt(46, 124), kWhite);
    EXPECT_NE(PixelAt(x, y), RGB(0, 128, 0));
    double v1 = 0, v2 = 0;
    EXPECT_EQ(KakWin_GetPntCrd(1, &v1, &v2), -1);
    // Clearing also drops an element being collected: its pieces and its end add nothing.
    KakWin_FigStt(3, 101);
    KakWin_DrwClr();
    KakWin_FigMdlArc(0, 0, 100, 100, 100);
    KakWin_FigEnd();
    EnterTwo();
    KakWin_Drw(0);
    EXPECT_NE(PixelAt(x, y), RGB(0, 128, 0));
}

// Two elements fitted without points: a circle of radius 10 about the origin (kind 101, green)
// and a segment along v1 = -5 (a kind without a style: grey). The extent is 20 across, so the
// 200 × 140 area shows 5.4 pixels a unit about its middle (100, 70).
TEST_F(FigureWindow, FigureElementsAreDrawnFittedAndReplacedByNumber) {
    constexpr COLORREF kGreen = RGB(0, 128, 0), kGrey = RGB(128, 128, 128);
    ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, 0), 0);
    KakWin_FigStt(1, 101);
    KakWin_FigMdlCir(0, 0, 10);
    KakWin_FigEnd();
    KakWin_FigStt(2, 7);
    KakWin_FigMdlLin(-5, -10, -5, 10);
    KakWin_FigEnd();
    KakWin_FigMdlCir(0, 0, 3); // outside FigStt and FigEnd: nothing
    KakWin_Drw(0);
    EXPECT_EQ(PixelAt(100, 16), kGreen) << "the circle's top";
    EXPECT_EQ(PixelAt(154, 70), kGreen) << "its right";
    EXPECT_EQ(PixelAt(100, 70), kWhite) << "a circle is not filled";
    EXPECT_EQ(PixelAt(84, 70), kWhite) << "the stray circle of radius 3";
    EXPECT_EQ(PixelAt(100, 97), kGrey) << "the segment";
    save_screenshot("resultwin_elements");
    // Element 1 again, with radius 5: it replaces the first in the kept view.
    KakWin_FigStt(1, 101);
    KakWin_FigMdlCir(0, 0, 5);
    KakWin_FigEnd();
    KakWin_Drw(1);
    EXPECT_EQ(PixelAt(100, 16), kWhite);
    EXPECT_EQ(PixelAt(100, 43), kGreen);
    EXPECT_EQ(PixelAt(60, 97), kGrey) << "element 2 stays";
}

// A point kind restyled (a red circle 12 pixels across) is drawn so in every figure of the
// process until its old attributes are given back.
TEST_F(FigureWindow, ARestyledKindDrawsItsShapeColourAndSizeUntilRestored) {
    constexpr COLORREF kRed = RGB(255, 0, 0);
    int32_t before[6] = {};
    ASSERT_EQ(KakWin_GetPntHan(3, before), 0);
    EXPECT_EQ(before[2], static_cast<int32_t>(RGB(0, 0, 0))) << "the built-in black dot";
    const int32_t mark[6] = {8, before[1], 0x0000FF, 12, 0, 1};
    ASSERT_EQ(KakWin_ChgPntHan(3, mark), 0);
    int32_t read[6] = {};
    ASSERT_EQ(KakWin_GetPntHan(3, read), 0);
    EXPECT_TRUE(std::equal(read, read + 6, mark));
    EXPECT_EQ(KakWin_GetPntHan(3, nullptr), -1);

    auto draw = [this] {
        KakWin_Del();
        KakWin_Crt();
        EXPECT_EQ(KakWin_Lnk(m_screen, kArea, 0, 0), 0);
        KakWin_SelPntHan(3);
        KakWin_EntPnt(1, 1, u"", 0, 0);
        KakWin_EntPnt(2, 2, u"", 100, 100);
        KakWin_Drw(0);
    };
    // (0, 0) lands at (46, 124); 4 pixels right of it is inside a circle of radius 6.
    draw();
    EXPECT_EQ(PixelAt(46, 124), kRed);
    EXPECT_EQ(PixelAt(50, 124), kRed);
    save_screenshot("resultwin_restyled_kind");
    ASSERT_EQ(KakWin_ChgPntHan(3, before), 0);
    draw();
    EXPECT_EQ(PixelAt(46, 124), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(50, 124), kWhite) << "the dot again";
}

TEST_F(FigureWindow, TheScaleBarShowsOnlyWhenAskedFor) {
    ASSERT_EQ(KakWin_Lnk(m_screen, kArea, 0, 0), 0);
    EnterTwo();
    KakWin_Drw(0);
    EXPECT_EQ(PixelAt(8, 133), kWhite) << "none as created";
    KakWin_SclBarDsp(1);
    KakWin_Drw(1);
    EXPECT_EQ(PixelAt(8, 133), RGB(0, 0, 0));
    KakWin_SclBarDsp(0);
    KakWin_Drw(1);
    EXPECT_EQ(PixelAt(8, 133), kWhite);
}

} // namespace
} // namespace olza::resultwin

namespace {

// A profile's scale factors stay as set, through a clear and a draw, until read back; without
// a figure there is nothing to read.
TEST(FigureScales, KeptUntilReadBack) {
    double v = 0, h = 0;
    KakWin_Del();
    EXPECT_EQ(KakWin_GetTatYok(&v, &h), -1);
    ASSERT_EQ(KakWin_Crt(), 0);
    ASSERT_EQ(KakWin_GetTatYok(&v, &h), 0);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(h, 1.0);
    KakWin_SetTatYok(5.0, 2.0);
    KakWin_DrwClr();
    KakWin_Drw(0);
    ASSERT_EQ(KakWin_GetTatYok(&v, &h), 0);
    EXPECT_EQ(v, 5.0);
    EXPECT_EQ(h, 2.0);
    EXPECT_EQ(KakWin_GetTatYok(nullptr, &h), -1);
    KakWin_Del();
}

} // namespace
