// Line and circle geometry in the survey plane (X north, Y east, right of a direction is
// clockwise). Expected points are written by hand or checked with formulas of their own here:
// the side of a point is the sign of the cross product, a point on a line has a zero one.

#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kEps = 1e-9;
constexpr double kUntouched = -12345.0;

struct P {
    double x, y;
};

// Signed distance of p from the line a -> b, positive to the right (X north, Y east).
double side_of(P a, P b, P p) {
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
}

double dist(P a, P b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

TEST(MathkitLines, DistanceAndDirection) {
    const struct {
        P a, b;
        double distance, degrees;
    } cases[] = {
        {{0, 0}, {3, 4}, 5, 53.130102354155979}, {{0, 0}, {-1, 0}, 1, 180},       {{0, 0}, {0, -1}, 1, 270},
        {{0, 0}, {1, -1}, std::sqrt(2.0), 315},  {{100, 200}, {100, 205}, 5, 90}, {{10, 10}, {10, 10}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << ", " << c.b.y);
        double d = -1, t = -1;
        Calc_larecsub(c.a.x, c.a.y, c.b.x, c.b.y, &d, &t);
        EXPECT_NEAR(d, c.distance, kEps);
        EXPECT_NEAR(t, c.degrees * std::numbers::pi / 180, 1e-12);
        // The stated relation: x2 = x1 + d cos t, y2 = y1 + d sin t.
        EXPECT_NEAR(c.a.x + d * std::cos(t), c.b.x, kEps);
        EXPECT_NEAR(c.a.y + d * std::sin(t), c.b.y, kEps);
    }
}

TEST(MathkitLines, LineFrameForwardAndBack) {
    // A 3-4-5 line: unit direction (0.6, 0.8), right of it (-0.8, 0.6).
    const P a{100, 200}, b{103, 204};
    double t[5];
    ASSERT_EQ(Calc_chgmtrx(a.x, a.y, b.x, b.y, 1.0, t), 0);
    const struct {
        double along, offset;
        P world;
    } cases[] = {
        {0, 0, {100, 200}}, {5, 0, {103, 204}}, {5, 5, {99, 207}}, {5, -5, {107, 201}}, {-10, 0, {94, 192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.along << ", " << c.offset);
        double x = c.along, y = c.offset;
        Calc_chgcod(&x, &y, t);
        EXPECT_NEAR(x, c.world.x, kEps);
        EXPECT_NEAR(y, c.world.y, kEps);
    }
    double inv[5] = {t[0], t[1], t[2], t[3], t[4]};
    Calc_chginv(inv);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "back " << c.along << ", " << c.offset);
        double x = c.world.x, y = c.world.y;
        Calc_chgcod(&x, &y, inv);
        EXPECT_NEAR(x, c.along, kEps);
        EXPECT_NEAR(y, c.offset, kEps);
    }
    // Polar check: along = d cos(t - θ), offset = d sin(t - θ).
    const double theta = std::atan2(b.y - a.y, b.x - a.x);
    for (P p : {P{110, 190}, P{90, 215}, P{100.5, 200.25}}) {
        double x = p.x, y = p.y;
        Calc_chgcod(&x, &y, inv);
        const double d = dist(a, p), dir = std::atan2(p.y - a.y, p.x - a.x);
        EXPECT_NEAR(x, d * std::cos(dir - theta), kEps);
        EXPECT_NEAR(y, d * std::sin(dir - theta), kEps);
    }
    Calc_chginv(inv);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(inv[i], t[i], 1e-15);
}

TEST(MathkitLines, LineFrameScaleSidesAndFailure) {
    double t[5];
    ASSERT_EQ(Calc_chgmtrx(100, 200, 103, 204, 2.0, t), 0);
    double x = 1, y = 0;
    Calc_chgcod(&x, &y, t);
    EXPECT_NEAR(x, 101.2, kEps);
    EXPECT_NEAR(y, 201.6, kEps);
    Calc_chginv(t);
    Calc_chgcod(&x, &y, t);
    EXPECT_NEAR(x, 1, kEps);
    EXPECT_NEAR(y, 0, kEps);

    // A line running north: east of it is right (positive), west left (negative).
    ASSERT_EQ(Calc_chgmtrx(0, 0, 10, 0, 1.0, t), 0);
    Calc_chginv(t);
    for (double east : {2.0, -2.0}) {
        double px = 5, py = east;
        Calc_chgcod(&px, &py, t);
        EXPECT_NEAR(px, 5, kEps);
        EXPECT_NEAR(py, east, kEps);
    }

    EXPECT_NE(Calc_chgmtrx(5, 5, 5, 5, 1.0, t), 0);
    EXPECT_NE(Calc_chgmtrx(5, 5, 5 + 1e-10, 5, 1.0, t), 0);
    EXPECT_NE(Calc_chgmtrx(0, 0, 1, 1, 0.0, t), 0);
}

TEST(MathkitLines, MovedLine) {
    const struct {
        P a, b;
        double d;
        P a2, b2;
    } cases[] = {
        {{0, 0}, {10, 0}, 2, {0, 2}, {10, 2}},    // north line: right is east
        {{0, 0}, {10, 0}, -2, {0, -2}, {10, -2}}, // left is west
        {{0, 0}, {0, 10}, 2, {-2, 0}, {-2, 10}},  // east line: right is south
        {{100, 200}, {103, 204}, 5, {96, 203}, {99, 207}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << ", " << c.b.y << " by " << c.d);
        double ax, ay, bx, by;
        int32_t ok = -1;
        Calc_linmov(c.a.x, c.a.y, c.b.x, c.b.y, 0.0, 1, c.d, &ax, &ay, &bx, &by, &ok);
        EXPECT_NE(ok, 0);
        EXPECT_NEAR(ax, c.a2.x, kEps);
        EXPECT_NEAR(ay, c.a2.y, kEps);
        EXPECT_NEAR(bx, c.b2.x, kEps);
        EXPECT_NEAR(by, c.b2.y, kEps);
    }
    // An oblique line: both ends at d to the right, the length kept.
    const P a{12.5, -3.25}, b{-40.75, 17.5};
    double ax, ay, bx, by;
    int32_t ok = 0;
    Calc_linmov(a.x, a.y, b.x, b.y, 0.0, 0, 3.5, &ax, &ay, &bx, &by, &ok);
    EXPECT_NE(ok, 0);
    EXPECT_NEAR(side_of(a, b, {ax, ay}), 3.5, kEps);
    EXPECT_NEAR(side_of(a, b, {bx, by}), 3.5, kEps);
    EXPECT_NEAR(dist({ax, ay}, {bx, by}), dist(a, b), kEps);

    Calc_linmov(7, 8, 7, 8, 0.0, 1, 2.0, &ax, &ay, &bx, &by, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(ax, 7);
    EXPECT_EQ(ay, 8);
    EXPECT_EQ(bx, 7);
    EXPECT_EQ(by, 8);
}

TEST(MathkitLines, PointAlongAndAcross) {
    const struct {
        P a, b;
        double along, across;
        P p, q;
    } cases[] = {
        {{0, 0}, {0, 10}, 4, 3, {0, 4}, {-3, 4}}, // east line, across to the south
        {{0, 0}, {0, 10}, -4, -3, {0, -4}, {3, -4}},
        {{100, 200}, {103, 204}, 10, 5, {106, 208}, {102, 211}},
        {{100, 200}, {103, 204}, 7.5, 0, {104.5, 206}, {104.5, 206}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.along << ", " << c.across);
        double px, py, qx, qy;
        int32_t ok = 0;
        Calc_linmid(c.a.x, c.a.y, c.b.x, c.b.y, 0.0, 1, c.along, c.across, &px, &py, &qx, &qy, &ok);
        EXPECT_NE(ok, 0);
        EXPECT_NEAR(px, c.p.x, kEps);
        EXPECT_NEAR(py, c.p.y, kEps);
        EXPECT_NEAR(qx, c.q.x, kEps);
        EXPECT_NEAR(qy, c.q.y, kEps);
    }
    double px, py, qx, qy;
    int32_t ok = 1;
    Calc_linmid(3, 4, 3, 4, 0.0, 0, 5, 5, &px, &py, &qx, &qy, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(px, 3);
    EXPECT_EQ(py, 4);
    EXPECT_EQ(qx, 3);
    EXPECT_EQ(qy, 4);
}

// Intersection by Cramer's rule on the line equations (y2 - y1) x - (x2 - x1) y = c.
P cramer(P p1, P p2, P p3, P p4) {
    const double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
    const double a2 = p4.y - p3.y, b2 = p3.x - p4.x, c2 = a2 * p3.x + b2 * p3.y;
    const double det = a1 * b2 - a2 * b1;
    return {(c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det};
}

TEST(MathkitLines, TwoLinesMeet) {
    const struct {
        P p1, p2, p3, p4;
        P expected;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, {5, 0}},
        {{0, 0}, {1, 1}, {0, 4}, {1, 3}, {2, 2}},
        {{0, 0}, {1, 0}, {5, 3}, {5, 4}, {5, 0}}, // beyond both segments
        {{12.5, -3.2},
         {40.1, 17.9},
         {-5, 30},
         {33.3, -8.8},
         cramer({12.5, -3.2}, {40.1, 17.9}, {-5, 30}, {33.3, -8.8})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected.x << ", " << c.expected.y);
        double X, Y, o[4];
        int32_t ok = 0;
        Calc_crs4ten(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, c.p4.x, c.p4.y, &X, &Y, &o[0], &o[1],
                     &o[2], &o[3], &ok);
        EXPECT_NE(ok, 0);
        EXPECT_NEAR(X, c.expected.x, kEps);
        EXPECT_NEAR(Y, c.expected.y, kEps);
    }
    // The spare outputs: distances from 1 and from 3 along their lines, then both directions.
    double X, Y, o[4];
    int32_t ok = 0;
    Calc_crs4ten(0, 0, 10, 0, 5, -5, 5, 5, &X, &Y, &o[0], &o[1], &o[2], &o[3], &ok);
    EXPECT_NEAR(o[0], 5, kEps);
    EXPECT_NEAR(o[1], 5, kEps);
    EXPECT_NEAR(o[2], 0, kEps);
    EXPECT_NEAR(o[3], std::numbers::pi / 2, kEps);
}

TEST(MathkitLines, ParallelLinesDoNotMeet) {
    // Rays at 45° and 225° as a caller builds them from directions: opposite, hence parallel.
    const double c45 = std::cos(std::numbers::pi / 4), s45 = std::sin(std::numbers::pi / 4);
    const double c225 = std::cos(5 * std::numbers::pi / 4), s225 = std::sin(5 * std::numbers::pi / 4);
    const struct {
        P p1, p2, p3, p4;
    } cases[] = {
        {{0, 0}, {1, 1}, {0, 1}, {2, 3}},
        {{0, 0}, {1, 0}, {0, 5}, {-3, 5}},
        {{10, 20}, {10 + c45, 20 + s45}, {30, 40}, {30 + c225, 40 + s225}},
        {{0, 0}, {1, 1}, {0, 0}, {2, 2}}, // the same line
        {{3, 3}, {3, 3}, {0, 0}, {0, 1}}, // no first line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p3.x << ", " << c.p3.y);
        double X = kUntouched, Y = kUntouched, o[4];
        int32_t ok = 1;
        Calc_crs4ten(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y, c.p4.x, c.p4.y, &X, &Y, &o[0], &o[1],
                     &o[2], &o[3], &ok);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(X, kUntouched);
        EXPECT_EQ(Y, kUntouched);
    }
}

TEST(MathkitLines, TwoCircles) {
    const struct {
        P c1;
        double r1;
        P c2;
        double r2;
        P expected;
    } cases[] = {
        {{0, 0}, 5, {8, 0}, 5, {4, 3}},   // centre line north: right is east
        {{0, 0}, -5, {8, 0}, 5, {4, -3}}, // negative r1: the left one
        {{0, 0}, 5, {0, 8}, 5, {-3, 4}},  // centre line east: right is south
        {{0, 0}, -5, {0, 8}, 5, {3, 4}},         {{0, 0}, 2, {5, 0}, 3, {2, 0}}, // touching from outside
        {{0, 0}, -2, {5, 0}, 3, {2, 0}},         {{0, 0}, 5, {2, 0}, 3, {5, 0}}, // touching from inside
        {{0, 0}, 2, {5.00000005, 0}, 3, {2, 0}}, // a gap within 1e-7 still touches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r1 << " " << c.c2.x << ", " << c.c2.y);
        double X = kUntouched, Y = kUntouched;
        ASSERT_EQ(Calc_cm2en(c.c1.x, c.c1.y, c.r1, c.c2.x, c.c2.y, c.r2, &X, &Y), 0);
        EXPECT_NEAR(X, c.expected.x, 1e-6);
        EXPECT_NEAR(Y, c.expected.y, 1e-6);
    }
    // Crossing circles in general position: on both circles, +r1 right and -r1 left.
    const P c1{12.3, 45.6}, c2{30.1, 40.2};
    for (double r1 : {20.5, -20.5}) {
        double X, Y;
        ASSERT_EQ(Calc_cm2en(c1.x, c1.y, r1, c2.x, c2.y, 15.25, &X, &Y), 0);
        EXPECT_NEAR(dist(c1, {X, Y}), 20.5, kEps);
        EXPECT_NEAR(dist(c2, {X, Y}), 15.25, kEps);
        EXPECT_GT(side_of(c1, c2, {X, Y}) * r1, 0);
    }
}

TEST(MathkitLines, CirclesThatDoNotMeet) {
    const struct {
        P c1;
        double r1;
        P c2;
        double r2;
    } cases[] = {
        {{0, 0}, 2, {5.001, 0}, 3}, // apart
        {{0, 0}, 5, {1, 0}, 1},     // one inside the other
        {{0, 0}, 5, {0, 0}, 5},     // concentric
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c2.x << " r " << c.r2);
        double X = kUntouched, Y = kUntouched;
        EXPECT_NE(Calc_cm2en(c.c1.x, c.c1.y, c.r1, c.c2.x, c.c2.y, c.r2, &X, &Y), 0);
        EXPECT_EQ(X, kUntouched);
        EXPECT_EQ(Y, kUntouched);
    }
}

struct CircleHit {
    int32_t status;
    P point;
};

CircleHit line_circle(P a, P b, P s, P e, double r) {
    CircleHit hit{-1, {kUntouched, kUntouched}};
    double o[4];
    Calc_crs4cir(a.x, a.y, b.x, b.y, 0.0, 1, s.x, s.y, e.x, e.y, r, 2, &hit.point.x, &hit.point.y, &o[0],
                 &o[1], &o[2], &o[3], &hit.status);
    return hit;
}

TEST(MathkitLines, LineAndCircle) {
    // The circle as the caller passes it: centre (cx, cy), diameter ends below and above in Y.
    const struct {
        P centre;
        double r;
        P a, b;
        P first, second; // diameter low Y -> high Y, then swapped
    } cases[] = {
        {{0, 0}, 5, {3, -10}, {3, 10}, {3, 4}, {3, -4}}, // further along +Y first
        {{0, 0}, 5, {3, 10}, {3, -10}, {3, 4}, {3, -4}}, // the line's own direction does not choose
        // A north-south line: both points level in Y, so the one right of +Y (south) first.
        {{0, 0}, 5, {-10, 3}, {10, 3}, {-4, 3}, {4, 3}},
        {{100, 200}, 10, {90, 205}, {110, 205}, {100 - std::sqrt(75.0), 205}, {100 + std::sqrt(75.0), 205}},
        {{0, 0}, 5, {5, -10}, {5, 10}, {5, 0}, {5, 0}}, // tangent: one point twice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << ", " << c.a.y << " -> " << c.b.x << ", " << c.b.y);
        const P low{c.centre.x, c.centre.y - c.r}, high{c.centre.x, c.centre.y + c.r};
        const CircleHit one = line_circle(c.a, c.b, low, high, c.r);
        const CircleHit two = line_circle(c.a, c.b, high, low, c.r);
        ASSERT_NE(one.status, 0);
        ASSERT_NE(two.status, 0);
        EXPECT_NEAR(one.point.x, c.first.x, 1e-6);
        EXPECT_NEAR(one.point.y, c.first.y, 1e-6);
        EXPECT_NEAR(two.point.x, c.second.x, 1e-6);
        EXPECT_NEAR(two.point.y, c.second.y, 1e-6);
    }
    // An oblique line and diameter: both points on line and circle, the first further along s -> e.
    const P centre{-7.5, 12.25}, s{-7.5 - 3, 12.25 - 4}, e{-7.5 + 3, 12.25 + 4}, a{-20, 5}, b{10, 18};
    const CircleHit one = line_circle(a, b, s, e, 5.0);
    const CircleHit two = line_circle(a, b, e, s, 5.0);
    ASSERT_NE(one.status, 0);
    ASSERT_NE(two.status, 0);
    for (P p : {one.point, two.point}) {
        EXPECT_NEAR(dist(centre, p), 5.0, kEps);
        EXPECT_NEAR(side_of(a, b, p), 0.0, kEps);
    }
    EXPECT_GT(dist(one.point, two.point), 1.0);
    auto along_se = [&](P p) { return (p.x - centre.x) * (e.x - s.x) + (p.y - centre.y) * (e.y - s.y); };
    EXPECT_GT(along_se(one.point), along_se(two.point));
}

TEST(MathkitLines, LineMissesCircle) {
    const struct {
        P a, b;
    } cases[] = {
        {{5.001, -10}, {5.001, 10}}, // just outside
        {{40, 40}, {50, 41}},
        {{1, 1}, {1, 1}}, // no line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << ", " << c.a.y);
        const CircleHit hit = line_circle(c.a, c.b, {0, -5}, {0, 5}, 5.0);
        EXPECT_EQ(hit.status, 0);
        EXPECT_EQ(hit.point.x, kUntouched);
        EXPECT_EQ(hit.point.y, kUntouched);
    }
}

} // namespace
