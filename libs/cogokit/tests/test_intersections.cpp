// Lines and circles in plan: intersections, perpendicular foot, turned and shifted lines.

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

namespace {

// Tests plan geometry with tables of hand-worked cases, and with loops that check a computed point
// against the defining property of the line or circle. The two helpers build the two forms of a
// line, through two points or through one point with a direction, and both forms go to the same
// library calls. X points north and Y east, and angles are whole units with 5184000 to the quarter
// circle. Outputs are seeded before most calls, so a row also fixes what a failing call writes or
// leaves alone.
NCogoLine two_points(NCogoPoint a, NCogoPoint b) {
    return NCogoLine{a, b, 0, NCOGO_LINE_TWO_POINTS};
}
// Kind 0 selects the direction form. The second point has no flags set, so it carries neither a
// plan position nor a height.
NCogoLine direction_line(NCogoPoint a, int32_t direction) {
    return NCogoLine{a, pt(0, 0, 0, 0), direction, 0};
}
// Distance of a point from the line through a in direction t (radians), worked out directly.
double off_line(const NCogoPoint& p, const NCogoPoint& a, double t) {
    // This is the cross product with the unit vector (cos t, sin t), so no division by a length is
    // needed. For a = (0, 0), t = 0 and p = (3, 4) it gives |3 * 0 - 4 * 1| = 4.
    return std::fabs((p.X - a.X) * std::sin(t) - (p.Y - a.Y) * std::cos(t));
}

} // namespace

TEST(CogoIntersections, CrossLineCases) {
    struct Case {
        const char* name;
        NCogoLine a;
        NCogoLine b;
        int32_t result;
        double x;
        double y;
    };
    // The 45 degree line through (0, 0) is Y = X and the 135 degree line through (10, 0) is Y = 10
    // - X, so they meet at (5, 5). Directions half a circle apart describe parallel lines and must
    // be refused like equal ones.
    const Case cases[] = {
        {"constant X with slope 0", two_points(pt(0, 0), pt(0, 10)), two_points(pt(5, 0), pt(10, 0)), 0, 0,
         0},
        {"diagonals", two_points(pt(0, 0), pt(10, 10)), two_points(pt(0, 10), pt(10, 0)), 0, 5, 5},
        {"direction lines", direction_line(pt(0, 0), deg(45)), direction_line(pt(10, 0), deg(135)), 0, 5, 5},
        {"direction of a quarter circle is constant X", direction_line(pt(3, 0), 5184000),
         two_points(pt(0, 7), pt(1, 7)), 0, 3, 7},
        {"directions 0 and half a circle", direction_line(pt(0, 0), 0), direction_line(pt(0, 5), 10368000),
         NCOGO_E_PARALLEL, NCOGO_NO_VALUE, NCOGO_NO_VALUE},
        {"two constant-X lines", two_points(pt(0, 0), pt(0, 1)), two_points(pt(5, 0), pt(5, 1)),
         NCOGO_E_PARALLEL, NCOGO_NO_VALUE, NCOGO_NO_VALUE},
        {"coinciding points", two_points(pt(1, 1), pt(1, 1)), two_points(pt(5, 0), pt(5, 1)),
         NCOGO_E_COINCIDENT, NCOGO_NO_VALUE, NCOGO_NO_VALUE},
        {"point without plan position", two_points(pt(0, 0), pt(1, 1, 0, 0)), two_points(pt(5, 0), pt(5, 1)),
         NCOGO_E_POINT, NCOGO_NO_VALUE, NCOGO_NO_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed differs from what the checks expect, so Z = 0 and the plan flags prove that the
        // output is written in failing rows too.
        NCogoPoint out = pt3(1, 2, 3);
        EXPECT_EQ(NCogoCalcCrossLine(&c.a, &c.b, &out), c.result);
        EXPECT_NEAR(out.X, c.x, 1e-9);
        EXPECT_NEAR(out.Y, c.y, 1e-9);
        EXPECT_EQ(out.Z, 0.0);
        EXPECT_EQ(out.flags, NCOGO_XY);
    }
}

TEST(CogoIntersections, CrossLineLiesOnBothLines) {
    // Direction lines through scattered points: the intersection must sit on both.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // The angle goes through whole units and back, so the check uses the same rounded
        // direction that the library receives.
        double t1 = units_to_rad(deg(7.3 * i + 1));
        double t2 = units_to_rad(deg(11.9 * i + 50));
        // Nearly parallel lines magnify small direction errors in the intersection, here up to
        // twentyfold at the limit. The directions differ by 49 + 4.6 * i degrees, so i = 28
        // (177.8) and i = 29 (182.4) are skipped.
        if (std::fabs(std::sin(t1 - t2)) < 0.05)
            continue;
        NCogoPoint a = pt(100.0 + i, -50.0 + 3 * i);
        NCogoPoint b = pt(-20.0 * i, 40.0);
        NCogoLine la = direction_line(a, deg(7.3 * i + 1));
        NCogoLine lb = direction_line(b, deg(11.9 * i + 50));
        NCogoPoint out{};
        ASSERT_EQ(NCogoCalcCrossLine(&la, &lb, &out), NCOGO_OK);
        EXPECT_LT(off_line(out, a, t1), 1e-6);
        EXPECT_LT(off_line(out, b, t2), 1e-6);
    }
}

// The result is the number of intersections or an error code. A tangent counts as 1 and fills both
// slots with the same point, and so does a circle of radius 0 whose centre lies on the line.
TEST(CogoIntersections, CrossLineCircleCases) {
    struct Case {
        const char* name;
        NCogoLine line;
        NCogoPoint centre;
        double radius;
        int32_t result;
        double x0, y0, x1, y1;
    };
    const double m = NCOGO_NO_VALUE;
    // The diagonal meets the circle of radius sqrt(2) where 2 * X * X = 2, so X is -1 and then 1.
    // A constant-X line that misses still reports its X, with no value in Y. Coinciding points
    // clear both slots, while a negative radius expects the seeded zeros.
    const Case cases[] = {
        {"constant X through the circle", two_points(pt(0, 0), pt(0, 10)), pt(0, 5), 5, 2, 0, 0, 0, 10},
        {"constant X 6 m away", two_points(pt(6, 0), pt(6, 10)), pt(0, 5), 5, 0, 6, m, 6, m},
        {"negative radius", two_points(pt(0, 0), pt(0, 10)), pt(0, 5), -1, NCOGO_E_ARG, 0, 0, 0, 0},
        {"diagonal, smaller X first", two_points(pt(0, 0), pt(1, 1)), pt(0, 0), std::sqrt(2.0), 2, -1, -1, 1,
         1},
        {"tangent", two_points(pt(5, -1), pt(5, 1)), pt(0, 0), 5, 1, 5, 0, 5, 0},
        {"slope 0 tangent", two_points(pt(-1, 3), pt(1, 3)), pt(0, 0), 3, 1, 0, 3, 0, 3},
        {"radius 0 on the line", two_points(pt(-1, 2), pt(1, 2)), pt(0, 2), 0, 1, 0, 2, 0, 2},
        {"coinciding points", two_points(pt(1, 1), pt(1, 1)), pt(0, 0), 1, NCOGO_E_COINCIDENT, m, m, m, m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoPoint out[2] = {pt(0, 0), pt(0, 0)};
        EXPECT_EQ(NCogoCalcCrossLineCircle(&c.line, &c.centre, c.radius, out), c.result);
        EXPECT_NEAR(out[0].X, c.x0, 1e-9);
        EXPECT_NEAR(out[0].Y, c.y0, 1e-9);
        EXPECT_NEAR(out[1].X, c.x1, 1e-9);
        EXPECT_NEAR(out[1].Y, c.y1, 1e-9);
    }
}

TEST(CogoIntersections, CrossLineCircleLiesOnBoth) {
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        NCogoPoint centre = pt(10.0 * i, -5.0 * i);
        double radius = 20.0 + i;
        NCogoPoint a = pt(centre.X - 30.0, centre.Y + 0.5 * i);
        int32_t dir = deg(3.0 + 5.1 * i);
        NCogoLine line = direction_line(a, dir);
        NCogoPoint out[2];
        int32_t r = NCogoCalcCrossLineCircle(&line, &centre, radius, out);
        // Independent count: the distance from the centre to the line against the radius.
        double dist = off_line(centre, a, units_to_rad(dir));
        // For i = 0 the line passes 30 * sin(3 degrees) = 1.57 from the centre, well inside radius
        // 20. A count of 1 is not expected here, since it would need the distance to equal the
        // radius.
        ASSERT_EQ(r, dist < radius ? 2 : 0);
        for (int k = 0; k < r; ++k) {
            EXPECT_NEAR(std::hypot(out[k].X - centre.X, out[k].Y - centre.Y), radius, 1e-6);
            EXPECT_LT(off_line(out[k], a, units_to_rad(dir)), 1e-6);
        }
    }
}

// With centres 10 apart and radii of 6, the chord crosses halfway at X = 5 and its ends lie
// sqrt(36 - 25) = sqrt(11) to either side.
TEST(CogoIntersections, CrossCircleCases) {
    struct Case {
        const char* name;
        NCogoPoint a;
        double ra;
        NCogoPoint b;
        double rb;
        int32_t result;
        double x0, y0, x1, y1;
    };
    const double m = NCOGO_NO_VALUE;
    const double s11 = std::sqrt(11.0);
    // Two kinds of result 0 differ in their output. Separate centres without an intersection write
    // no value into both slots, whereas a shared centre leaves the seeded 7s in place, as the
    // argument errors do.
    const Case cases[] = {
        {"touching", pt(0, 0), 5, pt(10, 0), 5, 1, 5, 0, 5, 0},
        // From A toward B (north), the first point lies to the right (east, +Y).
        {"two points", pt(0, 0), 6, pt(10, 0), 6, 2, 5, s11, 5, -s11},
        {"apart", pt(0, 0), 4, pt(10, 0), 4, 0, m, m, m, m},
        {"one inside the other", pt(0, 0), 10, pt(1, 0), 2, 0, m, m, m, m},
        {"identical circles", pt(0, 0), 5, pt(0, 0), 5, NCOGO_E_ARG, 7, 7, 7, 7},
        {"same centre, different radii", pt(0, 0), 5, pt(0, 0), 6, 0, 7, 7, 7, 7},
        {"zero radius", pt(0, 0), 0, pt(1, 0), 6, NCOGO_E_ARG, 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoPoint out[2] = {pt(7, 7), pt(7, 7)};
        EXPECT_EQ(NCogoCalcCrossCircle(&c.a, c.ra, &c.b, c.rb, out), c.result);
        EXPECT_NEAR(out[0].X, c.x0, 1e-9);
        EXPECT_NEAR(out[0].Y, c.y0, 1e-9);
        EXPECT_NEAR(out[1].X, c.x1, 1e-9);
        EXPECT_NEAR(out[1].Y, c.y1, 1e-9);
    }
}

// The foot takes its height from the line and not from the point. Between two heights it is
// interpolated: on the line from (2, 0, 0) to (2, 10, 20) the foot at Y = 4 gets 20 * 4 / 10 = 8.
TEST(CogoIntersections, PtLineCases) {
    struct Case {
        const char* name;
        NCogoLine line;
        NCogoPoint p;
        NCogoPoint expected;
    };
    // A single known height is taken over unchanged, and with no height at all Z is 0 and the
    // flags say plan only. The 99 in the last row would show up if a direction line read its
    // second point.
    const Case cases[] = {
        {"diagonal with heights", two_points(pt3(0, 0, 0), pt3(10, 10, 10)), pt(5, 5), pt3(5, 5, 5)},
        {"diagonal foot", two_points(pt(0, 0), pt(10, 10)), pt(10, 0), pt(5, 5, 0, NCOGO_XY)},
        {"constant X interpolates along Y", two_points(pt3(2, 0, 0), pt3(2, 10, 20)), pt(7, 4), pt3(2, 4, 8)},
        {"slope 0", two_points(pt(0, 3), pt(10, 3)), pt(4, -8), pt(4, 3, 0, NCOGO_XY)},
        {"only the second has a height", two_points(pt(0, 0), pt3(10, 0, 6)), pt(3, 3), pt3(3, 0, 6)},
        {"direction line takes the first height", NCogoLine{pt3(0, 0, 4), pt3(0, 0, 99), deg(45), 0},
         pt(10, 0), pt3(5, 5, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoPoint out{};
        ASSERT_EQ(NCogoCalcPtLine(&c.line, &c.p, &out), NCOGO_OK);
        EXPECT_NEAR(out.X, c.expected.X, 1e-9);
        EXPECT_NEAR(out.Y, c.expected.Y, 1e-9);
        EXPECT_NEAR(out.Z, c.expected.Z, 1e-9);
        EXPECT_EQ(out.flags, c.expected.flags);
    }
    NCogoLine bad = two_points(pt(1, 1), pt(1, 1));
    NCogoPoint p = pt(0, 0);
    // Seeding with 1 shows that a failure replaces the old X with no value.
    NCogoPoint out = pt3(1, 1, 1);
    EXPECT_EQ(NCogoCalcPtLine(&bad, &p, &out), NCOGO_E_COINCIDENT);
    EXPECT_EQ(out.X, NCOGO_NO_VALUE);
}

// The line first turns about its first point and then shifts, positive to the right of its new
// direction. A line heading north, turned a quarter, heads east; its right is then south, so an
// offset of 1 moves it to X = -1.
TEST(CogoIntersections, TransLineCases) {
    struct Case {
        const char* name;
        NCogoLine line;
        int32_t angle;
        double offset;
        NCogoPoint first;
        NCogoPoint second;
        int32_t direction;
    };
    // The result carries a direction even for a line given by two points, whose own direction
    // field is 0. Sums wrap at the full circle: 20000000 + 1000000 - 20736000 = 264000.
    const Case cases[] = {
        {"turned a quarter", two_points(pt(0, 0), pt(10, 0)), 5184000, 0, pt(0, 0), pt(0, 10), 5184000},
        {"shifted right", two_points(pt(0, 0), pt(10, 0)), 0, 2, pt(0, 2), pt(10, 2), 0},
        {"turned and shifted", two_points(pt(0, 0), pt(10, 0)), 5184000, 1, pt(-1, 0), pt(-1, 10), 5184000},
        {"heights follow the offset rule", two_points(pt3(0, 0, 1), pt3(10, 0, 3)), 0, 2, pt3(0, 2, 1),
         pt3(10, 2, 3), 0},
        {"direction line shifted", direction_line(pt(0, 0), 0), 0, 2, pt(0, 2), pt(0, 0, 0, 0), 0},
        {"direction line turned", direction_line(pt(0, 0), 20000000), 1000000, 0, pt(0, 0), pt(0, 0, 0, 0),
         264000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoLine out{};
        ASSERT_EQ(NCogoCalcTransLine(&c.line, c.angle, c.offset, &out), NCOGO_OK);
        EXPECT_NEAR(out.first.X, c.first.X, 1e-9);
        EXPECT_NEAR(out.first.Y, c.first.Y, 1e-9);
        EXPECT_NEAR(out.first.Z, c.first.Z, 1e-9);
        EXPECT_EQ(out.first.flags, c.first.flags);
        EXPECT_NEAR(out.second.X, c.second.X, 1e-9);
        EXPECT_NEAR(out.second.Y, c.second.Y, 1e-9);
        EXPECT_EQ(out.second.flags, c.second.flags);
        EXPECT_EQ(out.direction, c.direction);
        // Turning and shifting must not convert one form of line into the other.
        EXPECT_EQ(out.kind, c.line.kind);
    }
}

TEST(CogoIntersections, TransLineFailuresAndAliasing) {
    NCogoLine same = two_points(pt(1, 1), pt(1, 1));
    NCogoLine out{};
    EXPECT_EQ(NCogoCalcTransLine(&same, 0, 1, &out), NCOGO_E_COINCIDENT);
    NCogoLine noPlan = two_points(pt(1, 1), pt(2, 2, 0, 0));
    EXPECT_EQ(NCogoCalcTransLine(&noPlan, 0, 1, &out), NCOGO_E_POINT);
    // A direction line needs no second point.
    NCogoLine dirLine = direction_line(pt(1, 1), 0);
    EXPECT_EQ(NCogoCalcTransLine(&dirLine, 0, 1, &out), NCOGO_OK);

    NCogoLine line = two_points(pt(0, 0), pt(10, 0));
    // Input and output are the same record, so the direction has to be settled before the first
    // point is overwritten. Taken afterwards, it would run from (0, 2) to (10, 0) and push the
    // second X off 10.
    ASSERT_EQ(NCogoCalcTransLine(&line, 0, 2, &line), NCOGO_OK);
    EXPECT_NEAR(line.first.Y, 2.0, 1e-12);
    EXPECT_NEAR(line.second.X, 10.0, 1e-12);
}
