// Lines and shapes at named pixels: the device's edge rules, pens, brushes and mix modes.

#include "dib_canvas.h"

#include "platform/gdi/gdi_settings.h"

#include <cstdlib>

using namespace olza::test;
using olza::GdiObject;

namespace {

// Draws lines, filled shapes, frames and edges on small canvases and checks single pixels and
// total counts, so that both misplaced and surplus pixels are noticed. The arithmetic rests on two
// rules: boxes exclude their right and bottom edges, and an open line excludes its end point. The
// mix mode, focus and invert tests use another method: they draw twice and expect the starting
// snapshot back. Stock pens and brushes are selected again before the test's own objects go out of
// scope, because a selected object must not be deleted.
TEST(Rectangle, PenOutlineOnTheBoxAndBrushInside) {
    DibCanvas c;
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    SelectObject(c.dc(), red.get());
    ASSERT_TRUE(Rectangle(c.dc(), 5, 5, 15, 12));
    // The box spans columns 5 to 14 and rows 5 to 11. The one-pixel border takes the outermost
    // ring, which leaves columns 6 to 13 and rows 6 to 10 for the brush.
    expect_pixels(c, {{"top-left corner", 5, 5, kBlack},
                      {"top edge", 10, 5, kBlack},
                      {"last column", 14, 8, kBlack},
                      {"last row", 10, 11, kBlack},
                      {"bottom-right corner", 14, 11, kBlack},
                      {"inside, first", 6, 6, kRed},
                      {"inside, last", 13, 10, kRed},
                      {"right edge excluded", 15, 8, kWhite},
                      {"bottom edge excluded", 10, 12, kWhite},
                      {"outside left", 4, 8, kWhite}});
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

// Removing the pen does not let the fill grow to the edge of the box: it loses one column on the
// right and one row at the bottom.
TEST(Rectangle, NullPenFillsOnePixelShortOfTheBox) {
    DibCanvas c;
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    SelectObject(c.dc(), red.get());
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Rectangle(c.dc(), 5, 5, 15, 12);
    expect_pixels(c, {{"top-left", 5, 5, kRed},
                      {"last filled column", 13, 10, kRed},
                      {"right - 1 not filled", 14, 10, kWhite},
                      {"bottom - 1 not filled", 13, 11, kWhite}});
    // Columns 5 to 13 and rows 5 to 10 make 9 * 6 = 54 pixels.
    EXPECT_EQ(c.count(kRed), 9 * 6);
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Rectangle, NullBrushLeavesTheInside) {
    DibCanvas c(40, 30, kGreen);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 5, 5, 15, 12);
    expect_pixels(c, {{"border", 5, 5, kBlack}, {"inside untouched", 10, 8, kGreen}});
    // Two rows of 10, plus two sides of 5 because the corners already belong to the rows: 30
    // pixels.
    EXPECT_EQ(c.count(kBlack), 2 * 10 + 2 * 5);
}

TEST(FillRect, CoversLeftTopAndExcludesRightBottom) {
    DibCanvas c;
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    RECT r{5, 5, 15, 12};
    EXPECT_TRUE(FillRect(c.dc(), &r, red));
    expect_pixels(c, {{"first", 5, 5, kRed},
                      {"last", 14, 11, kRed},
                      {"right", 15, 11, kWhite},
                      {"bottom", 14, 12, kWhite}});
    // The whole box is filled, 10 * 7 = 70 pixels, where Rectangle with a null pen fills 54 for
    // the same coordinates.
    EXPECT_EQ(c.count(kRed), 70);
}

TEST(FillRect, SystemColourBrushValue) {
    DibCanvas c;
    // Only index 5 yields the test colour, so decoding the brush value one off would paint black.
    olza::set_sys_color_source([](int index) -> COLORREF { return index == 5 ? RGB(1, 2, 3) : 0; });
    RECT r{0, 0, 2, 2};
    // FillRect accepts a system colour index plus one in place of a brush handle; the added one
    // keeps index 0 distinct from a null handle.
    FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1))); // COLOR_WINDOW + 1
    // The colour source is set without naming a DC, so it is taken out again before other tests
    // draw. The pixel checked below has already been painted.
    olza::set_sys_color_source(nullptr);
    EXPECT_EQ(c.at(1, 1), RGB(1, 2, 3));
}

TEST(LineTo, CoversTheStartAndNotTheEnd) {
    struct Case {
        POINT to;
    };
    // From (10, 10) these go right, left, down, up, along both ways of one diagonal, and along one
    // shallow and one steep slope.
    const Case cases[] = {{{30, 10}}, {{2, 10}}, {{10, 25}}, {{10, 1}},
                          {{25, 25}}, {{0, 0}},  {{30, 14}}, {{3, 27}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "to " << k.to.x << "," << k.to.y);
        DibCanvas c;
        MoveToEx(c.dc(), 10, 10, nullptr);
        ASSERT_TRUE(LineTo(c.dc(), k.to.x, k.to.y));
        EXPECT_EQ(c.at(10, 10), kBlack) << "start";
        EXPECT_EQ(c.at(k.to.x, k.to.y), kWhite) << "end";
        // A line paints one pixel per step along its longer axis and omits the end: to (30, 14)
        // that is max(20, 4) = 20 pixels, to (3, 27) it is max(7, 17) = 17.
        const int steps = std::max(std::abs(k.to.x - 10), std::abs(k.to.y - 10));
        EXPECT_EQ(c.count(kBlack), steps);
        // The current position moves to the end point although that pixel is not painted, so a
        // following LineTo starts there and paints it.
        POINT pos{};
        GetCurrentPositionEx(c.dc(), &pos);
        EXPECT_EQ(pos.x, k.to.x);
        EXPECT_EQ(pos.y, k.to.y);
    }
}

// The slope of 13 rows over 30 columns forces rounding on the way, and the rounding must not
// depend on the direction of drawing.
TEST(LineTo, SameLineBothWaysSharesItsPixels) {
    DibCanvas a, b;
    MoveToEx(a.dc(), 3, 4, nullptr);
    LineTo(a.dc(), 33, 17);
    MoveToEx(b.dc(), 33, 17, nullptr);
    LineTo(b.dc(), 3, 4);
    // Apart from the two end points, the pixels are the same.
    a.set(3, 4, kWhite);
    // Each line paints its own start and omits its end, so clearing both starts leaves only the
    // pixels in between to compare.
    b.set(33, 17, kWhite);
    EXPECT_EQ(a.snapshot(), b.snapshot());
}

TEST(Polyline, SharedVerticesOnceAndLastPointExcluded) {
    DibCanvas c;
    const POINT pts[] = {{5, 5}, {20, 5}, {20, 15}, {8, 15}};
    ASSERT_TRUE(Polyline(c.dc(), pts, 4));
    expect_pixels(c, {{"first", 5, 5, kBlack},
                      {"corner", 20, 5, kBlack},
                      {"corner", 20, 15, kBlack},
                      {"last", 8, 15, kWhite}});
    // Each segment counts its start and not its end, so the lengths simply add up to 37 and no
    // corner is counted twice.
    EXPECT_EQ(c.count(kBlack), 15 + 10 + 12);
}

TEST(Pen, WidthSetsTheStrokeThickness) {
    for (int width : {0, 1, 2, 3}) {
        SCOPED_TRACE(width);
        DibCanvas c;
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, kBlue));
        SelectObject(c.dc(), pen.get());
        MoveToEx(c.dc(), 5, 15, nullptr);
        LineTo(c.dc(), 30, 15);
        // Column 17 is well inside the line from 5 to 30, so the shape of the ends cannot affect
        // the measured thickness.
        int column = 0;
        for (int y = 0; y < c.height(); ++y)
            column += c.at(17, y) == kBlue;
        // Width 0 means a pen one pixel wide, hence the lower limit of 1.
        EXPECT_EQ(column, std::max(width, 1));
        EXPECT_EQ(c.at(17, 15), kBlue);
        SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    }
}

TEST(Pen, NullPenDrawsNothing) {
    DibCanvas c;
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 39, 29);
    // The brush has to be null as well, or Rectangle would still fill its inside.
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 2, 2, 20, 20);
    EXPECT_EQ(c.count_not(kWhite), 0);
}

TEST(Pen, DashesAndDotsWithOpaqueAndTransparentGaps) {
    struct Case {
        int style;
        int mode;
        int on;  // first dash length
        int off; // first gap length
    };
    // PS_DASH repeats every 24 pixels: 0 to 17 are dash, 18 to 23 are gap and the next dash starts
    // at 24. PS_DOT repeats every 6.
    const Case cases[] = {{PS_DASH, OPAQUE, 18, 6}, {PS_DASH, TRANSPARENT, 18, 6}, {PS_DOT, OPAQUE, 3, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "style " << k.style << " mode " << k.mode);
        DibCanvas c;
        GdiObject<HPEN> pen(CreatePen(k.style, 1, kBlack));
        SelectObject(c.dc(), pen.get());
        SetBkColor(c.dc(), kGreen);
        // In OPAQUE mode the gaps are painted in the background colour; in TRANSPARENT mode the
        // white canvas shows through. Green keeps the two cases apart.
        SetBkMode(c.dc(), k.mode);
        MoveToEx(c.dc(), 0, 5, nullptr);
        LineTo(c.dc(), 40, 5);
        const COLORREF gap = k.mode == OPAQUE ? kGreen : kWhite;
        expect_pixels(c, {{"dash start", 0, 5, kBlack},
                          {"dash end", k.on - 1, 5, kBlack},
                          {"gap start", k.on, 5, gap},
                          {"gap end", k.on + k.off - 1, 5, gap},
                          {"next dash", k.on + k.off, 5, kBlack}});
        SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    }
}

TEST(Ellipse, StaysInsideTheBox) {
    struct Case {
        const char* name;
        bool null_pen;
        int last_column; // rightmost column with ink
    };
    // The box runs from 5 to 25, so column 24 is the last one with a pen; without a pen the shape
    // ends one column earlier, as Rectangle does.
    const Case cases[] = {{"with pen", false, 24}, {"null pen", true, 23}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DibCanvas c;
        GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
        SelectObject(c.dc(), red.get());
        if (k.null_pen)
            SelectObject(c.dc(), GetStockObject(NULL_PEN));
        Ellipse(c.dc(), 5, 5, 25, 19);
        // The starting extremes lie outside the canvas, so an ellipse that painted nothing would
        // fail the checks below.
        int min_x = 99, max_x = -1, min_y = 99, max_y = -1;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.at(x, y) != kWhite) {
                    min_x = std::min(min_x, x);
                    max_x = std::max(max_x, x);
                    min_y = std::min(min_y, y);
                    max_y = std::max(max_y, y);
                }
        EXPECT_EQ(min_x, 5);
        EXPECT_EQ(min_y, 5);
        EXPECT_EQ(max_x, k.last_column);
        // The box is 20 wide and 14 high from the same corner, so the last row is 6 less than the
        // last column: 18 with the pen and 17 without.
        EXPECT_EQ(max_y, k.last_column - 6);
        EXPECT_EQ(c.at(15, 12), kRed) << "centre";
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
        SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    }
}

TEST(Ellipse, DashedOutlineWithBackgroundGaps) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        DibCanvas c;
        GdiObject<HPEN> dash(CreatePen(PS_DASH, 1, kRed));
        SelectObject(c.dc(), dash.get());
        SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
        SetBkColor(c.dc(), kGreen);
        SetBkMode(c.dc(), mode);
        Ellipse(c.dc(), 2, 2, 38, 28);
        // The limits are loose lower bounds: they show that dashes and gaps both appear without
        // fixing where along the curve they fall.
        EXPECT_GT(c.count(kRed), 40);
        if (mode == OPAQUE) {
            EXPECT_GT(c.count(kGreen), 10);
        } else {
            EXPECT_EQ(c.count(kGreen), 0);
        }
        // The three colours must account for the 1200 pixels, which rules out blended or stray
        // colours.
        EXPECT_EQ(c.count(kRed) + c.count(kGreen) + c.count(kWhite), 40 * 30);
        SelectObject(c.dc(), GetStockObject(BLACK_PEN));
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    }
}

TEST(Polygon, FillModes) {
    // An outer and an inner square traced the same way round: a hole when alternating, filled
    // when winding.
    const POINT pts[] = {{2, 2},   {28, 2},  {28, 28}, {2, 28},  {2, 2},
                         {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    for (int mode : {ALTERNATE, WINDING}) {
        SCOPED_TRACE(mode);
        DibCanvas c;
        GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
        SelectObject(c.dc(), red.get());
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        // The call returns the previous mode, so this also checks that a new DC starts with
        // ALTERNATE.
        EXPECT_EQ(SetPolyFillMode(c.dc(), mode), ALTERNATE);
        // The list joins (2, 2) to (10, 10) and closing the figure runs back along the same line,
        // so the join cancels out. A ray from (15, 15) crosses two edges, which is even and gives
        // a hole, while the winding number there is 2, not zero, and is filled.
        Polygon(c.dc(), pts, 10);
        expect_pixels(c, {{"ring", 5, 15, kRed},
                          {"inner", 15, 15, mode == WINDING ? kRed : kWhite},
                          {"right edge excluded", 28, 15, kWhite}});
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
        SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    }
}

TEST(Polygon, OutlineIncludesEveryVertex) {
    DibCanvas c;
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    const POINT pts[] = {{5, 5}, {25, 5}, {15, 20}};
    // Polygon closes the figure itself. The closing side starts at the last vertex and paints it,
    // whereas Polyline leaves its last point out.
    Polygon(c.dc(), pts, 3);
    expect_pixels(c, {{"vertex 1", 5, 5, kBlack}, {"vertex 2", 25, 5, kBlack}, {"vertex 3", 15, 20, kBlack}});
}

TEST(MixMode, DrawingTwiceRestoresEveryPixel) {
    struct Shape {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and must take or create what
        // they need from the DC.
        void (*draw)(HDC);
    };
    const Shape shapes[] = {
        {"lines",
         [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 38, 27);
             LineTo(dc, 3, 20);
             // The last leg returns to the start. As each leg omits its end, the joints are
             // painted once per pass.
             LineTo(dc, 1, 1);
         }},
        {"rubber rectangle",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 4, 3, 33, 25);
             SelectObject(dc, old);
         }},
        {"filled shapes",
         [](HDC dc) {
             Ellipse(dc, 2, 2, 30, 20);
             const POINT pts[] = {{5, 25}, {35, 2}, {38, 28}};
             Polygon(dc, pts, 3);
             RoundRect(dc, 10, 8, 36, 28, 8, 6);
         }},
        {"arcs",
         [](HDC dc) {
             Arc(dc, 2, 2, 38, 28, 38, 15, 2, 2);
             Pie(dc, 4, 4, 30, 26, 30, 15, 17, 0);
             Chord(dc, 8, 2, 36, 22, 8, 22, 36, 10);
         }},
        {"wide dashed pens",
         [](HDC dc) {
             GdiObject<HPEN> dash(CreatePen(PS_DASH, 1, RGB(10, 200, 30)));
             GdiObject<HPEN> wide(CreatePen(PS_SOLID, 3, RGB(200, 20, 90)));
             // The first SelectObject returns the test's pen, which is kept; the later one returns
             // only dash. Putting it back matters because dash and wide end with this lambda and
             // the second pass must begin with the same pen.
             HGDIOBJ old = SelectObject(dc, dash.get());
             MoveToEx(dc, 0, 29, nullptr);
             LineTo(dc, 39, 0);
             SelectObject(dc, wide.get());
             // Continues from (39, 0), where the dashed line ended, so the wide stroke overlaps it
             // and mixes two colours at that corner.
             LineTo(dc, 20, 28);
             SelectObject(dc, old);
         }},
    };
    // Applying any of these modes twice with the same pen gives the destination back. For
    // R2_NOTXORPEN, pen 0xCC turns 0xAA into 0x99 and then 0x99 into 0xAA. Pixels hit several
    // times in one pass also return, as long as both passes hit them equally often.
    for (int mode : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(testing::Message() << s.name << ", mode " << mode);
            DibCanvas c;
            c.fill_pattern();
            // Taken after the background is drawn and before any shape, because both comparisons
            // below are made against it.
            const auto before = c.snapshot();
            GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0x5A, 0xC3, 0x0F)));
            GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(0x33, 0x66, 0x99)));
            SelectObject(c.dc(), pen.get());
            SelectObject(c.dc(), brush.get());
            // In OPAQUE mode the gaps of the dashed pen are mixed into the canvas too, so they
            // also have to cancel out.
            SetBkMode(c.dc(), OPAQUE);
            SetBkColor(c.dc(), RGB(0x0F, 0xF0, 0x3C));
            EXPECT_EQ(SetROP2(c.dc(), mode), R2_COPYPEN);
            s.draw(c.dc());
            // Without this check a shape that drew nothing would pass the restore test below.
            EXPECT_NE(c.snapshot(), before) << "first pass changed nothing";
            s.draw(c.dc());
            EXPECT_EQ(c.snapshot(), before);
            SetROP2(c.dc(), R2_COPYPEN);
            SelectObject(c.dc(), GetStockObject(BLACK_PEN));
            SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
        }
    }
}

TEST(FocusRect, DottedAndGoneAfterTheSecondCall) {
    DibCanvas c;
    c.fill_pattern();
    const auto before = c.snapshot();
    // Read before drawing, since the expected values are derived from the original colours.
    const COLORREF corner = c.at(4, 4), next = c.at(5, 4), inside = c.at(10, 10);
    RECT r{4, 4, 30, 20};
    ASSERT_TRUE(DrawFocusRect(c.dc(), &r));
    // The mask clears the top byte that ~ sets, because a COLORREF keeps its colour in the lower
    // 24 bits.
    EXPECT_EQ(c.at(4, 4), ~corner & 0xFFFFFFu) << "even pixel inverted";
    EXPECT_EQ(c.at(5, 4), next) << "odd pixel kept";
    EXPECT_EQ(c.at(10, 10), inside);
    // The snapshot holds rows of 40, so (29, 19) is at index 789. The dots follow x + y: 29 + 19 =
    // 48 is even, so this pixel is inverted although its column is odd.
    EXPECT_EQ(c.at(29, 19), ~before[19 * 40 + 29] & 0xFFFFFFu) << "bottom-right corner";
    EXPECT_EQ(c.at(30, 20), before[20 * 40 + 30]);
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.snapshot(), before);
}

TEST(InvertRect, InvertsAndRestores) {
    DibCanvas c;
    c.fill_pattern();
    const auto before = c.snapshot();
    RECT r{3, 3, 9, 9};
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.at(3, 3), ~before[3 * 40 + 3] & 0xFFFFFFu);
    // Right and bottom are excluded, so (9, 9) lies just outside and must keep its colour.
    EXPECT_EQ(c.at(9, 9), before[9 * 40 + 9]);
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.snapshot(), before);
}

TEST(FrameRect, OnePixelBorderInside) {
    DibCanvas c;
    GdiObject<HBRUSH> blue(CreateSolidBrush(kBlue));
    RECT r{5, 5, 15, 12};
    FrameRect(c.dc(), &r, blue);
    expect_pixels(c, {{"corner", 5, 5, kBlue},
                      {"far corner", 14, 11, kBlue},
                      {"inside", 6, 6, kWhite},
                      {"outside", 15, 12, kWhite}});
    // The frame takes the outermost ring inside the rectangle: two rows of 10 and two sides of 5.
    EXPECT_EQ(c.count(kBlue), 2 * 10 + 2 * 5);
}

TEST(Pixel, SetAndGet) {
    DibCanvas c;
    EXPECT_EQ(SetPixel(c.dc(), 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(c.at(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(c.dc(), 3, 4), RGB(1, 2, 3));
    // The canvas is 40 x 30, so column 40, column -1 and row 30 are the first positions beyond
    // three of its sides.
    EXPECT_EQ(GetPixel(c.dc(), 40, 4), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc(), 0, 30, kRed), CLR_INVALID);
}

TEST(DrawEdge, RaisedAndSunkenInTheSystemColours) {
    const COLORREF light = RGB(192, 192, 192), shadow = RGB(128, 128, 128);
    DibCanvas c(40, 30, kGreen);
    RECT r{2, 2, 12, 10};
    // The edge is two rings deep and BF_ADJUST moves the rectangle inside them: 2 to 12 becomes 4
    // to 10, and 2 to 10 becomes 4 to 8. The outer top-right corner belongs to the dark right
    // side.
    ASSERT_TRUE(DrawEdge(c.dc(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
    expect_pixels(c, {{"outer top-left", 2, 2, light},
                      {"outer bottom-right", 11, 9, kBlack},
                      {"outer top-right corner", 11, 2, kBlack},
                      {"inner top-left", 3, 3, kWhite},
                      {"inner bottom-right", 10, 8, shadow},
                      {"inside untouched", 5, 5, kGreen}});
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 8);

    RECT s{20, 2, 30, 10};
    // Sunken edges put the dark colours at the top and left. BF_MIDDLE also fills the inside,
    // which the raised edge above left green.
    DrawEdge(c.dc(), &s, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    expect_pixels(c, {{"sunken outer top-left", 20, 2, shadow},
                      {"sunken outer bottom-right", 29, 9, kWhite},
                      {"sunken inner top-left", 21, 3, kBlack},
                      {"sunken inner bottom-right", 28, 8, light},
                      {"middle", 25, 5, light}});
    EXPECT_EQ(s.left, 20) << "no BF_ADJUST";

    RECT b{2, 15, 30, 25};
    // Only the bottom side is asked for, so rows 24 and 23 get the outer and inner colour and the
    // other sides stay green.
    DrawEdge(c.dc(), &b, EDGE_RAISED, BF_BOTTOM);
    expect_pixels(c, {{"bottom outer", 10, 24, kBlack},
                      {"bottom inner", 10, 23, shadow},
                      {"top untouched", 10, 15, kGreen}});
}

TEST(DrawFrameControl, PushButtonFace) {
    DibCanvas c;
    RECT r{2, 2, 20, 12};
    ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH));
    expect_pixels(c, {{"face", 10, 6, RGB(192, 192, 192)},
                      {"raised bottom-right", 19, 11, kBlack},
                      {"highlight", 3, 3, kWhite}});
    // Drawn over the raised button, so the dark top-left pixels must replace the earlier light
    // ones.
    DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    expect_pixels(c, {{"pushed top-left", 2, 2, RGB(128, 128, 128)}, {"pushed inner", 3, 3, kBlack}});
    EXPECT_FALSE(DrawFrameControl(c.dc(), &r, 3, 0));
}

} // namespace
