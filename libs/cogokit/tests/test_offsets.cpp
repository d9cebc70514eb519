// Offset observations: two-point target, round objects, corners and line points.

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

// NCalc2PtTarget extends the line from a through b: the target is b + (b - a) * extension /
// spacing, and a spacing of 0 stands for the measured distance a-b. With a at height 0, b at
// height 1 and extension 0.5, spacing 0 gives 1 + 0.5 / 1 = 1.5, while spacing 2 gives 1 + 0.5 / 2
// = 1.25.
TEST(CogoOffsets, TwoPointTargetCases) {
    struct Case {
        const char* name;
        NCogoPoint a;
        NCogoPoint b;
        double spacing;
        double extension;
        int32_t result;
        NCogoPoint expected;
        // Distance a-b taken from the coordinates. The given spacing does not replace it: it stays
        // 1 in the row with spacing 2.
        double measured;
    };
    const Case cases[] = {
        {"beyond b by the measured distance", pt3(0, 0, 0), pt3(0, 0, 1), 0, 0.5, 0, pt3(0, 0, 1.5), 1},
        {"scaled by the given spacing", pt3(0, 0, 0), pt3(0, 0, 1), 2, 0.5, 0, pt3(0, 0, 1.25), 1},
        {"no extension returns b", pt3(1, 2, 3), pt3(4, 6, 3), 0, 0, 0, pt3(4, 6, 3), 5},
        {"backwards toward a", pt3(0, 0, 0), pt3(3, 4, 0), 0, -5, 0, pt3(0, 0, 0), 5},
        {"negative spacing", pt3(0, 0, 0), pt3(0, 0, 1), -1, 0.5, NCOGO_E_ARG, pt3(9, 9, 9), -7},
        {"same point", pt3(1, 1, 1), pt3(1, 1, 1), 0, 0.5, NCOGO_E_COINCIDENT, pt3(9, 9, 9), -7},
        {"a without height", pt(0, 0), pt3(0, 0, 1), 0, 0.5, NCOGO_E_POINT, pt3(9, 9, 9), -7},
        {"b without plan", pt3(0, 0, 0), pt(0, 0, 1, NCOGO_Z), 0, 0.5, NCOGO_E_POINT, pt3(9, 9, 9), -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start at values that no successful row expects, so the refused rows prove
        // that the function leaves them as the caller set them.
        NCogoPoint out = pt3(9, 9, 9);
        double measured = -7;
        EXPECT_EQ(NCalc2PtTarget(&c.a, &c.b, c.spacing, c.extension, &measured, &out), c.result);
        EXPECT_NEAR(out.X, c.expected.X, 1e-12);
        EXPECT_NEAR(out.Y, c.expected.Y, 1e-12);
        EXPECT_NEAR(out.Z, c.expected.Z, 1e-12);
        EXPECT_EQ(out.flags, NCOGO_XYZ);
        EXPECT_DOUBLE_EQ(measured, c.measured);
    }
}

namespace {

// Directions are whole angle units, 20736000 to the full circle, so 5184000 is 90 degrees and
// 57600 is one degree. rimDistance is the level distance from the station to the near rim.
struct CircleSightings {
    int32_t left;
    int32_t right;
    int32_t rim;
    double rimDistance;
};

// Tangent and rim sightings of a circle worked out from its centre and radius directly.
CircleSightings sight_circle(const NCogoPoint& station, double cx, double cy, double radius,
                             double rimFraction) {
    double dx = cx - station.X;
    double dy = cy - station.Y;
    double dc = std::hypot(dx, dy);
    double phi = std::atan2(dy, dx);
    // A tangent meets the radius at a right angle, so sin(half) = radius / dc. The station must
    // lie outside the circle. For radius 2 at 10 m, half is asin(0.2), about 11.54 degrees.
    double half = std::asin(radius / dc);
    // A fraction of 0 aims at the centre, -1 along the left tangent and 1 along the right one.
    // Beyond that range the sighting misses the circle and the root below would be of a negative
    // number. With fraction 0 the distance is dc - radius: 3.5 for a centre at (3, -4) and radius
    // 1.5.
    double delta = rimFraction * half;
    // Near side of the circle along the rim sighting.
    double t =
        dc * std::cos(delta) - std::sqrt(radius * radius - dc * dc * std::sin(delta) * std::sin(delta));
    return CircleSightings{rad_to_units(phi - half), rad_to_units(phi + half), rad_to_units(phi + delta), t};
}

} // namespace

TEST(CogoOffsets, CircleWorkedExample) {
    // Radius 2, centre 10 m away at 30 degrees.
    const NCogoPoint station = pt3(0, 0, 0);
    // The level distance goes in the fourth field, horiz_dist. This sighting is about 2.865
    // degrees off the centre direction, so it reaches the rim at 10 cos(2.865) - sqrt(4 - (10
    // sin(2.865))^2) = 9.9875 - 1.9365 = 8.0510.
    NCogoAngDist rim{1893012, 5184000, 0, 8.050957, 0};
    NCogoAngDist obs{};
    NCogoPoint centre{};
    double radius = 0;
    ASSERT_EQ(
        NCalcOfsCircle(&rim, 1.5, 1063471, 5184000, 2392529, 5184000, &station, 1.5, &obs, &centre, &radius),
        NCOGO_OK);
    EXPECT_NEAR(centre.X, 8.660, 0.003);
    EXPECT_NEAR(centre.Y, 5.000, 0.003);
    EXPECT_NEAR(radius, 2.000, 0.002);
    EXPECT_EQ(centre.flags, NCOGO_XYZ);
    // The centre lies midway between the tangents: (1063471 + 2392529) / 2 = 1728000, which is 30
    // degrees. The two heights of 1.5 cancel, so the sighting to the centre stays level.
    EXPECT_EQ(obs.azimuth, 1728000);
    EXPECT_EQ(obs.zenith, 5184000);
    EXPECT_NEAR(obs.slope_dist, 10.0, 0.003);
}

// A round trip: sight_circle goes from a known circle to its sightings, and NCalcOfsCircle must
// get the circle back from them. The expected values therefore do not depend on the function under
// test.
TEST(CogoOffsets, CircleMatchesTheSightedCircle) {
    struct Case {
        double cx, cy, radius, rimFraction;
    };
    // The centres cover all four quadrants around the station, and the rim sighting falls on
    // either side of the centre direction as well as straight at it.
    const Case cases[] = {
        {8.66, 5.0, 2.0, 0.3},  {-30, 12, 0.4, -0.8}, {3, -4, 1.5, 0.0},
        {-100, -100, 25, 0.95}, {0.5, 20, 0.1, 0.5},
    };
    const NCogoPoint station = pt3(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " r " << c.radius);
        CircleSightings s = sight_circle(station, c.cx, c.cy, c.radius, c.rimFraction);
        NCogoAngDist rim{s.rim, 5184000, 0, s.rimDistance, 0};
        NCogoAngDist obs{};
        NCogoPoint centre{};
        double radius = 0;
        ASSERT_EQ(
            NCalcOfsCircle(&rim, 0, s.left, 5184000, s.right, 5184000, &station, 0, &obs, &centre, &radius),
            NCOGO_OK);
        // An error in direction moves the centre in proportion to its distance, so the tolerance
        // scales too: about 1 mm for the centre 10 m away.
        double tol = 1e-4 * std::hypot(c.cx, c.cy);
        EXPECT_NEAR(centre.X, c.cx, tol);
        EXPECT_NEAR(centre.Y, c.cy, tol);
        EXPECT_NEAR(radius, c.radius, tol);

        // Tangents in the other order, and every sighting on face 2, give the same centre.
        NCogoPoint swapped{};
        double r2 = 0;
        ASSERT_EQ(
            NCalcOfsCircle(&rim, 0, s.right, 5184000, s.left, 5184000, &station, 0, &obs, &swapped, &r2),
            NCOGO_OK);
        // Swapping the tangents may change no more than the last few bits, hence a comparison in
        // units of the last place instead of tol.
        EXPECT_DOUBLE_EQ(swapped.X, centre.X);
        EXPECT_DOUBLE_EQ(swapped.Y, centre.Y);
        // Face 2 turns the horizontal reading by half a circle, 10368000, wrapped at 20736000, and
        // replaces the zenith z by 20736000 - z: 5184000 becomes 15552000.
        NCogoAngDist rim2{static_cast<int32_t>((s.rim + 10368000) % 20736000), 15552000, 0, s.rimDistance, 0};
        NCogoPoint face2{};
        ASSERT_EQ(NCalcOfsCircle(&rim2, 0, (s.left + 10368000) % 20736000, 15552000,
                                 (s.right + 10368000) % 20736000, 15552000, &station, 0, &obs, &face2, &r2),
                  NCOGO_OK);
        EXPECT_NEAR(face2.X, centre.X, 1e-9);
        EXPECT_NEAR(face2.Y, centre.Y, 1e-9);
    }
}

TEST(CogoOffsets, CircleRefusals) {
    const NCogoPoint station = pt3(0, 0, 0);
    NCogoAngDist rim{1893012, 5184000, 0, 8.050957, 0};
    struct Case {
        const char* name;
        int32_t rimZenith, left, leftZenith, right, rightZenith;
        int32_t result;
    };
    // Equal or opposite tangents enclose no circle. Zeniths of 0, 10368000 and 20736000 are
    // vertical, so those sightings have no horizontal direction. In the last row the tangents are
    // 100000 units apart, under 2 degrees, and the rim sighting lies about 43 degrees outside
    // them.
    const Case cases[] = {
        {"tangents in one direction", 5184000, 1063471, 5184000, 1063471, 5184000, NCOGO_E_GEOMETRY},
        {"tangents opposite", 5184000, 1063471, 5184000, 1063471 + 10368000, 5184000, NCOGO_E_GEOMETRY},
        {"rim straight up", 0, 1063471, 5184000, 2392529, 5184000, NCOGO_E_POINT},
        {"left straight down", 5184000, 1063471, 10368000, 2392529, 5184000, NCOGO_E_POINT},
        {"right a full circle up", 5184000, 1063471, 5184000, 2392529, 20736000, NCOGO_E_POINT},
        {"rim outside both tangents", 5184000, 2392529 + 2000000, 5184000, 2392529 + 2100000, 5184000,
         NCOGO_E_POINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoAngDist r = rim;
        r.zenith = c.rimZenith;
        // The sevens show any write: a refused call must leave obs, centre and radius untouched.
        NCogoAngDist obs{7, 7, 7.0, 7.0, 7.0};
        NCogoPoint centre = pt(7, 7);
        double radius = 7;
        EXPECT_EQ(NCalcOfsCircle(&r, 0, c.left, c.leftZenith, c.right, c.rightZenith, &station, 0, &obs,
                                 &centre, &radius),
                  c.result);
        EXPECT_EQ(centre.X, 7.0);
        EXPECT_EQ(obs.azimuth, 7);
        EXPECT_EQ(radius, 7.0);
    }
}

// The closing observation of the centre used to report success whatever it returned.
TEST(CogoOffsets, CircleReportsItsClosingObservation) {
    NCogoAngDist rim{1893012, 5184000, 0, 8.050957, 0};
    NCogoAngDist obs{7, 7, 7.0, 7.0, 7.0};
    NCogoPoint centre{};
    double radius = 0;
    const NCogoPoint noPlan = pt(0, 0, 0, NCOGO_Z);
    // The sightings themselves are good here; the error comes from the station, which has a height
    // but no plan position to observe the centre from.
    EXPECT_EQ(NCalcOfsCircle(&rim, 0, 1063471, 5184000, 2392529, 5184000, &noPlan, 0, &obs, &centre, &radius),
              NCOGO_E_POINT);
    EXPECT_EQ(obs.azimuth, 7);
    EXPECT_EQ(obs.slope_dist, 7.0);

    // No distance to the rim puts the centre on the station: no direction to it.
    rim.horiz_dist = 0.0;
    const NCogoPoint station = pt3(0, 0, 0);
    EXPECT_EQ(
        NCalcOfsCircle(&rim, 0, 1063471, 5184000, 2392529, 5184000, &station, 0, &obs, &centre, &radius),
        NCOGO_E_COINCIDENT);
    // Unlike the call above, this failure does write obs: the 7 gives way to the marker. Callers
    // cannot count on obs being unchanged after every error.
    EXPECT_EQ(obs.azimuth, NCOGO_NO_ANGLE);
}

TEST(CogoOffsets, CircleObservationUsesTheCallersCentreHeight) {
    NCogoAngDist rim{1893012, 5184000, 0, 8.050957, 0};
    NCogoAngDist obs{};
    // centre is read as well as written: its Z is taken as the height of the centre even though
    // flags is 0. A caller must therefore set Z before the call, or the closing observation is
    // made to a stray height.
    NCogoPoint centre = pt(0, 0, 10.0, 0);
    double radius = 0;
    const NCogoPoint station = pt3(0, 0, 0);
    ASSERT_EQ(
        NCalcOfsCircle(&rim, 0, 1063471, 5184000, 2392529, 5184000, &station, 0, &obs, &centre, &radius),
        NCOGO_OK);
    EXPECT_EQ(centre.Z, 10.0);
    EXPECT_EQ(obs.zenith, 2592000); // 45 degrees up to a centre 10 m away and 10 m higher
    EXPECT_NEAR(obs.slope_dist, std::sqrt(200.0), 0.005);
}

// The corner and line functions have no instrument station to observe their point from: they
// return the point itself, the observation at the markers, and -1.
TEST(CogoOffsets, CornersGiveThePointAndRefuseTheObservation) {
    struct Case {
        const char* name;
        // Chooses the function: true calls NCalcOfsCorner4Pt, false calls NCalcOfsCorner3Pt, which
        // takes no d.
        bool four;
        NCogoPoint a, b, c, d;
        int32_t result;
        NCogoPoint expected;
    };
    // The three-point form drops a perpendicular from c onto line a-b and keeps the height of c.
    // The four-point form crosses lines a-b and c-d and keeps the height of d. The lines have no
    // ends: (6, 8) lies beyond b at (3, 4), and (5, 0) lies outside both walls of the last row.
    const Case cases[] = {
        {"foot on a-b", false, pt(0, 0), pt(10, 0), pt3(4, 3, 7), {}, NCOGO_E_ARG, pt3(4, 0, 7)},
        {"foot beyond b", false, pt(0, 0), pt(3, 4), pt3(6, 8, -1), {}, NCOGO_E_ARG, pt3(6, 8, -1)},
        {"diagonals", true, pt(0, 0), pt(10, 10), pt(0, 10), pt3(10, 0, 3), NCOGO_E_ARG, pt3(5, 5, 3)},
        {"walls meeting outside", true, pt(0, 0), pt(1, 0), pt(5, 5), pt3(5, 4, 2), NCOGO_E_ARG,
         pt3(5, 0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoAngDist obs{1, 2, 3.0, 4.0, 5.0};
        NCogoPoint out{};
        int32_t r = c.four ? NCalcOfsCorner4Pt(&c.a, &c.b, &c.c, &c.d, 0, &obs, &out, 1.5)
                           : NCalcOfsCorner3Pt(&c.a, &c.b, &c.c, 0, &obs, &out, 1.5);
        // The point is good although the result is an error code. The failures in the next test
        // return other codes.
        EXPECT_EQ(r, c.result);
        EXPECT_NEAR(out.X, c.expected.X, 1e-12);
        EXPECT_NEAR(out.Y, c.expected.Y, 1e-12);
        EXPECT_EQ(out.Z, c.expected.Z);
        EXPECT_EQ(out.flags, NCOGO_XYZ);
        EXPECT_EQ(obs.azimuth, NCOGO_NO_ANGLE);
        EXPECT_EQ(obs.zenith, NCOGO_NO_ANGLE);
        EXPECT_EQ(obs.slope_dist, NCOGO_NO_VALUE);
        EXPECT_EQ(obs.horiz_dist, 4.0); // only the first three fields belong to the observation
    }
}

TEST(CogoOffsets, CornerFailures) {
    NCogoAngDist obs{};
    NCogoPoint out = pt(9, 9);
    NCogoPoint a = pt(0, 0);
    NCogoPoint b = pt(10, 0);
    NCogoPoint plan = pt(4, 3);
    NCogoPoint full = pt3(4, 3, 1);
    EXPECT_EQ(NCalcOfsCorner3Pt(&a, &b, &plan, 0, &obs, &out, 0), NCOGO_E_POINT);
    EXPECT_EQ(NCalcOfsCorner3Pt(&a, &a, &full, 0, &obs, &out, 0), NCOGO_E_COINCIDENT);
    // Neither refusal above has touched out.
    EXPECT_EQ(out.X, 9.0);

    NCogoPoint c = pt(0, 5);
    NCogoPoint d = pt3(10, 5, 0);
    EXPECT_EQ(NCalcOfsCorner4Pt(&a, &b, &c, &d, 0, &obs, &out, 0), NCOGO_E_GEOMETRY); // parallel
    // A line without length is NCOGO_E_GEOMETRY here, while the three-point form above calls it
    // NCOGO_E_COINCIDENT.
    EXPECT_EQ(NCalcOfsCorner4Pt(&a, &a, &c, &d, 0, &obs, &out, 0), NCOGO_E_GEOMETRY); // no line a-b
    // d without a height: the plan intersection is already in `out`.
    NCogoPoint c2 = pt(5, -5);
    NCogoPoint d2 = pt(5, 5);
    EXPECT_EQ(NCalcOfsCorner4Pt(&a, &b, &c2, &d2, 0, &obs, &out, 0), NCOGO_E_POINT);
    // So out may hold a new plan position after an error: line y = 0 crosses line x = 5 at (5, 0),
    // and only then is the missing height found.
    EXPECT_DOUBLE_EQ(out.X, 5.0);
    EXPECT_DOUBLE_EQ(out.Y, 0.0);
}

TEST(CogoOffsets, LineHAFindsThePointOnTheSlopingLine) {
    const NCogoPoint p1 = pt3(0, 0, 0);
    const NCogoPoint p2 = pt3(0, 10, 10);
    const NCogoPoint station = pt3(-10, 5, 0);
    struct Case {
        const char* name;
        // Direction 0 runs along +X, so from (-10, 5) it meets the plane x = 0 at y = 5. Turning
        // by atan(15 / 10) adds 15 over the 10 m, giving y = 20, and the turn by -7 in 10 gives y
        // = -2.
        int32_t ha;
        NCogoPoint expected;
    };
    // The sighting crosses the vertical plane of the line at (0, y); the answer is the line's
    // point above that place, worked out as y along the 45 degree line.
    const Case cases[] = {
        {"before p2", 0, pt3(0, 5, 5)},
        {"beyond p2", rad_to_units(std::atan2(15.0, 10.0)), pt3(0, 20, 20)},
        {"behind p1", rad_to_units(std::atan2(-7.0, 10.0)), pt3(0, -2, -2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoAngDist obs{};
        NCogoPoint out{};
        // The level sighting from 1.5 above the station does not decide the height: the expected Z
        // values come from the line alone.
        EXPECT_EQ(NCalcOfsLineHA(&p1, &p2, c.ha, 5184000, &station, 1.5, &obs, &out, 0), NCOGO_E_ARG);
        EXPECT_NEAR(out.X, c.expected.X, 1e-5);
        EXPECT_NEAR(out.Y, c.expected.Y, 1e-5);
        EXPECT_NEAR(out.Z, c.expected.Z, 1e-5);
        EXPECT_EQ(out.flags, NCOGO_XYZ);
        EXPECT_EQ(obs.azimuth, NCOGO_NO_ANGLE);
        EXPECT_EQ(obs.slope_dist, NCOGO_NO_VALUE);
    }
    // The two-point plane is now the plane through p1 and p2.
    NCogoPoint hit{};
    double along = 0;
    double up = 0;
    // No plane was set in this test, so the call can only succeed on the one NCalcOfsLineHA
    // stored. Code that relies on its own two-point plane must set it again after calling that
    // function.
    ASSERT_EQ(NREFCalc2PtPlane(0, 5184000, &station, 0.0, &hit, &along, &up), NCOGO_OK);
    EXPECT_NEAR(along, 5.0, 1e-12);
}

TEST(CogoOffsets, LineHAFailures) {
    const NCogoPoint p1 = pt3(0, 0, 0);
    const NCogoPoint p2 = pt3(0, 10, 10);
    const NCogoPoint noPlan = pt(0, 0, 0, NCOGO_Z);
    const NCogoPoint planOnly = pt(0, 10);
    const NCogoPoint above = pt3(0, 0, 5);
    const NCogoPoint station = pt3(-10, 5, 0);
    const NCogoPoint onLine = pt3(0, 30, 0);
    struct Case {
        const char* name;
        const NCogoPoint* a;
        const NCogoPoint* b;
        const NCogoPoint* st;
        int32_t zenith;
        int32_t ha;
        int32_t result;
    };
    // The vertical line has height but no length in plan, so it fixes no vertical plane and counts
    // as coincident. The last row looks along +Y, the direction of the line itself.
    const Case cases[] = {
        {"p1 without plan", &noPlan, &p2, &station, 5184000, 0, NCOGO_E_POINT},
        {"p2 without height", &p1, &planOnly, &station, 5184000, 0, NCOGO_E_POINT},
        {"vertical line", &p1, &above, &station, 5184000, 0, NCOGO_E_COINCIDENT},
        {"station on the line", &p1, &p2, &onLine, 5184000, 0, NCOGO_E_GEOMETRY},
        // No pierce point: without the check the walk would report a point 134 million metres away.
        {"vertical sighting", &p1, &p2, &station, 0, 0, NCOGO_E_GEOMETRY},
        {"parallel to the plane", &p1, &p2, &station, 5184000, 5184000, NCOGO_E_GEOMETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoAngDist obs{7, 7, 7.0, 7.0, 7.0};
        NCogoPoint out = pt(7, 7);
        EXPECT_EQ(NCalcOfsLineHA(c.a, c.b, c.ha, c.zenith, c.st, 0, &obs, &out, 0), c.result);
        // Every row must fail before out or obs is written, in contrast to the test above, where
        // the point comes back with an error code.
        EXPECT_EQ(out.X, 7.0);
        EXPECT_EQ(obs.azimuth, 7);
    }
}
