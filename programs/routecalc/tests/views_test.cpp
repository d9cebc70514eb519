// The progress screen, the search screen and the confirmation figure, each opened on its own
// over a stored route.

#include "programs/routecalc/calc_dialog.h"
#include "programs/routecalc/figure_dialog.h"
#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/search_dialog.h"
#include "programs/routecalc/tests/screen_fixture.h"

#include "outside/alignkit/tests/integrator.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/testkit/screen_layout.h"
#include "platform/user/window.h"

#include <cmath>
#include <numbers>

namespace olza::routecalc {
namespace {

using formkit::screen_test::cell;

// Opens the progress, search and figure screens on stored routes and checks what they show and
// what they return. DoModal does not return while a screen is open, so each test first hands
// next_screen the steps to run on it and checks the result afterwards. The figure tests read the
// window's pixels: FigurePixels works out the scale from the main points' markers, and a model
// point is then tested for the colour of an element or a marker. These two colours must therefore
// equal those the figure draws with.
constexpr COLORREF kElement = RGB(0, 128, 0);
constexpr COLORREF kMainPoint = RGB(160, 0, 160);

class Views : public ScreenTest {
protected:
    // The index must be the current count for the record to be appended, so the tests store their
    // points in order. A failed assertion here leaves just this helper, which is why callers wrap
    // it in ASSERT_NO_FATAL_FAILURE.
    void StoreMainPoint(int index, int no, double addDist, int kind = 0, double r1 = 0, double a = 0,
                        double r2 = 0) {
        MainPoint mp{};
        mp.pointNo = no;
        mp.addDist = addDist;
        mp.kind = static_cast<int16_t>(kind);
        mp.startRadius = r1;
        mp.paramA = a;
        mp.endRadius = r2;
        ASSERT_EQ(route.PutMainPoint(index, mp), 0);
    }
};

TEST_F(Views, ProgressNamesTheMethodAndReportsAFailureButStillEndsWithOne) {
    struct Case {
        int method;
        const char16_t* name;
    } cases[] = {{0, u"IP法設置(座標)"},
                 {records::kMethodIpXy, u"IP法設置(座標)"},
                 {records::kMethodIpAng, u"IP法設置(角度・距離)"},
                 {records::kMethodKata, u"片押法設置"},
                 {records::kMethodElem, u"要素法設置"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        NewRoute(c.method);
        // An element-method route has no input list, so it gets a main point in place of an input
        // record.
        if (c.method == records::kMethodElem) {
            ASSERT_NO_FATAL_FAILURE(StoreMainPoint(0, 1, 0));
        } else if (c.method != 0) {
            // One input record, so that there is something to calculate.
            IpRecord ip{};
            ip.ipNo = 3;
            ip.nextDistance = 10;
            ASSERT_EQ(route.PutIp(0, &ip), 0);
        }
        // The screen is given the number alone and loads the route itself, so the number is kept
        // before the state is freed.
        const int workRecord = route.WorkRecord();
        route.Free();
        RouteCalcDialog screen(101, u"再計算", workRecord);
        Box failure;
        next_screen([&](HWND s) {
            EXPECT_EQ(text_of(s), u"再計算");
            EXPECT_EQ(Text(s, IDC_CALC_ROUTE), u"R1");
            EXPECT_EQ(Text(s, IDC_CALC_METHOD), c.name);
            if (c.method == records::kMethodKata) {
                save_screenshot("routecalc_progress");
                testkit::expect_reads_whole(s);
            }
            // The failure box opens while the calculation runs, so its answer has to be waiting
            // before the clock is advanced.
            if (c.method >= 1 && c.method <= 3)
                answer_box(IDC_TMB_OK, &failure);
            testkit::advance(10);
            testkit::advance(10);
        });
        // The return value tells that the screen ran to its end, not that the calculation
        // succeeded; a caller has to ask CalcResult for that.
        EXPECT_EQ(screen.DoModal(), 1);
        if (c.method >= 1 && c.method <= 3) {
            // BP 1 is not in the coordinate list.
            EXPECT_EQ(failure.text, u"BP点座標が存在しません。");
            EXPECT_EQ(failure.caption, u"座標エラー");
        } else {
            EXPECT_EQ(screen.CalcResult(), 0);
        }
        // An answer that no box used would otherwise be given to a box of the next case.
        testkit::forget_pending_answers();
    }
    // "中止" before the calculation ran.
    NewRoute(records::kMethodIpXy);
    const int workRecord = route.WorkRecord();
    RouteCalcDialog screen(101, u"再計算", workRecord);
    // The clock is not advanced here, so the button is pressed before the calculation starts, and
    // the result is 2 in place of 1.
    next_screen([](HWND s) { tap(item(s, IDCANCEL)); });
    EXPECT_EQ(screen.DoModal(), 2);
}

TEST_F(Views, MessagesOfCalculationResultsByMethod) {
    struct Case {
        int method, result;
        const char16_t* text;
    } cases[] = {{1, kCalcNoBp, u"BP点座標が存在しません。"},
                 {1, kCalcNoIp, u"IP点座標が存在しません。"},
                 {1, kCalcNoEp, u"EP点座標が存在しません。"},
                 {2, kCalcNoIp, nullptr},
                 {3, kCalcNoEp, nullptr},
                 {2, kCalcNoBp, u"BP点座標が存在しません。"},
                 {4, kCalcNoBp, nullptr},
                 {1, 0, nullptr}};
    for (const Case& c : cases) {
        // A null text means that the result has no message for that method. Missing IP and EP
        // coordinates are reported for method 1, but methods 2 and 3 have no text for them in
        // these cases.
        const char16_t* text = CalcMessage(c.method, c.result);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr) << c.method << " " << c.result;
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::u16string(text), c.text) << c.method << " " << c.result;
        }
    }
    // Every failure of the three calculations has a message: none passes for a success.
    for (int method = 1; method <= 3; ++method)
        for (int result :
             {kCalcNoBp, kCalcNotRegistered, kCalcTooManyPoints, kCalcCurveRefused, kCalcNotStored})
            EXPECT_NE(CalcMessage(method, result), nullptr) << method << " " << result;
}

TEST_F(Views, SearchShowsStationsAndAddedDistances) {
    NewRoute(0, 20);
    AddPoint(7, 0, 0, u"KA1-1");
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(0, 7, 0));
    // Both main points refer to point 7, so the rows share number and name and differ in their
    // added distance: 245.5 is 12 pitches of 20 and 5.5 over.
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(1, 7, 245.5));
    EXPECT_EQ(StationText(route, 245.5), u"12+ 5.5000");
    // Flag 0 lists the distance as a station, flag 1 as the plain added distance.
    for (int flag : {0, 1}) {
        int index = 1;
        RouteSearchDialog screen(route, kSearchMainPoints, &index, flag);
        next_screen([&](HWND s) {
            HWND list = item(s, IDC_SEARCH_LIST);
            EXPECT_EQ(cell(list, 1, 0), u"  2");
            EXPECT_EQ(cell(list, 1, 1), u"7");
            EXPECT_EQ(cell(list, 1, 2), u"KA1-1");
            EXPECT_EQ(cell(list, 1, 3), flag == 0 ? u"12+ 5.5000" : u"245.5000");
            // Index 1 is the second record: the counter and the first column count from one, while
            // the index and the list's rows count from zero.
            EXPECT_EQ(Text(s, IDC_COUNTER), u"[2/2]");
            save_screenshot(flag == 0 ? "routecalc_search_stations" : "routecalc_search_added");
            tap(item(s, IDOK));
        });
        EXPECT_EQ(screen.DoModal(), 1);
        EXPECT_EQ(index, 1);
    }
    // Pitches below 10 and of 100 change the field's width.
    route.SaveHeader(0, 5);
    // The pitch is read from the route's header, so saving the header is enough to change the
    // text. 12.25 is 2 pitches of 5 and 2.25, with one digit before the point; at pitch 100 the
    // rest of 12.25 is padded to three.
    EXPECT_EQ(StationText(route, 12.25), u"2+2.2500");
    route.SaveHeader(0, 100);
    EXPECT_EQ(StationText(route, 1012.25), u"10+ 12.2500");
}

TEST_F(Views, SearchOfAFullInputListOffersNoNewRecord) {
    NewRoute(records::kMethodIpXy);
    for (int i = 0; i < 100; ++i) {
        IpRecord ip{};
        ip.ipNo = 100 + i;
        route.PutIp(i, &ip);
    }
    // One past the last record, the place of a new one; with the list full it matches no row, so
    // the counter reads 101 of 100 and nothing is selected.
    int index = 100;
    RouteSearchDialog screen(route, kSearchIpXy, &index, 1);
    next_screen([&](HWND s) {
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[101/100]");
        EXPECT_FALSE(Enabled(s, IDC_SEARCH_NEW));
        EXPECT_EQ(cell(item(s, IDC_SEARCH_LIST), 99, 1), u"199");
        // OK without a selection opens a box and leaves the screen running, so the test has to
        // close it with Escape.
        const Box box = TapForBox(s, IDOK);
        EXPECT_EQ(box.text, u"データを選択してください。");
        EXPECT_EQ(box.caption, u"選択エラー");
        EXPECT_TRUE(Open(s));
        testkit::press(VK_ESCAPE);
    });
    EXPECT_NE(screen.DoModal(), 1);
    EXPECT_EQ(index, 100) << "no choice leaves the index";
}

// The figure's pixels: the model-to-pixel map found from the main points' markers (the
// figure is fitted to them; no element leaves their extent here).
class FigurePixels {
public:
    // Takes the extent of the main points in the model, where X runs north and Y runs east. The
    // window must be painted before its pixels are read, hence the pump at the start.
    FigurePixels(double minX, double maxX, double minY, double maxY) {
        testkit::pump();
        m_window = KakWin_Wnd();
        RECT r{};
        GetClientRect(m_window, &r);
        // The extent starts inside out, so the first marker pixel found sets all four sides.
        int left = r.right, right = -1, top = r.bottom, bottom = -1;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) {
                if ((x < 14 && y < 14) || At(x, y) != kMainPoint) // the legend's sample
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        // Markers are 7 pixels square around their point.
        m_scale = (right - left - 6) / (maxY - minY);
        // The first and last markers reach 3 pixels beyond their points, 6 in all. With left 10,
        // right 216 and 200 m between minY and maxY, the scale is 1 and minY lies at pixel 13.
        // Pixel rows grow downwards while X grows north, so the vertical origin is taken from the
        // bottom marker.
        m_x0 = left + 3 - minY * m_scale;
        m_y0 = bottom - 3 + minX * m_scale;
        // Height and width must give the same scale; a stray pixel of the marker colour, or a main
        // point outside the expected extent, would show up here.
        EXPECT_NEAR(m_scale, (bottom - top - 6) / (maxX - minX), 0.02) << "one scale both ways";
    }
    COLORREF At(int x, int y) const {
        HDC dc = GetDC(m_window);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(m_window, dc);
        return c;
    }
    // Whether the colour is within a pixel of the model point.
    bool Near(double x, double y, COLORREF colour) const {
        // Model Y becomes the column and model X the row, counted upwards. The search one pixel
        // around allows for rounding, both here and in the drawn line.
        const int px = static_cast<int>(std::lround(m_x0 + y * m_scale));
        const int py = static_cast<int>(std::lround(m_y0 - x * m_scale));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(px + dx, py + dy) == colour)
                    return true;
        return false;
    }

private:
    HWND m_window = nullptr;
    double m_scale = 1, m_x0 = 0, m_y0 = 0;
};

// A point of the clothoid from (x0, y0) heading north with curvature k1 to k2 over length L, at
// s along it: the alignkit tests' own integration.
void ClothoidAt(double x0, double y0, double k1, double k2, double L, double s, double* x, double* y) {
    // Curvature changes linearly along the clothoid, so the part up to s ends with its share of
    // the change: from -0.01 to 0 over 100 m it is -0.005 at 50 m.
    const alignkit_test::State end =
        alignkit_test::integrate({x0, y0, 0}, k1, k1 + (k2 - k1) * s / L, s, 0.01);
    *x = end.x;
    *y = end.y;
}

TEST_F(Views, FigureDrawsAStraightAnArcAndAClothoidAndNothingAfterTheLastPoint) {
    NewRoute(0, 20);
    // East 100 m, a quarter circle turning left to north, a clothoid from radius 100 (left) to
    // straight, A 100 (100 m), then the closing point and one more point.
    double x4 = 0, y4 = 0, xm = 0, ym = 0;
    // Radius 100 to the left is curvature -1/100. The length follows from A squared over the
    // radius, 100 * 100 / 100 = 100 m.
    ClothoidAt(100, 200, -0.01, 0, 100, 100, &x4, &y4);
    ClothoidAt(100, 200, -0.01, 0, 100, 50, &xm, &ym);
    AddPoint(1, 0, 0, u"BP");
    AddPoint(2, 0, 100, u"BC");
    AddPoint(3, 100, 200, u"EC");
    AddPoint(4, x4, y4, u"KA");
    AddPoint(5, x4, 0, u"X");
    // The kind belongs to the element that starts at the point: 0 straight, 1 arc, 2 clothoid, 3
    // the closing point. A negative radius turns left and an end radius of 0 means straight. The
    // quarter circle is 157.08 m long, so the distances run 100, 257.08 and 357.08.
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(0, 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(1, 2, 100, 1, -100));
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(2, 3, 257.08, 2, -100, 100, 0));
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(3, 4, 357.08, 3));
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(4, 5, 500, 0));
    RouteFigureDialog screen(route);
    next_screen([&](HWND s) {
        EXPECT_EQ(text_of(s), u"確認図");
        const FigurePixels f(0, x4, 0, 200);
        EXPECT_TRUE(f.Near(0, 50, kElement)) << "the straight";
        // The arc's centre is at (100, 100), so its middle is at about (29.29, 170.71), some 29 m
        // from the chord's middle at (50, 150). An arc drawn as a straight line or bent the wrong
        // way would miss it.
        const double c = 100 - 100 * std::cos(std::numbers::pi / 4),
                     d = 100 + 100 * std::sin(std::numbers::pi / 4);
        EXPECT_TRUE(f.Near(c, d, kElement)) << "the arc's middle, left of its chord";
        EXPECT_FALSE(f.Near(50, 150, kElement)) << "the chord itself";
        EXPECT_TRUE(f.Near(xm, ym, kElement)) << "the clothoid's middle";
        // This place is halfway between points 4 and 5, where a straight would run if the figure
        // went on past the closing point. Point 5 itself is still registered, as the coordinate
        // lookup shows.
        EXPECT_FALSE(f.Near(x4, y4 / 2, kElement)) << "nothing after the closing point";
        double v1 = 0, v2 = 0;
        EXPECT_EQ(KakWin_GetPntCrd(5, &v1, &v2), 0);
        EXPECT_EQ(v1, x4);
        save_screenshot("routecalc_figure_kinds");
        testkit::press(VK_ESCAPE);
    });
    screen.DoModal();
    EXPECT_EQ(KakWin_Wnd(), nullptr) << "the figure goes with its screen";
}

TEST_F(Views, FigureLeavesOutAMainPointWithoutCoordinates) {
    NewRoute(0, 20);
    AddPoint(1, 0, 0);
    AddPoint(2, 100, 100);
    // Registered with a name but without coordinates, which AddPoint would have set.
    JZaAppendNoName(9, u"NOXY");
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(0, 1, 0, 0));
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(1, 9, 50, 0));
    ASSERT_NO_FATAL_FAILURE(StoreMainPoint(2, 2, 141, 0));
    RouteFigureDialog screen(route);
    next_screen([&](HWND) {
        const FigurePixels f(0, 100, 0, 100);
        double v1 = 0, v2 = 0;
        EXPECT_EQ(KakWin_GetPntCrd(9, &v1, &v2), -1);
        // (50, 50) is halfway between the two points that have coordinates. The elements 1 to 9
        // and 9 to 2 each lack an end, and the figure must not bridge the gap with a straight from
        // 1 to 2.
        EXPECT_FALSE(f.Near(50, 50, kElement)) << "no element ends or begins at a point without a place";
        EXPECT_TRUE(f.Near(0, 0, kMainPoint));
    });
    screen.DoModal();
}

TEST_F(Views, FigureOfARouteWithoutMainPointsIsEmpty) {
    NewRoute(records::kMethodIpXy);
    RouteFigureDialog screen(route);
    next_screen([&](HWND) {
        testkit::pump();
        double v1 = 0, v2 = 0;
        // The route has a start record naming BP 1, but the figure takes its points from the
        // main-point list, so point 1 is not in it and the window still opens.
        EXPECT_EQ(KakWin_GetPntCrd(1, &v1, &v2), -1);
        EXPECT_NE(KakWin_Wnd(), nullptr);
    });
    screen.DoModal();
}

} // namespace
} // namespace olza::routecalc
