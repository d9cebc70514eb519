// Reference arc definitions, positions against the arc, and polygon areas.

#include <vector>

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

namespace {

void expect_arc(int32_t startDir, int32_t endDir, double radius, double length, int32_t central) {
    NREFArcParams p{};
    ASSERT_EQ(NREFGetArcParams(&p), NCOGO_OK);
    EXPECT_EQ(p.start_dir, startDir);
    EXPECT_EQ(p.end_dir, endDir);
    EXPECT_NEAR(p.radius, radius, 1e-9);
    EXPECT_NEAR(p.arc_length, length, 1e-4);
    EXPECT_EQ(p.central_angle, central);
}

} // namespace

TEST(CogoArc, RadiusAndEndDirectionCases) {
    struct Case {
        const char* name;
        double radius;
        int32_t endDir;
        double cx, cy;
        int32_t central;
        int32_t radial;
    };
    const Case cases[] = {
        {"right turn", 100, 5184000, 0, 100, 5184000, 15552000},
        {"left turn", -100, 15552000, 0, -100, -5184000, 5184000},
    };
    const NCogoPoint start = pt(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(NREFSetArcByRadiusHAngle(&start, 0, c.radius, c.endDir), NCOGO_OK);
        expect_arc(0, c.endDir, c.radius, 157.0796, c.central);
        // The centre and the radial direction show in the position of the centre's neighbours:
        // a point 10 m from the centre toward the start lies 90 m from the arc on its inner side.
        NCogoPoint inner =
            pt(c.cx + 10 * std::cos(units_to_rad(c.radial)), c.cy + 10 * std::sin(units_to_rad(c.radial)));
        NREFPosition pos{};
        ASSERT_EQ(NREFCalcArc(&inner, &pos), NCOGO_OK);
        // Directions from the centre are truncated to whole units: one unit is 3e-5 m on this arc.
        EXPECT_NEAR(pos.along, 0.0, 1e-4);
        EXPECT_NEAR(pos.across, c.radius > 0 ? 90.0 : -90.0, 1e-9);
    }
    // Start direction east: the centre lands exactly 100 m south of the start.
    ASSERT_EQ(NREFSetArcByRadiusHAngle(&start, 5184000, 100, 10368000), NCOGO_OK);
    NCogoPoint centre = pt(-100, 0);
    NREFPosition pos{};
    EXPECT_EQ(NREFCalcArc(&centre, &pos), NCOGO_E_COINCIDENT);
}

TEST(CogoArc, ArcLengthCases) {
    const NCogoPoint start = pt(0, 0);
    ASSERT_EQ(NREFSetArcByRadiusArcLen(&start, 1000, 10, 100), NCOGO_OK);
    // Longer than the circumference: one full circle, the end direction stored unreduced.
    expect_arc(1000, 20737000, 10, 62.83185, 20736000);
    ASSERT_EQ(NREFSetArcByRadiusArcLen(&start, 0, -50, 50 * kPi / 2), NCOGO_OK);
    expect_arc(0, -5184000, -50, 78.5398, -5184000);
    ASSERT_EQ(NREFSetArcByRadiusArcLen(&start, -1, 50, 10), NCOGO_OK);
    NREFArcParams p{};
    NREFGetArcParams(&p);
    EXPECT_EQ(p.start_dir, 20735999);
}

TEST(CogoArc, TwoPointsAndTangents) {
    NCogoPoint start = pt3(0, 0, 10);
    NCogoPoint end = pt3(100, 100, 30);
    ASSERT_EQ(NREFSetArcByCoord(&start, &end, 0, 5184000), NCOGO_OK);
    expect_arc(0, 5184000, 100, 157.0796, 5184000);
    // Heights are interpolated along the curve: half-way along, half the rise.
    NCogoPoint mid = pt3(100 * std::sin(kPi / 4), 100 - 100 * std::cos(kPi / 4), 25);
    NREFPosition pos{};
    ASSERT_EQ(NREFCalcArc(&mid, &pos), NCOGO_OK);
    EXPECT_NEAR(pos.along, 78.5398, 1e-4);
    EXPECT_NEAR(pos.across, 0.0, 1e-6);
    EXPECT_NEAR(pos.height_diff, 5.0, 1e-4);

    // An end the curve cannot reach: the start height is the reference all along.
    NCogoPoint far = pt3(100, 120, 30);
    ASSERT_EQ(NREFSetArcByCoord(&start, &far, 0, 5184000), NCOGO_OK);
    ASSERT_EQ(NREFCalcArc(&mid, &pos), NCOGO_OK);
    EXPECT_NEAR(pos.height_diff, 15.0, 1e-9);

    // Semicircle.
    NCogoPoint top = pt(0, 200);
    ASSERT_EQ(NREFSetArcByCoord(&start, &top, 0, 10368000), NCOGO_OK);
    expect_arc(0, 10368000, 100, 100 * kPi, 10368000);
    NCogoPoint onArc = pt(100, 100);
    ASSERT_EQ(NREFCalcArc(&onArc, &pos), NCOGO_OK);
    EXPECT_NEAR(pos.along, 157.0796, 1e-4);
    EXPECT_NEAR(pos.across, 0.0, 1e-5);
    // Semicircle turning left.
    NCogoPoint bottom = pt(0, -200);
    ASSERT_EQ(NREFSetArcByCoord(&start, &bottom, 0, 10368000), NCOGO_OK);
    expect_arc(0, 10368000, -100, 100 * kPi, -10368000);
}

TEST(CogoArc, SetFailuresLeaveNoArc) {
    const NCogoPoint start = pt(0, 0);
    const NCogoPoint noPlan = pt(0, 0, 0, NCOGO_Z);
    NCogoPoint p = pt(1, 1);
    NREFPosition pos{};
    struct Case {
        const char* name;
        int32_t result;
        int32_t got;
    };
    ASSERT_EQ(NREFSetArcByRadiusHAngle(&start, 0, 100, 5184000), NCOGO_OK);
    const NCogoPoint end = pt(10, 10);
    const NCogoPoint onTangent = pt(10, 0);
    const Case cases[] = {
        {"coord: no plan", NCOGO_E_POINT, NREFSetArcByCoord(&noPlan, &end, 0, 100)},
        {"coord: same point", NCOGO_E_COINCIDENT, NREFSetArcByCoord(&start, &start, 0, 100)},
        {"coord: same direction", NCOGO_E_GEOMETRY, NREFSetArcByCoord(&start, &end, 100, 100 + 20736000)},
        {"coord: semicircle end on the start tangent", NCOGO_E_GEOMETRY,
         NREFSetArcByCoord(&start, &onTangent, 0, 10368000)},
        {"coord: end tangent through the start", NCOGO_E_GEOMETRY,
         NREFSetArcByCoord(&start, &end, 0, deg(225))},
        {"angle: zero radius", NCOGO_E_ARG, NREFSetArcByRadiusHAngle(&start, 0, 0, 100)},
        {"angle: same direction", NCOGO_E_GEOMETRY, NREFSetArcByRadiusHAngle(&start, 5, 100, 5)},
        {"angle: no plan", NCOGO_E_POINT, NREFSetArcByRadiusHAngle(&noPlan, 0, 10, 100)},
        {"length: zero length", NCOGO_E_ARG, NREFSetArcByRadiusArcLen(&start, 0, 10, 0)},
        {"length: zero radius", NCOGO_E_ARG, NREFSetArcByRadiusArcLen(&start, 0, 0, 10)},
        {"length: no plan", NCOGO_E_POINT, NREFSetArcByRadiusArcLen(&noPlan, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.result);
    }
    EXPECT_EQ(NREFCalcArc(&p, &pos), NCOGO_E_NOT_SET);
    // The parameters of the last stored arc are still reported.
    NREFArcParams params{};
    NREFGetArcParams(&params);
    EXPECT_EQ(params.radius, 100.0);
}

TEST(CogoArc, PositionsOnTheFirstArc) {
    const NCogoPoint start = pt(0, 0);
    ASSERT_EQ(NREFSetArcByRadiusHAngle(&start, 0, 100, 5184000), NCOGO_OK);
    struct Case {
        NCogoPoint p;
        double along;
        double across;
    };
    const Case cases[] = {
        {pt(100, 100), 157.0796, 0.0}, {pt(0, 10), 0.0, 10.0},          {pt(50, 13.3975), 52.3599, 0.0},
        {pt(-10, 0), -10.0, 0.0},      {pt(110, 100), 157.0796, -10.0}, {pt(120, 110), 167.0796, -20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.X << "," << c.p.Y);
        NREFPosition pos{};
        ASSERT_EQ(NREFCalcArc(&c.p, &pos), NCOGO_OK);
        EXPECT_NEAR(pos.along, c.along, 1e-4);
        EXPECT_NEAR(pos.across, c.across, 1e-4);
        EXPECT_EQ(pos.foot.flags, 0);
        EXPECT_EQ(pos.foot.X, 0.0);
        EXPECT_EQ(pos.height_diff, 0.0); // the start has no height
    }
    ASSERT_EQ(NREFSetArcByRadiusHAngle(&start, 0, -100, 15552000), NCOGO_OK);
    NCogoPoint left = pt(0, -10);
    NREFPosition pos{};
    ASSERT_EQ(NREFCalcArc(&left, &pos), NCOGO_OK);
    EXPECT_NEAR(pos.along, 0.0, 1e-9);
    EXPECT_NEAR(pos.across, -10.0, 1e-9);
    NCogoPoint noPlan = pt(1, 1, 0, NCOGO_Z);
    EXPECT_EQ(NREFCalcArc(&noPlan, &pos), NCOGO_E_POINT);
}

// Every region around arcs turning either way, against the tangent-frame construction. Left arcs
// beyond their end the long way round, and the part of long arcs past a half circle, used to come
// out on the wrong side.
TEST(CogoArc, PositionsAgreeWithTangentFrames) {
    struct Arc {
        double radius;
        double centralDeg; // signed like the radius
        int32_t startDir;
    };
    const Arc arcs[] = {
        {100, 90, 0},       {-100, -90, 0},        {50, 180, deg(30)}, {-50, -180, deg(300)},
        {30, 200, deg(10)}, {-30, -260, deg(123)}, {80, 45, deg(200)}, {-80, -135, deg(75)},
    };
    const NCogoPoint start = pt(1000, 2000);
    for (const Arc& arc : arcs) {
        SCOPED_TRACE(testing::Message() << "radius " << arc.radius << " central " << arc.centralDeg);
        const int32_t endDir =
            static_cast<int32_t>(((deg(arc.centralDeg) + arc.startDir) % 20736000 + 20736000) % 20736000);
        ASSERT_EQ(NREFSetArcByRadiusHAngle(&start, arc.startDir, arc.radius, endDir), NCOGO_OK);
        NREFArcParams params{};
        NREFGetArcParams(&params);
        const double r = std::fabs(arc.radius);
        const double sign = arc.radius > 0 ? 1.0 : -1.0;
        const double a = units_to_rad(arc.startDir);
        const double b = a + units_to_rad(params.central_angle);
        // Centre to the right of the start direction for a right turn, to the left otherwise.
        const double cx = start.X + sign * r * std::cos(a + kPi / 2);
        const double cy = start.Y + sign * r * std::sin(a + kPi / 2);
        const double ex =
            cx + r * std::cos(std::atan2(start.Y - cy, start.X - cx) + units_to_rad(params.central_angle));
        const double ey =
            cy + r * std::sin(std::atan2(start.Y - cy, start.X - cx) + units_to_rad(params.central_angle));
        const double total = std::fabs(units_to_rad(params.central_angle));
        for (double k = 0.25; k <= 2.0; k += 0.35) {
            for (int step = 0; step < 72; ++step) {
                const double phi = step * 5.0 * kPi / 180.0 + 0.013;
                NCogoPoint p = pt(cx + k * r * std::cos(phi), cy + k * r * std::sin(phi));
                // Angle at the centre from the start radius, in the turning direction.
                double m = std::atan2(p.Y - cy, p.X - cx) - std::atan2(start.Y - cy, start.X - cx);
                while (m <= -kPi)
                    m += 2 * kPi;
                while (m > kPi)
                    m -= 2 * kPi;
                double turn = sign * m;
                if (std::fabs(std::fabs(turn) - kPi / 2) < 0.01)
                    continue; // the ray a quarter circle behind the start radius jumps by design
                double along = 0;
                double across = 0;
                if (turn >= 0 && turn <= total) {
                    along = r * turn;
                    across = sign * (r - k * r);
                } else if (turn < 0 && turn + 2 * kPi <= total) {
                    along = r * (turn + 2 * kPi);
                    across = sign * (r - k * r);
                } else if (turn > -kPi / 2 && turn < 0) {
                    along = (p.X - start.X) * std::cos(a) + (p.Y - start.Y) * std::sin(a);
                    across = -(p.X - start.X) * std::sin(a) + (p.Y - start.Y) * std::cos(a);
                } else {
                    along = params.arc_length + (p.X - ex) * std::cos(b) + (p.Y - ey) * std::sin(b);
                    across = -(p.X - ex) * std::sin(b) + (p.Y - ey) * std::cos(b);
                }
                SCOPED_TRACE(testing::Message() << "k " << k << " phi " << phi << " turn " << turn);
                NREFPosition pos{};
                ASSERT_EQ(NREFCalcArc(&p, &pos), NCOGO_OK);
                EXPECT_NEAR(pos.along, along, 1e-4 * r);
                EXPECT_NEAR(pos.across, across, 1e-4 * r);
            }
        }
    }
}

// A left arc of radius 100 turning a quarter circle, off the axes. A point 100 m from the centre,
// 100 degrees clockwise of the start radius, lies 170 degrees round the circle past the arc's
// end: along the end tangent S + 100 sin 170 = 157.0796 + 17.3648, and to the left of it
// -100 + 100 cos 170 = -198.4808. Measuring that 170 degrees from the far side (350 degrees)
// would put the point back beside the arc, at 139.715 along and 1.5 m across.
TEST(CogoArc, LeftArcBeyondItsEndTheLongWayRound) {
    const NCogoPoint start = pt(1000, 2000);
    const int32_t startDir = deg(30);
    ASSERT_EQ(NREFSetArcByRadiusHAngle(&start, startDir, -100, deg(300)), NCOGO_OK);
    // The centre lies 100 m to the left of the start direction.
    const double cx = 1000 + 100 * std::cos(units_to_rad(deg(300)));
    const double cy = 2000 + 100 * std::sin(units_to_rad(deg(300)));
    const double startRadius = std::atan2(2000 - cy, 1000 - cx);
    const double g = startRadius + 100.0 * kPi / 180.0;
    const NCogoPoint p = pt(cx + 100 * std::cos(g), cy + 100 * std::sin(g));
    NREFPosition pos{};
    ASSERT_EQ(NREFCalcArc(&p, &pos), NCOGO_OK);
    EXPECT_NEAR(pos.along, 174.4444, 1e-3);
    EXPECT_NEAR(pos.across, -198.4808, 1e-3);
}

TEST(CogoArea, SmallPolygons) {
    struct Case {
        const char* name;
        std::vector<NCogoPoint> points;
        double area;
    };
    const NCogoPoint skip = pt(500, 500, 0, NCOGO_Z);
    const Case cases[] = {
        {"square", {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)}, 100.0},
        {"square reversed", {pt(0, 10), pt(10, 10), pt(10, 0), pt(0, 0)}, 100.0},
        {"skipped record first", {skip, pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)}, 100.0},
        {"skipped record inside", {pt(0, 0), pt(10, 0), skip, pt(10, 10), pt(0, 10)}, 100.0},
        {"skipped record last", {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10), skip}, 100.0},
        {"two points", {pt(0, 0), pt(10, 0)}, 0.0},
        {"triangle far from the origin", {pt(1e6, 1e6), pt(1e6 + 3, 1e6), pt(1e6, 1e6 + 4)}, 6.0},
        {"concave L", {pt(0, 0), pt(2, 0), pt(2, 1), pt(1, 1), pt(1, 2), pt(0, 2)}, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(NCogoCalcArea(c.points.data(), static_cast<int32_t>(c.points.size())), c.area, 1e-9);
    }
    NCogoPoint square[4] = {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)};
    EXPECT_EQ(NCogoCalcArea(square, 0), 0.0);
    EXPECT_EQ(NCogoCalcArea(square, -5), 0.0);
    EXPECT_EQ(NCogoCalcArea(nullptr, 4), 0.0);
}

// Counts above 32767 used to run a 16-bit index past its range.
TEST(CogoArea, LargeCountsNeitherWrapNorOverrun) {
    // 40000 records of which only the last four carry a plan position.
    std::vector<NCogoPoint> sparse(40000, pt(1, 1, 0, 0));
    sparse[39996] = pt(0, 0);
    sparse[39997] = pt(10, 0);
    sparse[39998] = pt(10, 10);
    sparse[39999] = pt(0, 10);
    EXPECT_NEAR(NCogoCalcArea(sparse.data(), 40000), 100.0, 1e-9);

    // A regular polygon of 100000 vertices against its closed form.
    const int n = 100000;
    const double radius = 250.0;
    std::vector<NCogoPoint> ring;
    ring.reserve(n);
    for (int i = 0; i < n; ++i)
        ring.push_back(
            pt(5000 + radius * std::cos(2 * kPi * i / n), -7000 + radius * std::sin(2 * kPi * i / n)));
    double expected = 0.5 * n * radius * radius * std::sin(2 * kPi / n);
    EXPECT_NEAR(NCogoCalcArea(ring.data(), n), expected, 1e-6);
}
