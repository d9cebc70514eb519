// The stored base line, the vertical two-point plane and the three-point plane.

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

// NREFSetBaseLine stores the line and NREFCalc measures against it, so the set must come first.
// along runs from p1 toward p2, and across is positive a quarter turn from +X toward +Y: beside a
// line along +X, Y = 5 gives 5; beside a line along +Y, X = 30 gives -30.
TEST(CogoBaseLine, Positions) {
    struct Case {
        const char* name;
        NCogoPoint p1, p2, p;
        double along, across;
        NCogoPoint foot;
        double dz;
    };
    // Heights on both ends are interpolated: halfway along a rise of 10 the foot is at 5, so a
    // point at 7 is 2 above it. One known height holds for the whole line. If the point or the
    // entire line lacks a height, the foot carries only plan flags and height_diff is 0.
    const Case cases[] = {
        {"graded line", pt3(0, 0, 0), pt3(100, 0, 10), pt3(50, 5, 7), 50, 5, pt3(50, 0, 5), 2},
        {"point without height", pt3(0, 0, 0), pt3(100, 0, 10), pt(-10, -5), -10, -5, pt(-10, 0, 0, NCOGO_XY),
         0},
        {"only the second has a height", pt(0, 0), pt3(100, 0, 10), pt3(50, 0, 12), 50, 0, pt3(50, 0, 10), 2},
        {"only the first has a height", pt3(0, 0, 4), pt(0, 100), pt3(30, 30, 1), 30, -30, pt3(0, 30, 4), -3},
        {"no heights", pt(0, 0), pt(0, 100), pt3(30, 30, 1), 30, -30, pt(0, 30, 0, NCOGO_XY), 0},
        {"diagonal", pt(0, 0), pt(10, 10), pt(0, 10), std::sqrt(50.0), std::sqrt(50.0), pt(5, 5, 0, NCOGO_XY),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(NREFSetBaseLine(&c.p1, &c.p2), NCOGO_OK);
        NREFPosition pos{};
        ASSERT_EQ(NREFCalc(&c.p, &pos), NCOGO_OK);
        EXPECT_NEAR(pos.along, c.along, 1e-12);
        EXPECT_NEAR(pos.across, c.across, 1e-12);
        EXPECT_NEAR(pos.foot.X, c.foot.X, 1e-12);
        EXPECT_NEAR(pos.foot.Y, c.foot.Y, 1e-12);
        EXPECT_NEAR(pos.foot.Z, c.foot.Z, 1e-12);
        EXPECT_EQ(pos.foot.flags, c.foot.flags);
        EXPECT_NEAR(pos.height_diff, c.dz, 1e-12);
    }
}

TEST(CogoBaseLine, Refusals) {
    NCogoPoint a = pt(1, 1);
    // Same plan position as a but with a height. The line is judged in plan, so this pair is still
    // coincident.
    NCogoPoint b = pt(1, 1, 5, NCOGO_XYZ);
    NCogoPoint noPlan = pt(0, 0, 0, NCOGO_Z);
    EXPECT_EQ(NREFSetBaseLine(&a, &noPlan), NCOGO_E_POINT);
    EXPECT_EQ(NREFSetBaseLine(&a, &b), NCOGO_E_COINCIDENT);
    NREFPosition pos{};
    NCogoPoint p = pt(3, 3);
    // The base line is shared state that outlives a test. When Positions has run first, this also
    // checks that a refused set drops the old line instead of leaving it in use.
    EXPECT_EQ(NREFCalc(&p, &pos), NCOGO_E_NOT_SET);
    NCogoPoint c = pt(5, 5);
    ASSERT_EQ(NREFSetBaseLine(&a, &c), NCOGO_OK);
    EXPECT_EQ(NREFCalc(&noPlan, &pos), NCOGO_E_POINT);
}

namespace {

// Where a sighting from S (instrument height included) meets the vertical plane through p1 and p2,
// by solving the two plan lines with Cramer's rule and climbing along the zenith angle.
struct Pierce {
    double x, y, z, along;
};
Pierce pierce_vertical(const NCogoPoint& p1, const NCogoPoint& p2, const NCogoPoint& S, double hS, double ha,
                       double zen) {
    double ex = p2.X - p1.X;
    double ey = p2.Y - p1.Y;
    double dx = std::cos(ha);
    double dy = std::sin(ha);
    // S + t d = p1 + s e
    double det = dx * (-ey) - dy * (-ex);
    double rx = p1.X - S.X;
    double ry = p1.Y - S.Y;
    double t = (rx * (-ey) - ry * (-ex)) / det;
    double s = (dx * ry - dy * rx) / det;
    double x = S.X + t * dx;
    double y = S.Y + t * dy;
    // t is a plan distance because (dx, dy) has unit length, so the climb is t / tan(zen): 10 m at
    // a zenith of 80 degrees rises 1.7633. s is a fraction of p1-p2 and is scaled to a length.
    return Pierce{x, y, hS + t / std::tan(zen), s * std::hypot(ex, ey)};
}

} // namespace

TEST(CogoTwoPointPlane, WorkedExamples) {
    NCogoPoint p1 = pt3(0, 0, 0);
    NCogoPoint p2 = pt3(0, 10, 0);
    ASSERT_EQ(NREFSet2PtBasePlane(&p1, &p2), NCOGO_OK);
    NCogoPoint station = pt3(-10, 5, 0);
    struct Case {
        const char* name;
        int32_t ha;
        int32_t zenith;
        NCogoPoint station;
        int32_t result;
        double along, up;
        NCogoPoint out;
    };
    const double m = NCOGO_NO_VALUE;
    // From (-10, 5) the plane x = 0 is 10 m away, so the level sighting hits at the instrument
    // height, 1.5, and 80 degrees (4608000) gives 1.5 + 1.7633 = 3.2633. A sighting with no hit
    // still returns 0 and shows the miss through NCOGO_NO_VALUE alone, so callers must test the
    // outputs too. A station on the line is an error.
    const Case cases[] = {
        {"level sighting", 0, 5184000, station, 0, 5, 1.5, pt3(0, 5, 1.5)},
        {"80 degrees", 0, 4608000, station, 0, 5, 3.2633, pt3(0, 5, 3.2633)},
        {"face 2", 10368000, 20736000 - 4608000, station, 0, 5, 3.2633, pt3(0, 5, 3.2633)},
        {"station on the line", 0, 5184000, pt3(0, 30, 0), NCOGO_E_GEOMETRY, m, m, pt3(m, m, m)},
        {"parallel to the plane", 5184000, 5184000, station, 0, m, m, pt3(m, m, m)},
        {"straight up", 0, 0, station, 0, m, m, pt3(m, m, m)},
        {"straight down", 0, 10368000, station, 0, m, m, pt3(m, m, m)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoPoint out{};
        double along = 0;
        double up = 0;
        EXPECT_EQ(NREFCalc2PtPlane(c.ha, c.zenith, &c.station, 1.5, &out, &along, &up), c.result);
        EXPECT_NEAR(along, c.along, 1e-4);
        EXPECT_NEAR(up, c.up, 1e-4);
        EXPECT_NEAR(out.X, c.out.X, 1e-9);
        EXPECT_NEAR(out.Y, c.out.Y, 1e-9);
        EXPECT_NEAR(out.Z, c.out.Z, 1e-4);
        // The flags claim full coordinates even when these are the markers, so they do not tell a
        // hit from a miss.
        EXPECT_EQ(out.flags, NCOGO_XYZ);
    }
}

TEST(CogoTwoPointPlane, AgreesWithDirectIntersection) {
    NCogoPoint p1 = pt3(120, -40, 12.5);
    NCogoPoint p2 = pt3(80, 35, 14);
    ASSERT_EQ(NREFSet2PtBasePlane(&p1, &p2), NCOGO_OK);
    NCogoPoint station = pt3(10, 0, 3.25);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // The first sighting, at -25 degrees, passes outside p1, which lies near -20 degrees from
        // the station, so a negative along is covered. The zenith below runs from 70 to 108
        // degrees and crosses the horizontal at i = 10.
        int32_t ha = deg(-25 + 2.5 * i);
        int32_t zen = deg(70 + 2.0 * i);
        NCogoPoint out{};
        double along = 0;
        double up = 0;
        ASSERT_EQ(NREFCalc2PtPlane(ha, zen, &station, 1.6, &out, &along, &up), NCOGO_OK);
        // The helper gets the angles back from whole units, so rounding affects both sides alike
        // and the tolerance can stay at 1e-9.
        Pierce e = pierce_vertical(p1, p2, station, station.Z + 1.6, units_to_rad(ha), units_to_rad(zen));
        EXPECT_NEAR(out.X, e.x, 1e-9);
        EXPECT_NEAR(out.Y, e.y, 1e-9);
        EXPECT_NEAR(out.Z, e.z, 1e-9);
        EXPECT_NEAR(along, e.along, 1e-9);
        // up is measured from the height of p1, not from the station.
        EXPECT_NEAR(up, e.z - p1.Z, 1e-9);
    }
}

TEST(CogoTwoPointPlane, OriginWithoutHeight) {
    NCogoPoint p1 = pt(0, 0, 99, NCOGO_XY); // the Z field is not a height
    NCogoPoint p2 = pt3(0, 10, 0);
    // A warning, not a refusal: the plane is stored and usable, and the warning is kept with it
    // and returned by later calculations.
    ASSERT_EQ(NREFSet2PtBasePlane(&p1, &p2), NCOGO_W_INCOMPLETE);
    NCogoPoint station = pt3(-10, 5, 0);
    NCogoPoint out{};
    double along = 0;
    double up = 0;
    EXPECT_EQ(NREFCalc2PtPlane(0, 4608000, &station, 1.5, &out, &along, &up), NCOGO_W_INCOMPLETE);
    EXPECT_NEAR(along, 5.0, 1e-9);
    // Without a height at p1 there is no zero to measure up from, so it is reported as 0. out.Z
    // stays valid because it comes from the station and the zenith angle.
    EXPECT_EQ(up, 0.0);
    EXPECT_NEAR(out.Z, 1.5 + 10.0 / std::tan(80.0 * kPi / 180.0), 1e-4);
    // Degenerate sightings keep the stored warning too.
    EXPECT_EQ(NREFCalc2PtPlane(0, 0, &station, 1.5, &out, &along, &up), NCOGO_W_INCOMPLETE);
    EXPECT_EQ(along, NCOGO_NO_VALUE);

    NCogoPoint noPlan = pt(0, 0, 0, NCOGO_Z);
    EXPECT_EQ(NREFSet2PtBasePlane(&noPlan, &p2), NCOGO_E_POINT);
    // The refused set has cleared the plane that worked a few lines earlier, so there is no
    // falling back on old geometry.
    EXPECT_EQ(NREFCalc2PtPlane(0, 4608000, &station, 1.5, &out, &along, &up), NCOGO_E_NOT_SET);
    EXPECT_EQ(NREFSet2PtBasePlane(&p2, &p2), NCOGO_E_COINCIDENT);
}

namespace {

// alongW is measured from p1 along the sloping line to p2, and alongV from p1 within the plane at
// right angles to it. Both mean nothing when hits is false.
struct PlaneHit {
    NCogoPoint p;
    double alongW;
    double alongV;
    bool hits;
};

// Direct ray-plane intersection with the plane's normal turned toward the station.
PlaneHit pierce_plane(const NCogoPoint& p1, const NCogoPoint& p2, const NCogoPoint& p3, const NCogoPoint& S,
                      double ha, double zen) {
    double e1[3] = {p2.X - p1.X, p2.Y - p1.Y, p2.Z - p1.Z};
    double e2[3] = {p3.X - p1.X, p3.Y - p1.Y, p3.Z - p1.Z};
    double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                   e1[0] * e2[1] - e1[1] * e2[0]};
    double toS[3] = {S.X - p1.X, S.Y - p1.Y, S.Z - p1.Z};
    // A normal facing the station makes one sign test enough below, and it also sets the sense of
    // alongV. In a level plane with p1-p2 along +X, n points up for a station above and alongV
    // runs along +Y; from below both turn round.
    if (n[0] * toS[0] + n[1] * toS[1] + n[2] * toS[2] < 0)
        for (double& v : n)
            v = -v;
    double d[3] = {std::sin(zen) * std::cos(ha), std::sin(zen) * std::sin(ha), std::cos(zen)};
    double den = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
    // The sighting runs parallel to the plane or away from it. Past this test den is negative, so
    // t is positive for a station off the plane. From (3, 3, 10) straight down onto z = 0, with n
    // = (0, 0, 100), den is -100 and t is 10.
    if (den >= 0)
        return PlaneHit{{}, 0, 0, false};
    double t = -(n[0] * toS[0] + n[1] * toS[1] + n[2] * toS[2]) / den;
    NCogoPoint p = pt3(S.X + t * d[0], S.Y + t * d[1], S.Z + t * d[2]);
    double rel[3] = {p.X - p1.X, p.Y - p1.Y, p.Z - p1.Z};
    double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    // n x e1 lies in the plane and is square to p1-p2. It depends on the turned n, so the turn has
    // to come first.
    double v[3] = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]};
    double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return PlaneHit{p, (rel[0] * e1[0] + rel[1] * e1[1] + rel[2] * e1[2]) / l1,
                    (rel[0] * v[0] + rel[1] * v[1] + rel[2] * v[2]) / lv, true};
}

} // namespace

TEST(CogoThreePointPlane, AgreesWithDirectIntersectionFromBothSides) {
    const NCogoPoint p1 = pt3(50, 0, 10);
    const NCogoPoint p2 = pt3(40, 30, 14);
    const NCogoPoint p3 = pt3(60, 20, 30);
    // Set once for all stations: a calculation from one side must not spoil the next one from the
    // other side.
    ASSERT_EQ(NREFSet3PtBasePlane(&p1, &p2, &p3), NCOGO_OK);
    // Stations on either side; the stored plane turns toward each in turn.
    const NCogoPoint stations[] = {pt3(0, 0, 0), pt3(100, 20, 5), pt3(0, 10, -3), pt3(120, 0, 40)};
    for (const NCogoPoint& st : stations) {
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(testing::Message() << st.X << "," << st.Y << " sighting " << i);
            // Aims near plan position (50, 15) and fans out from -0.24 to +0.20 rad, so the
            // sightings meet the plane from every station. The zenith varies from 0.2 rad above
            // level to 0.1 below.
            double ha = std::atan2(15.0 - st.Y, 50.0 - st.X) + (i - 6) * 0.04;
            double zen = kPi / 2 + (i % 4 - 2) * 0.1;
            NCogoPoint out{};
            double w = 0;
            double v = 0;
            ASSERT_EQ(NREFCalc3PtPlane(rad_to_units(ha), rad_to_units(zen), &st, 1.5, &out, &w, &v),
                      NCOGO_OK);
            // The helper takes no instrument height, so the 1.5 passed to the function is added
            // here.
            NCogoPoint eye = pt3(st.X, st.Y, st.Z + 1.5);
            PlaneHit e = pierce_plane(p1, p2, p3, eye, units_to_rad(rad_to_units(ha)),
                                      units_to_rad(rad_to_units(zen)));
            ASSERT_TRUE(e.hits);
            EXPECT_NEAR(out.X, e.p.X, 1e-7);
            EXPECT_NEAR(out.Y, e.p.Y, 1e-7);
            EXPECT_NEAR(out.Z, e.p.Z, 1e-7);
            EXPECT_NEAR(w, e.alongW, 1e-7);
            EXPECT_NEAR(v, e.alongV, 1e-7);
        }
    }
}

TEST(CogoThreePointPlane, WithoutThirdPointMatchesTheTwoPointPlane) {
    const NCogoPoint p1 = pt3(120, -40, 12.5);
    const NCogoPoint p2 = pt3(80, 35, 14);
    // With no third point the plane is the vertical one through p1 and p2. It is stored apart from
    // the two-point plane: setting that one next must leave this one usable.
    ASSERT_EQ(NREFSet3PtBasePlane(&p1, &p2, nullptr), NCOGO_OK);
    ASSERT_EQ(NREFSet2PtBasePlane(&p1, &p2), NCOGO_OK);
    const NCogoPoint station = pt3(10, 0, 3.25);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        int32_t ha = deg(-20 + 4 * i);
        int32_t zen = deg(75 + 3 * i);
        NCogoPoint a{};
        NCogoPoint b{};
        double w = 0;
        double v = 0;
        double along = 0;
        double up = 0;
        ASSERT_EQ(NREFCalc3PtPlane(ha, zen, &station, 1.6, &a, &w, &v), NCOGO_OK);
        ASSERT_EQ(NREFCalc2PtPlane(ha, zen, &station, 1.6, &b, &along, &up), NCOGO_OK);
        // Only the points are compared, since w follows the sloping line in space while along is a
        // plan distance.
        EXPECT_NEAR(a.X, b.X, 1e-7);
        EXPECT_NEAR(a.Y, b.Y, 1e-7);
        EXPECT_NEAR(a.Z, b.Z, 1e-7);
    }
}

TEST(CogoThreePointPlane, RefusalsAndMisses) {
    const NCogoPoint p1 = pt3(0, 0, 0);
    const NCogoPoint p2 = pt3(10, 0, 0);
    const NCogoPoint p3 = pt3(0, 10, 0);
    const NCogoPoint inLine = pt3(20, 0, 0);
    const NCogoPoint plan = pt(0, 10);
    struct Case {
        const char* name;
        const NCogoPoint* a;
        const NCogoPoint* b;
        const NCogoPoint* c;
        int32_t result;
    };
    // Three points on one line leave the plane free to turn about it. A repeated point is reported
    // as coincident instead, though it would also leave the three in line.
    const Case cases[] = {
        {"on one line", &p1, &p2, &inLine, NCOGO_E_GEOMETRY},
        {"p3 equals p1", &p1, &p2, &p1, NCOGO_E_COINCIDENT},
        {"p2 equals p1", &p1, &p1, &p3, NCOGO_E_COINCIDENT},
        {"p3 without height", &p1, &p2, &plan, NCOGO_E_POINT},
        {"p1 without height", &plan, &p2, &p3, NCOGO_E_POINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NREFSet3PtBasePlane(c.a, c.b, c.c), c.result);
    }
    NCogoPoint out{};
    double w = 0;
    double v = 0;
    NCogoPoint above = pt3(3, 3, 10);
    // The refused sets above leave no plane to calculate with.
    EXPECT_EQ(NREFCalc3PtPlane(0, 10368000, &above, 0, &out, &w, &v), NCOGO_E_NOT_SET);

    // A level plane: looking up from above misses it, looking down hits it.
    ASSERT_EQ(NREFSet3PtBasePlane(&p1, &p2, &p3), NCOGO_OK);
    EXPECT_EQ(NREFCalc3PtPlane(0, deg(30), &above, 0, &out, &w, &v), NCOGO_OK);
    // As with the two-point plane, a miss returns NCOGO_OK and only the markers reveal it.
    EXPECT_EQ(out.X, NCOGO_NO_VALUE);
    EXPECT_EQ(w, NCOGO_NO_VALUE);
    EXPECT_EQ(NREFCalc3PtPlane(0, 10368000 - 1, &above, 0, &out, &w, &v), NCOGO_OK);
    // One unit off straight down shifts the hit by about 3e-6 over the 10 m drop, within the
    // tolerance of 1e-5.
    EXPECT_NEAR(out.X, 3.0, 1e-5);
    EXPECT_NEAR(out.Z, 0.0, 1e-9);
    NCogoPoint inPlane = pt3(3, 3, 0);
    // A station in the plane is on neither side, so there is no way to turn the normal toward it.
    EXPECT_EQ(NREFCalc3PtPlane(0, 10368000, &inPlane, 0, &out, &w, &v), NCOGO_E_GEOMETRY);
}
