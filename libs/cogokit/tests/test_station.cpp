// Station heights and the closed-form resections from two and three known points.

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

namespace {

// Circle reading toward p from a station with the given orientation (azimuth = reading + orientation).
int32_t reading(const NCogoPoint& station, const NCogoPoint& p, double orientation) {
    // atan2 takes the Y difference first, so azimuths count from +X toward +Y.
    return rad_to_units(std::atan2(p.Y - station.Y, p.X - station.X) - orientation);
}

// Builds one sighting in both forms the two-point resection can use: circle reading with distance,
// and position in the instrument's own frame. Both come from the same station and orientation, so
// they agree until a test alters one of them. A horiz_dist of 0 stands for no distance measured.
NSTN2PtObs two_point_obs(const NCogoPoint& station, double orientation, const NCogoPoint& p,
                         bool withDistance) {
    NSTN2PtObs o{};
    o.point = p;
    o.horiz_angle = reading(station, p, orientation);
    o.zenith = 5184000;
    double dx = p.X - station.X;
    double dy = p.Y - station.Y;
    // Local frame: x along the zero direction of the circle, y a quarter circle clockwise.
    o.local_x = dx * std::cos(orientation) + dy * std::sin(orientation);
    // This turns the grid difference back by the orientation. With orientation 0 the local values
    // are simply dx and dy; a point at azimuth equal to the orientation gets local_y 0.
    o.local_y = -dx * std::sin(orientation) + dy * std::cos(orientation);
    o.horiz_dist = withDistance ? std::hypot(dx, dy) : 0.0;
    return o;
}

// A direction with a level zenith and no height offset, for tests that look at plan position and
// orientation.
NSTNAngleObs angle_obs(const NCogoPoint& station, double orientation, const NCogoPoint& p) {
    return NSTNAngleObs{p, reading(station, p, orientation), 5184000, 0.0};
}

} // namespace

// The station height is benchmark height plus second argument minus third: 100 + 1.5 - 2.25 =
// 99.25. A negative third argument therefore raises the result.
TEST(CogoStationHeight, Benchmark) {
    EXPECT_DOUBLE_EQ(NSTNSeaLevelCalcByBM(100.0, 1.5, 2.25), 99.25);
    EXPECT_DOUBLE_EQ(NSTNSeaLevelCalcByBM(0.0, 0.0, -3.0), 3.0);
}

TEST(CogoStationHeight, FromZenithThroughTheThreePointResection) {
    // Quarter-circle readings put the station exactly at the origin; A carries the height 10 m away.
    struct Case {
        const char* name;
        int32_t zenith;
        double offset;
        double z;
    };
    // The height is the point's height plus the offset, less 10 / tan(zenith). At 45 degrees up
    // that is 50 - 10 = 40. Straight up and down have no finite height, so the zenith is held one
    // arc-minute (pi / 10800) away from the vertical; the first then gives about 50 - 34377.5 =
    // -34327.5.
    const Case cases[] = {
        {"level sighting: point height plus offset", 5184000, 1.25, 51.25},
        {"face 2 level sighting", 15552000, 0.0, 50.0},
        {"45 degrees up", 2592000, 0.0, 40.0},
        {"straight up counts as one arc-minute", 0, 0.0, 50.0 - 10.0 / std::tan(kPi / 10800)},
        {"straight down counts as one arc-minute less", 10368000, 0.0, 50.0 + 10.0 / std::tan(kPi / 10800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSTNAngleObs a{pt3(10, 0, 50), 0, c.zenith, c.offset};
        // This point and the next carry no height, so the station's Z can come from A alone.
        NSTNAngleObs b{pt(0, 10), 5184000, 5184000, 0};
        NSTNAngleObs d{pt(-10, -10), 12960000, 5184000, 0};
        NSTNResult r{};
        ASSERT_EQ(NSTN3PtResect(&a, &b, &d, &r), NCOGO_OK);
        EXPECT_EQ(r.station.flags, NCOGO_XYZ);
        EXPECT_NEAR(r.station.Z, c.z, 1e-6);
    }
}

TEST(CogoTwoPointResection, OneDistanceRecoversTheStation) {
    const NCogoPoint S = pt(1000, 2000);
    const double omega = 0.7;
    struct Case {
        const char* name;
        NCogoPoint p;
        NCogoPoint q;
        bool distOnFirst;
    };
    // The distance goes to one of the two points in each row, so the other residual must stay
    // exactly 0. The rows vary which point has it and how wide the angle at the station is.
    const Case cases[] = {
        {"distance to the first", pt(1100, 2050), pt(950, 2120), true},
        {"distance to the second", pt(1100, 2050), pt(950, 2120), false},
        {"wide angle", pt(1300, 2000), pt(700, 2010), true},
        {"narrow angle", pt(1030, 2010), pt(1300, 2060), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSTN2PtObs a = two_point_obs(S, omega, c.p, c.distOnFirst);
        NSTN2PtObs b = two_point_obs(S, omega, c.q, !c.distOnFirst);
        NSTN2PtResult r{};
        ASSERT_EQ(NSTN2PtResect(&a, &b, &r), NCOGO_OK);
        EXPECT_NEAR(r.station.X, S.X, 1e-4);
        EXPECT_NEAR(r.station.Y, S.Y, 1e-4);
        EXPECT_EQ(r.station.flags, NCOGO_XY);
        // The orientation comes from the first sighting whichever carried the distance.
        int64_t expectedOmega = rad_to_units(omega);
        // 8 units are half an arc-second, which leaves room for the readings having been rounded
        // to whole units.
        EXPECT_LE(angle_gap(r.orientation, expectedOmega), 8);
        EXPECT_EQ(r.base_check, 0.0);
        EXPECT_NEAR(c.distOnFirst ? r.dist_residual1 : r.dist_residual2, 0.0, 1e-4);
        EXPECT_EQ(c.distOnFirst ? r.dist_residual2 : r.dist_residual1, 0.0);
    }
}

TEST(CogoTwoPointResection, CollinearSightings) {
    // P at 100 m, Q further on the same ray: the station lies d before P on the line from Q.
    NSTN2PtObs p{};
    p.point = pt(100, 0);
    p.horiz_angle = 1000;
    p.zenith = 5184000;
    p.horiz_dist = 30;
    // Q starts as a copy of P so that both carry the same circle reading. With no angle between
    // the sightings there is no triangle to solve, and the station has to come from the line
    // through the known points: 100 - 30 = 70.
    NSTN2PtObs q = p;
    q.point = pt(200, 0);
    q.horiz_dist = 0;
    NSTN2PtResult r{};
    ASSERT_EQ(NSTN2PtResect(&p, &q, &r), NCOGO_OK);
    EXPECT_NEAR(r.station.X, 70.0, 1e-9);
    EXPECT_NEAR(r.station.Y, 0.0, 1e-9);
    // P lies at azimuth 0 and reads 1000, so the orientation is 0 - 1000.
    EXPECT_EQ(r.orientation, -1000);
    // Directions half a circle apart: the station lies between them, d from P.
    q.horiz_angle = 1000 + 10368000;
    ASSERT_EQ(NSTN2PtResect(&p, &q, &r), NCOGO_OK);
    EXPECT_NEAR(r.station.X, 130.0, 1e-9);
    EXPECT_NEAR(r.station.Y, 0.0, 1e-9);
    // From 130 the view to P at 100 runs toward -X, azimuth 10368000, and the reading of 1000 is
    // taken off that.
    EXPECT_EQ(r.orientation, 10368000 - 1000);
}

// With a distance on both sightings the station comes from fitting local_x and local_y to the
// known points. The measured distances then serve as checks and do not move the station.
TEST(CogoTwoPointResection, TwoDistancesUseTheLocalFigure) {
    const NCogoPoint S = pt(-500, 300);
    const double omega = 2.1;
    NSTN2PtObs a = two_point_obs(S, omega, pt3(-400, 350, 20), true);
    NSTN2PtObs b = two_point_obs(S, omega, pt3(-560, 420, 24), true);
    // Distances off by a few millimetres: only the checks see them.
    a.horiz_dist += 0.004;
    b.horiz_dist -= 0.003;
    a.height_diff = 1.2;
    a.height_offset = 1.5;
    b.height_diff = 5.0;
    b.height_offset = 1.4;
    NSTN2PtResult r{};
    ASSERT_EQ(NSTN2PtResect(&a, &b, &r), NCOGO_OK);
    EXPECT_NEAR(r.station.X, S.X, 1e-9);
    EXPECT_NEAR(r.station.Y, S.Y, 1e-9);
    // The residual is measured minus computed distance, so a reading 4 mm too long shows as +0.004
    // and one 3 mm too short as -0.003.
    EXPECT_NEAR(r.dist_residual1, 0.004, 1e-9);
    EXPECT_NEAR(r.dist_residual2, -0.003, 1e-9);
    EXPECT_NEAR(r.base_check, 0.0, 1e-9);
    // Heights: 20 - 1.2 + 1.5 = 20.3 and 24 - 5 + 1.4 = 20.4.
    EXPECT_EQ(r.station.flags, NCOGO_XYZ);
    // The two heights are averaged, (20.3 + 20.4) / 2 = 20.35, and the disagreement is first minus
    // second.
    EXPECT_NEAR(r.station.Z, 20.35, 1e-12);
    EXPECT_NEAR(r.height_disagreement, -0.1, 1e-12);

    // A local figure that is too short shows in the base check.
    b.local_x *= 0.999;
    b.local_y *= 0.999;
    ASSERT_EQ(NSTN2PtResect(&a, &b, &r), NCOGO_OK);
    // The known points are sqrt(160 * 160 + 70 * 70) = 174.642 apart. Shrinking b alone by a
    // thousandth leaves the local figure at about 174.539, so the check is positive, near 0.103.
    double known = std::hypot(-560 + 400, 420 - 350.0);
    double local = std::hypot(b.local_x - a.local_x, b.local_y - a.local_y);
    EXPECT_NEAR(r.base_check, known - local, 1e-9);
}

TEST(CogoTwoPointResection, Refusals) {
    const NCogoPoint S = pt(0, 0);
    NSTN2PtObs a = two_point_obs(S, 0, pt(100, 0), true);
    NSTN2PtObs b = two_point_obs(S, 0, pt(0, 100), false);
    NSTN2PtResult r{};
    // This marker has to survive each refusal below, which shows that a refused call leaves
    // base_check as it was. It must be set before the loop, as r is shared by the rows.
    r.base_check = 77.0;
    struct Case {
        const char* name;
        NSTN2PtObs a;
        NSTN2PtObs b;
        int32_t result;
    };
    NSTN2PtObs noPlan = a;
    noPlan.point.flags = NCOGO_Z;
    NSTN2PtObs sameSpot = b;
    sameSpot.point = a.point;
    NSTN2PtObs noDist = a;
    noDist.horiz_dist = 0;
    NSTN2PtObs tooLong = a;
    // The angle at the station is a right angle, so the base of 141.4 is the longest side and no
    // triangle has a side of 150.
    tooLong.horiz_dist = 150; // the known points are only 141 m apart
    NSTN2PtObs bothA = a;
    // Both sightings need a distance here, otherwise the local positions would not be used and
    // their coincidence would go unnoticed.
    NSTN2PtObs bothB = two_point_obs(S, 0, pt(0, 100), true);
    bothB.local_x = a.local_x;
    bothB.local_y = a.local_y;
    // The station would be the first point itself: there is nothing to orient by.
    NSTN2PtObs atFirst = a;
    atFirst.local_x = atFirst.local_y = 0;
    // Seen from (100, 0), so the local figure has the right length and the refusal comes from the
    // station's place, not from a bad fit.
    NSTN2PtObs secondForAtFirst = two_point_obs(pt(100, 0), 0, pt(0, 100), true);
    const Case cases[] = {
        {"point without plan", noPlan, b, NCOGO_E_POINT},
        {"same known point", a, sameSpot, NCOGO_E_COINCIDENT},
        {"no distance", noDist, b, NCOGO_E_NO_DISTANCE},
        {"distance longer than the base", tooLong, b, NCOGO_E_GEOMETRY},
        {"local positions coincide", bothA, bothB, NCOGO_E_COINCIDENT},
        {"station on the first point", atFirst, secondForAtFirst, NCOGO_E_GEOMETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NSTN2PtResect(&c.a, &c.b, &r), c.result);
        EXPECT_EQ(r.base_check, 77.0);
    }
}

TEST(CogoThreePointResection, RecoversTheStation) {
    struct Case {
        const char* name;
        NCogoPoint S;
        double omega;
        NCogoPoint A, B, C;
    };
    // The orientations 5.9 and 3.3 lie beyond half a circle and must come back less a full circle,
    // about -0.383 and -2.983 radians. The grid row checks that large coordinates do not cost the
    // millimetre.
    const Case cases[] = {
        {"inside the triangle", pt(0, 0), 0.4, pt(100, 10), pt(-40, 90), pt(-50, -80)},
        {"outside the triangle", pt(500, 500), 5.9, pt(700, 480), pt(650, 620), pt(720, 560)},
        {"grid coordinates", pt(-35000.123, 62000.456), 3.3, pt(-34800, 62010), pt(-35010, 62300),
         pt(-35200, 61850)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSTNAngleObs a = angle_obs(c.S, c.omega, c.A);
        NSTNAngleObs b = angle_obs(c.S, c.omega, c.B);
        NSTNAngleObs d = angle_obs(c.S, c.omega, c.C);
        NSTNResult r{};
        r.sd_x = 55.0;
        ASSERT_EQ(NSTN3PtResect(&a, &b, &d, &r), NCOGO_OK);
        EXPECT_NEAR(r.station.X, c.S.X, 1e-3);
        EXPECT_NEAR(r.station.Y, c.S.Y, 1e-3);
        EXPECT_EQ(r.station.flags, NCOGO_XY);
        EXPECT_EQ(r.station.Z, 0.0);
        EXPECT_LE(angle_gap(r.orientation, rad_to_units(c.omega)), 16);
        EXPECT_GE(r.orientation, -10368000);
        EXPECT_LT(r.orientation, 10368000);
        EXPECT_EQ(r.sd_x, 55.0); // only the station and the orientation are written
    }
}

// A right angle at the station makes the chord from A to B a diameter of the circle through A, B
// and the station, so its centre is the midpoint (5, 5). The tangent of that angle has no finite
// value, so a centre worked out from it would fail here.
TEST(CogoThreePointResection, QuarterCircleAnglesUseChordMidpoints) {
    const NCogoPoint S = pt(0, 0);
    NSTNAngleObs a{pt(10, 0), 0, 5184000, 0};
    NSTNAngleObs b{pt(0, 10), 5184000, 5184000, 0};
    NSTNAngleObs c{pt(-10, -10), 5184000 + 2592000 + 5184000, 5184000, 0}; // 225 degrees
    NSTNResult r{};
    ASSERT_EQ(NSTN3PtResect(&a, &b, &c, &r), NCOGO_OK);
    EXPECT_NEAR(r.station.X, S.X, 1e-12);
    EXPECT_NEAR(r.station.Y, S.Y, 1e-12);
    EXPECT_EQ(r.orientation, 0);
}

// From any place on the same arc the three points show the same two angles, so the readings cannot
// tell one station from another and the resection has no single answer.
TEST(CogoThreePointResection, Refusals) {
    // Station (-100, 0) and the three points on the circle of radius 100 about the origin; the angles at
    // the station are exactly 30 degrees each.
    NSTNAngleObs a{pt(50, -100 * std::sin(kPi / 3)), -1728000, 5184000, 0};
    NSTNAngleObs b{pt(100, 0), 0, 5184000, 0};
    NSTNAngleObs c{pt(50, 100 * std::sin(kPi / 3)), 1728000, 5184000, 0};
    NSTNResult r{};
    EXPECT_EQ(NSTN3PtResect(&a, &b, &c, &r), NCOGO_E_GEOMETRY);
    // A second point on B's ray adds no angle. The calls below put the equal readings in the
    // second and third place, the first and second, and then the first and third, so that each
    // pair is tested.
    NSTNAngleObs same = b;
    same.point = pt(200, 0);
    EXPECT_EQ(NSTN3PtResect(&a, &b, &same, &r), NCOGO_E_SAME_DIRECTION);
    EXPECT_EQ(NSTN3PtResect(&b, &same, &a, &r), NCOGO_E_SAME_DIRECTION);
    NSTNAngleObs backToA = c;
    backToA.horiz_angle = a.horiz_angle;
    EXPECT_EQ(NSTN3PtResect(&a, &b, &backToA, &r), NCOGO_E_SAME_DIRECTION);
    NSTNAngleObs noPlan = c;
    noPlan.point.flags = 0;
    EXPECT_EQ(NSTN3PtResect(&a, &b, &noPlan, &r), NCOGO_E_POINT);
}
