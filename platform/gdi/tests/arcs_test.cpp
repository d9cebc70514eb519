// Arc, Pie and Chord at named pixels: the ellipse of Ellipse's box, radials as directions,
// counter-clockwise from start to end, the pen on the curve and the brush inside.

#include "dib_canvas.h"

using namespace olza::test;
using olza::GdiObject;

namespace {

// The box 5..36 x 5..26 has its outline on the ellipse with centre (20, 15) and radii 15 and
// 10, through (35, 15), (20, 5), (5, 15) and (20, 25).
constexpr int kLeft = 5, kTop = 5, kRight = 36, kBottom = 26;
// The right and bottom edges of the box are excluded, so the last pixels are column 35 and row 25:
// (5 + 35) / 2 = 20 and (5 + 25) / 2 = 15.
constexpr int kCx = 20, kCy = 15;

// One bit for each quadrant, so an expected arc is an OR of them: the upper half is 1 | 2 = 3.
enum Quadrants : unsigned { upper_right = 1, upper_left = 2, lower_left = 4, lower_right = 8, all = 15 };

// The quadrants (seen on the screen, y down) with ink, leaving out a band of two pixels around
// the axes where the curve's ends lie.
unsigned inked_quadrants(const DibCanvas& c, COLORREF background) {
    unsigned found = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // Columns 18..22 and rows 13..17 are skipped. An arc that ends on an axis may put a
            // pixel just across it, which would otherwise count as ink in the neighbouring
            // quadrant.
            if (std::abs(x - kCx) <= 2 || std::abs(y - kCy) <= 2 || c.at(x, y) == background)
                continue;
            found |= y < kCy ? (x > kCx ? upper_right : upper_left) : (x > kCx ? lower_right : lower_left);
        }
    return found;
}

TEST(Arc, RunsCounterClockwiseFromTheStartRadialToTheEndRadial) {
    struct Case {
        const char* name;
        POINT start;
        POINT end;
        unsigned quadrants;
    };
    // Only the direction from the centre (20, 15) counts. In the slanted case the offsets are (9,
    // -6) and (18, -12), the same direction at twice the distance, so start and end coincide and
    // the whole ellipse is drawn.
    const Case cases[] = {
        {"right to top", {36, 15}, {20, 0}, upper_right},
        {"top to right: the long way round", {20, 0}, {36, 15}, upper_left | lower_left | lower_right},
        {"right to left: the upper half", {39, 15}, {0, 15}, upper_right | upper_left},
        {"left to right: the lower half", {0, 15}, {39, 15}, lower_left | lower_right},
        {"points are only directions", {200, 15}, {20, -300}, upper_right},
        {"the same radial twice: the whole ellipse", {30, 5}, {30, 5}, all},
        {"two points on one radial: the whole ellipse", {35, 15}, {50, 15}, all},
        {"two points on one slanted radial", {29, 9}, {38, 3}, all},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DibCanvas c;
        GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
        // A red brush makes a wrongly filled arc visible: the test then expects no red pixel at
        // all.
        SelectObject(c.dc(), red.get());
        ASSERT_TRUE(Arc(c.dc(), kLeft, kTop, kRight, kBottom, k.start.x, k.start.y, k.end.x, k.end.y));
        EXPECT_EQ(inked_quadrants(c, kWhite), k.quadrants);
        EXPECT_EQ(c.count(kRed), 0) << "an arc is not filled";
        // The red brush is destroyed before the canvas, so the DC must let go of it first.
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    }
}

TEST(Arc, FollowsTheEllipseOutlineAndKeepsThePosition) {
    DibCanvas ellipse, arc;
    // With no brush, Ellipse leaves only its outline, which is what the arc is compared with.
    SelectObject(ellipse.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(ellipse.dc(), kLeft, kTop, kRight, kBottom);
    // A position other than the default, so that the check below would notice if Arc moved it to
    // the end of the curve.
    MoveToEx(arc.dc(), 3, 4, nullptr);
    Arc(arc.dc(), kLeft, kTop, kRight, kBottom, 1, 1, 1, 1);
    EXPECT_EQ(arc.snapshot(), ellipse.snapshot()) << "the whole arc is the ellipse's outline";
    POINT pos{};
    GetCurrentPositionEx(arc.dc(), &pos);
    EXPECT_EQ(pos.x, 3);
    EXPECT_EQ(pos.y, 4);
    expect_pixels(arc, {{"rightmost", 35, 15, kBlack},
                        {"top", 20, 5, kBlack},
                        {"leftmost", 5, 15, kBlack},
                        {"bottom", 20, 25, kBlack},
                        {"right edge excluded", 36, 15, kWhite}});
}

TEST(Pie, RadialsWithThePenAndTheWedgeWithTheBrush) {
    DibCanvas c;
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    SelectObject(c.dc(), red.get());
    // The upper-right quarter.
    ASSERT_TRUE(Pie(c.dc(), kLeft, kTop, kRight, kBottom, 36, 15, 20, 0));
    // The radials run from the centre (20, 15) to (35, 15) and to (20, 5), so (28, 15) and (20,
    // 10) lie on them, away from the curve itself.
    expect_pixels(c, {{"horizontal radial", 28, 15, kBlack},
                      {"vertical radial", 20, 10, kBlack},
                      {"arc", 35, 15, kBlack},
                      {"inside the wedge", 27, 10, kRed},
                      {"near the curve", 30, 9, kRed},
                      {"upper left", 14, 10, kWhite},
                      {"lower right", 27, 20, kWhite}});
    // Both radials lie inside the skipped band around the axes, so only the curve and the filled
    // wedge are counted here.
    EXPECT_EQ(inked_quadrants(c, kWhite), upper_right);
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Chord, LineBetweenTheEndsAndTheSegmentFilled) {
    struct Case {
        const char* name;
        POINT start;
        POINT end;
        std::initializer_list<PixelCheck> pixels;
    };
    // In the quarter case the chord falls 10 rows over 15 columns, so at x = 25 it is at about y =
    // 8.3. The pixel (25, 12) is below that, on the centre's side, and must stay white although a
    // pie would fill it.
    const Case cases[] = {
        {"upper half: the chord is the diameter",
         {36, 15},
         {4, 15},
         {{"chord", 12, 15, kBlack}, {"inside", 20, 10, kRed}, {"below", 20, 20, kWhite}}},
        // The chord from (35, 15) to (20, 5) crosses x = 29 at y = 11, the curve at y = 7.
        {"upper-right quarter: only the segment beyond the chord",
         {36, 15},
         {20, 0},
         {{"between chord and curve", 29, 9, kRed}, {"the pie's part inside the chord", 25, 12, kWhite}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DibCanvas c;
        GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
        SelectObject(c.dc(), red.get());
        ASSERT_TRUE(Chord(c.dc(), kLeft, kTop, kRight, kBottom, k.start.x, k.start.y, k.end.x, k.end.y));
        expect_pixels(c, k.pixels);
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    }
}

TEST(ArcPieChord, NullPenFillsOnePixelShortAsEllipse) {
    // A whole pie or chord with a null pen covers what Ellipse's brush covers.
    DibCanvas ellipse, pie, chord;
    // Without a pen, black pixels can come only from the brush, so the three pictures compare the
    // filled areas alone.
    for (const DibCanvas* c : {&ellipse, &pie, &chord}) {
        SelectObject(c->dc(), GetStockObject(NULL_PEN));
        SelectObject(c->dc(), GetStockObject(BLACK_BRUSH));
    }
    Ellipse(ellipse.dc(), kLeft, kTop, kRight, kBottom);
    Pie(pie.dc(), kLeft, kTop, kRight, kBottom, 0, 0, 0, 0);
    Chord(chord.dc(), kLeft, kTop, kRight, kBottom, 0, 0, 0, 0);
    // Guards against three blank pictures passing as equal. An ellipse with radii 15 and 10 covers
    // about 471 pixels, so 300 leaves room for the exact edge.
    EXPECT_GT(ellipse.count(kBlack), 300);
    EXPECT_EQ(pie.snapshot(), ellipse.snapshot());
    EXPECT_EQ(chord.snapshot(), ellipse.snapshot());
}

TEST(ArcPieChord, BadDcAndEmptyBox) {
    using Shape = BOOL (*)(HDC, int, int, int, int, int, int, int, int);
    // The three functions share one signature, so one loop holds them all to the same results:
    // FALSE for a null DC, TRUE with nothing drawn for a box too narrow to hold a shape.
    for (Shape shape : {&Arc, &Pie, &Chord}) {
        EXPECT_FALSE(shape(nullptr, 0, 0, 10, 10, 10, 5, 0, 5));
        DibCanvas c;
        EXPECT_TRUE(shape(c.dc(), 5, 5, 5, 20, 10, 5, 0, 5)) << "no width: nothing to draw";
        EXPECT_TRUE(shape(c.dc(), 5, 5, 6, 20, 10, 5, 0, 5)) << "one pixel wide: nothing to draw";
        EXPECT_EQ(c.count(kWhite), 40 * 30);
    }
}

} // namespace
