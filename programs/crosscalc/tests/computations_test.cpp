// The six computations as tables of cases. Expected points are worked out by hand from the
// geometry in each comment (X north, Y east, right of a line seen from its first point), and
// results carry the coordinate rounding to 0.1 mm, so they are compared to a hair.

#include "programs/crosscalc/computations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace olza::crosscalc {
namespace {

// Coordinates to 4 decimals, lengths to 3, both half up.
constexpr Rounding kMm{0, 4, 1, 3, 1};
constexpr double kHair = 1e-9;

struct FourCase {
    const char* what;
    XY a, b;
    int leftAB;
    double widthAB;
    XY c, d;
    int leftCD;
    double widthCD;
    int ret;
    XY point;
    int widenedAB, widenedCD;
};

TEST(CrossFourPoint, Table) {
    // A-B runs north along Y = 0, C-D runs east along X = 50: they meet at (50, 0).
    const XY A{0, 0}, B{100, 0}, C{50, -50}, D{50, 50};
    const FourCase cases[] = {
        {"no widening", A, B, 0, 0, C, D, 0, 0, 0, {50, 0}, 0, 0},
        {"widening below the tolerance", A, B, 1, 1e-8, C, D, 1, 1e-8, 0, {50, 0}, 0, 0},
        {"AB left 2: west of a northward line", A, B, 1, 2, C, D, 0, 0, 0, {50, -2}, 1, 0},
        {"AB right 2", A, B, 0, 2, C, D, 0, 0, 0, {50, 2}, 1, 0},
        {"CD right 3: south of an eastward line", A, B, 0, 0, C, D, 0, 3, 0, {47, 0}, 0, 1},
        {"CD left 3, widening rounded to mm", A, B, 0, 0, C, D, 1, 3.0004, 0, {53, 0}, 0, 1},
        {"A-B through (3, 1) cut by X = 1: Y = 1/3",
         A,
         {3, 1},
         0,
         0,
         {1, -5},
         {1, 5},
         0,
         0,
         0,
         {1, 0.3333},
         0,
         0},
        {"inputs rounded first", {0.00004, 0}, {100, 0.00004}, 0, 0, C, D, 0, 0, 0, {50, 0}, 0, 0},
        {"parallel base lines", A, B, 0, 0, {0, 10}, {100, 10}, 0, 0, -1, {0, 0}, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        FourPointResult r;
        ASSERT_EQ(CalcFourPoint(kMm, k.a, k.b, k.leftAB, k.widthAB, k.c, k.d, k.leftCD, k.widthCD, &r),
                  k.ret);
        EXPECT_EQ(r.widenedAB, k.widenedAB);
        EXPECT_EQ(r.widenedCD, k.widenedCD);
        if (k.ret == 0) {
            EXPECT_NEAR(r.x, k.point.x, kHair);
            EXPECT_NEAR(r.y, k.point.y, kHair);
        }
    }
}

TEST(CrossFourPoint, ShiftedLinesAreReturned) {
    FourPointResult r;
    ASSERT_EQ(CalcFourPoint(kMm, {0, 0}, {100, 0}, 1, 2, {50, -50}, {50, 50}, 0, 3, &r), 0);
    EXPECT_NEAR(r.abx, 0, kHair);
    EXPECT_NEAR(r.aby, -2, kHair);
    EXPECT_NEAR(r.bbx, 100, kHair);
    EXPECT_NEAR(r.bby, -2, kHair);
    EXPECT_NEAR(r.cdx, 47, kHair);
    EXPECT_NEAR(r.cdy, -50, kHair);
    EXPECT_NEAR(r.ddx, 47, kHair);
    EXPECT_NEAR(r.ddy, 50, kHair);
    EXPECT_NEAR(r.x, 47, kHair);
    EXPECT_NEAR(r.y, -2, kHair);
}

struct TwoCase {
    const char* what;
    int ret, count;
    double x1, y1, x2, y2;
};

TEST(CrossTwoCircle, Table) {
    struct In {
        XY a;
        double ra;
        XY b;
        double rb;
    };
    // Centres 8 m apart on the X axis with radii 5: the 3-4-5 triangle puts the points at
    // (4, +-3); the first, from the positive radius, lies right (east) of A -> B.
    const std::pair<In, TwoCase> cases[] = {
        {{{0, 0}, 5, {8, 0}, 5}, {"crossing", 0, 2, 4, 3, 4, -3}},
        {{{0, 0}, 5, {-8, 0}, 5}, {"crossing, B south: right of A -> B is west", 0, 2, -4, -3, -4, 3}},
        {{{0, 0}, 4, {8, 0}, 4}, {"touching from outside", 0, 1, 4, 0, 0, 0}},
        {{{0, 0}, 4, {8, 0}, 4.0004}, {"radius rounded to mm: touching", 0, 1, 4, 0, 0, 0}},
        {{{0, 0}, 4, {20, 0}, 4}, {"apart", -1, 0, 0, 0, 0, 0}},
    };
    for (const auto& [in, k] : cases) {
        SCOPED_TRACE(k.what);
        TwoPointResult r;
        r.count = 7;
        ASSERT_EQ(CalcTwoCircle(kMm, in.a, in.ra, in.b, in.rb, &r), k.ret);
        ASSERT_EQ(r.count, k.count);
        if (k.count >= 1) {
            EXPECT_NEAR(r.x1, k.x1, kHair);
            EXPECT_NEAR(r.y1, k.y1, kHair);
        }
        if (k.count == 2) {
            EXPECT_NEAR(r.x2, k.x2, kHair);
            EXPECT_NEAR(r.y2, k.y2, kHair);
        }
    }
}

TEST(CrossTwoCircle, TouchingWithinTheToleranceGivesOneSolution) {
    // Nine decimals keep the 5e-8 overlap that a millimetre rounding would hide.
    const Rounding fine{1, 9, 1, 9, 1};
    TwoPointResult r;
    ASSERT_EQ(CalcTwoCircle(fine, {0, 0}, 4, {8, 0}, 4.00000005, &r), 0);
    EXPECT_EQ(r.count, 1);
    EXPECT_NEAR(r.x1, 4, 1e-6);
    EXPECT_NEAR(r.y1, 0, 1e-3);
}

TEST(CrossOffsetPoint, Table) {
    struct Case {
        const char* what;
        int forward;
        double distance;
        int left;
        double offset;
        int distanceFlag, offsetFlag;
        XY onLine, moved;
    };
    // Base line A (0, 0) -> B (100, 0) runs north; right is east (+Y).
    const Case cases[] = {
        {"distance only", 1, 30, 0, 0, 1, 0, {30, 0}, {}},
        {"offset only, from A", 1, 0, 0, 5, 0, 1, {}, {0, 5}},
        {"backward lies behind A, left is west", 0, 10, 1, 5, 1, 1, {-10, 0}, {-10, -5}},
        {"lengths rounded to mm", 1, 12.3456, 0, 0.0004, 1, 1, {12.346, 0}, {12.346, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        OffsetResult r;
        r.x1 = r.y1 = r.x2 = r.y2 = 777;
        ASSERT_EQ(CalcOffsetPoint(kMm, {0, 0}, {100, 0}, k.forward, k.distance, k.left, k.offset, &r), 0);
        EXPECT_EQ(r.distanceFlag, k.distanceFlag);
        EXPECT_EQ(r.offsetFlag, k.offsetFlag);
        EXPECT_NEAR(r.x1, k.distanceFlag ? k.onLine.x : 777, kHair);
        EXPECT_NEAR(r.y1, k.distanceFlag ? k.onLine.y : 777, kHair);
        EXPECT_NEAR(r.x2, k.offsetFlag ? k.moved.x : 777, kHair);
        EXPECT_NEAR(r.y2, k.offsetFlag ? k.moved.y : 777, kHair);
    }
    OffsetResult r;
    EXPECT_EQ(CalcOffsetPoint(kMm, {5, 5}, {5, 5}, 1, 10, 0, 0, &r), -1) << "coincident base points";
}

TEST(CrossTwoDirection, Table) {
    struct Case {
        const char* what;
        XY a;
        double dirA;
        XY b;
        double dirB;
        int ret;
        XY point;
    };
    const Case cases[] = {
        // NE from the origin meets SE... from (100, 0) heading 135 deg: t = s, t/sqrt2 = 50.
        {"45 and 135 degrees", {0, 0}, 45.0, {100, 0}, 135.0, 0, {50, 50}},
        // East from the origin, south from (10, 5): they meet at (0, 5).
        {"east and south", {0, 0}, 90.0, {10, 5}, 180.0, 0, {0, 5}},
        // 26°33'54.18" is atan(1/2): from the origin through (2, 1), cut by X = 2 heading east.
        {"minutes and seconds", {0, 0}, 26.335418, {2, -7}, 90.0, 0, {2, 1}},
        {"equal ddd.mmss", {0, 0}, 45.0, {100, 0}, 45.0, -1, {}},
        {"180 degrees apart", {0, 0}, 45.0, {100, 0}, 225.0, -1, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        PointResult r;
        ASSERT_EQ(CalcTwoDirection(kMm, k.a, k.dirA, k.b, k.dirB, &r), k.ret);
        if (k.ret == 0) {
            EXPECT_NEAR(r.x, k.point.x, kHair);
            EXPECT_NEAR(r.y, k.point.y, kHair);
        }
    }
}

TEST(CrossDivideLine, Table) {
    std::vector<double> xs(100, -1), ys(100, -1);
    ASSERT_EQ(CalcDivideLine(kMm, {0, 0}, {10, 20}, 2, xs.data(), ys.data()), 0);
    EXPECT_NEAR(xs[0], 5, kHair);
    EXPECT_NEAR(ys[0], 10, kHair);
    EXPECT_EQ(xs[1], -1) << "N 2 gives the midpoint only";

    xs.assign(100, -1);
    ys.assign(100, -1);
    ASSERT_EQ(CalcDivideLine(kMm, {0, 0}, {99, 198}, 99, xs.data(), ys.data()), 0);
    for (int i = 1; i <= 98; ++i) {
        EXPECT_NEAR(xs[static_cast<size_t>(i - 1)], i, kHair) << i;
        EXPECT_NEAR(ys[static_cast<size_t>(i - 1)], 2 * i, kHair) << i;
    }
    EXPECT_EQ(xs[98], -1) << "98 points for N 99";

    ASSERT_EQ(CalcDivideLine(kMm, {0, 0}, {1, -1}, 3, xs.data(), ys.data()), 0);
    EXPECT_NEAR(xs[0], 0.3333, kHair);
    EXPECT_NEAR(xs[1], 0.6667, kHair);
    EXPECT_NEAR(ys[0], -0.3333, kHair);
    EXPECT_NEAR(ys[1], -0.6667, kHair);

    xs.assign(100, -1);
    EXPECT_EQ(CalcDivideLine(kMm, {0, 0}, {1, 1}, 1, xs.data(), ys.data()), 0);
    EXPECT_EQ(xs[0], -1) << "N below 2 writes nothing";
}

TEST(CrossCircleLine, Table) {
    struct Case {
        const char* what;
        XY a, b;
        int ret, count;
        XY p1, p2;
    };
    // Circle of radius 5 about the origin.
    const Case cases[] = {
        // Along Y at X = 3: the first call, diameter from smaller to larger Y, gives Y = +4.
        {"cutting, eastward line", {3, -10}, {3, 10}, 0, 2, {3, 4}, {3, -4}},
        // A northward line at Y = 3 is square to the diameter: the first is right of west -> east,
        // that is south.
        {"cutting, northward line", {-10, 3}, {10, 3}, 0, 2, {-4, 3}, {4, 3}},
        {"tangent", {5, -10}, {5, 10}, 0, 1, {5, 0}, {}},
        {"missing", {6, -10}, {6, 10}, -1, 0, {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TwoPointResult r;
        r.count = 7;
        ASSERT_EQ(CalcCircleLine(kMm, {0, 0}, 5, k.a, k.b, &r), k.ret);
        ASSERT_EQ(r.count, k.count);
        if (k.count >= 1) {
            EXPECT_NEAR(r.x1, k.p1.x, kHair);
            EXPECT_NEAR(r.y1, k.p1.y, kHair);
        }
        if (k.count == 2) {
            EXPECT_NEAR(r.x2, k.p2.x, kHair);
            EXPECT_NEAR(r.y2, k.p2.y, kHair);
        }
    }
}

// Every coordinate digit setting the display allows, half up: B is rounded before use and the
// midpoint after (at 3 digits B is 1.235, so the midpoint 0.6175 gives 0.618).
TEST(CrossRounding, ResultsCarryEachCoordinateDigitSetting) {
    const double expected[] = {1.0, 0.6, 0.62, 0.618, 0.6173};
    for (int16_t digits = 0; digits <= 4; ++digits) {
        SCOPED_TRACE(testing::Message() << "ZhyKeta " << digits);
        const Rounding r{0, digits, 1, 3, 1};
        std::vector<double> xs(1), ys(1);
        ASSERT_EQ(CalcDivideLine(r, {0, 0}, {1.23456, 0}, 2, xs.data(), ys.data()), 0);
        EXPECT_NEAR(xs[0], expected[digits], kHair);
    }
}

// A length digit setting of 0 rounds a radius to whole metres: circles of 5.4 m and 5.4 m whose
// centres are 10 m apart touch as two 5 m circles.
TEST(CrossRounding, RadiiTakeTheLengthSettingOfWholeMetres) {
    const Rounding metres{0, 4, 1, 0, 1};
    TwoPointResult r;
    ASSERT_EQ(CalcTwoCircle(metres, {0, 0}, 5.4, {10, 0}, 5.4, &r), 0);
    EXPECT_EQ(r.count, 1);
    EXPECT_NEAR(r.x1, 5, kHair);
    EXPECT_NEAR(r.y1, 0, kHair);
}

TEST(CrossRounding, FloatingCoordinatesStayUnrounded) {
    const Rounding floating{1, 4, 1, 3, 1};
    std::vector<double> xs(2), ys(2);
    ASSERT_EQ(CalcDivideLine(floating, {0, 0}, {1, 0}, 3, xs.data(), ys.data()), 0);
    EXPECT_DOUBLE_EQ(xs[0], 1.0 / 3);
}

} // namespace
} // namespace olza::crosscalc
