// Remote elevation, remote distance and slope stakes.

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

// Angles count 57600 units to the degree, so 5472000 is 95 degrees. The base target lies 100 * sin
// 95 = 99.6195 out and 100 * cos 95 = -8.7156 high. A sighting at 80 degrees is 99.6195 / tan 80 =
// 17.5656 high at that distance, which puts it 17.5656 + 8.7156 = 26.2812 above the target.
TEST(CogoRemoteElevation, WorkedExample) {
    const int32_t ha = deg(37);
    NCogoAngDist base{ha, 5472000, 100.0, 0, 0}; // 95 degrees, slope distance 100
    ASSERT_EQ(NREMSetBase(&base), NCOGO_OK);
    struct Case {
        const char* name;
        int32_t ha;
        int32_t zenith;
        double x;
        double z;
    };
    // X is the offset across the base sighting, positive to the right: 99.6195 * tan 10 = 17.5656.
    // The face 2 row turns the circle by half and reads the zenith as 360 - 80 degrees, and must
    // give the same point as face 1.
    const Case cases[] = {
        {"same direction, 80 degrees", ha, 4608000, 0.0, 26.2812},
        {"10 degrees right", ha + 576000, 4608000, 17.5656, 26.2812},
        {"10 degrees left", ha - 576000, 4608000, -17.5656, 26.2812},
        {"face 2 reading", ha + 10368000, 20736000 - 4608000, 0.0, 26.2812},
        {"the base target itself", ha, 5472000, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoPoint out{};
        ASSERT_EQ(NREMCalc(c.ha, c.zenith, &out), NCOGO_OK);
        EXPECT_NEAR(out.X, c.x, 1e-4);
        EXPECT_EQ(out.Y, 0.0);
        EXPECT_NEAR(out.Z, c.z, 1e-4);
        EXPECT_EQ(out.flags, NCOGO_XYZ);
    }
}

TEST(CogoRemoteElevation, IndependentGeometry) {
    // Instrument at the origin; target 40 m away, 3 m below the horizon; object 12 m above it and
    // 5 m to the right of the base sighting. The heights follow from plain trigonometry.
    const double hd = 40.0;
    const double vd = -3.0;
    const double a = 0.3;
    NCogoAngDist base{rad_to_units(a), rad_to_units(kPi / 2 - std::atan2(vd, hd)), std::hypot(hd, vd), 0, 0};
    ASSERT_EQ(NREMSetBase(&base), NCOGO_OK);
    // The object's sighting: 5 m across at the base distance means a direction of atan(5/40).
    double side = std::atan2(5.0, hd);
    double objectHd = hd / std::cos(side);
    // The object is 9 m above the horizon at 40 / cos(side) = 40.3113 m. Brought back to 40 m that
    // makes 8.9305, so the expected Z is 8.9305 + 3 = 11.9305 and not 12.
    int32_t zen = rad_to_units(kPi / 2 - std::atan2(vd + 12.0, objectHd));
    NCogoPoint out{};
    ASSERT_EQ(NREMCalc(rad_to_units(a + side), zen, &out), NCOGO_OK);
    EXPECT_NEAR(out.X, 5.0, 1e-4);
    // The library takes the height at the base distance, not along the oblique sighting.
    EXPECT_NEAR(out.Z, hd * (vd + 12.0) / objectHd - vd, 1e-4);
}

TEST(CogoRemoteElevation, VerticalAndRightAngleLimits) {
    struct BaseCase {
        int32_t zenith;
        int32_t result;
    };
    // 16 units are one arc-second. Near straight up 16 is refused and 17 accepted; near straight
    // down 15 short of the half circle is refused and 16 short accepted.
    const BaseCase bases[] = {
        {16, NCOGO_E_VERTICAL},
        {17, NCOGO_OK},
        {10367985, NCOGO_E_VERTICAL},
        {10367984, NCOGO_OK},
        {20736000 - 16, NCOGO_E_VERTICAL},
        {0, NCOGO_E_VERTICAL},
    };
    for (const BaseCase& c : bases) {
        SCOPED_TRACE(c.zenith);
        NCogoAngDist base{0, c.zenith, 10.0, 0, 0};
        EXPECT_EQ(NREMSetBase(&base), c.result);
    }

    // The base is kept between calls and the last row above was refused, so the sightings below
    // need a new one.
    NCogoAngDist base{1000, 5184000, 10.0, 0, 0};
    ASSERT_EQ(NREMSetBase(&base), NCOGO_OK);
    struct CalcCase {
        const char* name;
        int32_t ha;
        int32_t zenith;
        int32_t result;
        bool xMarker;
        bool zMarker;
    };
    // Directions are judged by their difference from the base reading of 1000: 16 units short of a
    // quarter circle passes, 15 short does not, and the same margin passes on the left.
    const CalcCase cases[] = {
        {"just under a quarter right", 1000 + 5183984, 5184000, NCOGO_OK, false, false},
        {"a quarter right less 15", 1000 + 5183985, 5184000, NCOGO_E_RIGHT_ANGLE, true, false},
        {"just under a quarter left", 1000 - 5183984, 5184000, NCOGO_OK, false, false},
        {"behind", 1000 + 10368000, 5184000, NCOGO_E_RIGHT_ANGLE, true, false},
        {"straight up", 1000, 16, NCOGO_E_VERTICAL, false, true},
        {"straight down", 1000, 10367990, NCOGO_E_VERTICAL, false, true},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sevens tell a field that was written from one left alone. A right angle costs X but
        // still gives Z, and a vertical sighting gives no Z.
        NCogoPoint out = pt(7, 7, 7, 0);
        EXPECT_EQ(NREMCalc(c.ha, c.zenith, &out), c.result);
        EXPECT_EQ(out.X == NCOGO_NO_VALUE, c.xMarker);
        EXPECT_EQ(out.Z == NCOGO_NO_VALUE, c.zMarker);
        if (c.result == NCOGO_E_VERTICAL) {
            EXPECT_EQ(out.X, 7.0); // X is left alone for a vertical sighting
        }
        EXPECT_EQ(out.Y, 0.0);
        EXPECT_EQ(out.flags, NCOGO_XYZ);
    }
    // A refused base leaves nothing set.
    NCogoAngDist vertical{0, 0, 10.0, 0, 0};
    ASSERT_EQ(NREMSetBase(&vertical), NCOGO_E_VERTICAL);
    NCogoPoint out{};
    EXPECT_EQ(NREMCalc(0, 5184000, &out), NCOGO_E_NOT_SET);
    EXPECT_EQ(out.X, NCOGO_NO_VALUE);
    EXPECT_EQ(out.Z, NCOGO_NO_VALUE);
}

TEST(CogoRemoteDistance, Cases) {
    struct Case {
        const char* name;
        NCogoPoint a;
        NCogoPoint b;
        int32_t result;
        double sd, hd, dz;
        int32_t azimuth;
    };
    // Azimuths count from +X toward +Y, so 3 in X and 4 in Y give atan2(4, 3), and -2 in X gives
    // half a circle. Without a height on both points the height difference is 0 and the slope
    // distance equals the plan distance. The pair at (2, 2) is coincident although its Z values
    // differ, because its flags claim no height.
    const Case cases[] = {
        {"straight above", pt3(0, 0, 0), pt3(0, 0, 5), 0, 5, 0, 5, NCOGO_NO_ANGLE},
        {"same point", pt3(0, 0, 5), pt3(0, 0, 5), NCOGO_E_COINCIDENT, 0, 0, 0, NCOGO_NO_ANGLE},
        {"only one height", pt3(0, 0, 9), pt(3, 4), 0, 5, 5, 0, rad_to_units(std::atan2(4.0, 3.0))},
        {"only the other height", pt(0, 0), pt3(3, 4, 9), 0, 5, 5, 0, rad_to_units(std::atan2(4.0, 3.0))},
        {"plan points at one place", pt(2, 2, 9, NCOGO_XY), pt(2, 2, 1, NCOGO_XY), NCOGO_E_COINCIDENT, 0, 0,
         0, NCOGO_NO_ANGLE},
        {"3-4-12", pt3(1, 1, 1), pt3(4, 5, 13), 0, 13, 5, 12, rad_to_units(std::atan2(4.0, 3.0))},
        {"west", pt3(0, 0, 0), pt3(-2, 0, 0), 0, 2, 2, 0, 10368000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NRDMResult out{};
        EXPECT_EQ(NRDMCalcByCoord(&c.a, &c.b, &out), c.result);
        EXPECT_NEAR(out.slope_dist, c.sd, 1e-12);
        EXPECT_NEAR(out.horiz_dist, c.hd, 1e-12);
        EXPECT_NEAR(out.height_diff, c.dz, 1e-12);
        EXPECT_EQ(out.azimuth, c.azimuth);
    }
    NCogoPoint noPlan = pt(0, 0, 0, NCOGO_Z);
    NCogoPoint ok = pt(1, 1);
    NRDMResult out{};
    EXPECT_EQ(NRDMCalcByCoord(&noPlan, &ok, &out), NCOGO_E_POINT);
}

TEST(CogoSlopeStakes, DefinitionsAndCalculations) {
    struct Case {
        const char* name;
        double h1, d1, h2, d2;
        int32_t setResult;
        NCogoPoint q;
        int32_t calcResult;
        double horizontal, vertical, distance;
    };
    const double m = NCOGO_NO_VALUE;
    // Each slope is given as height and distance of two points. In the first row the line is down
    // to -3 at distance 6, so q at -2 is 1 above it. A level line has no crossing at another
    // height and an upright one no single height at its distance, so that result is the marker m.
    const Case cases[] = {
        // Falls 1 m for every 2 m: q sits 1 m above the slope line, 2 m outside where it meets q's height.
        {"falling slope", 0, 0, -2, 4, NCOGO_OK, pt3(0, 6, -2), NCOGO_OK, 2, 1, 6},
        {"point on the slope", 0, 0, -2, 4, NCOGO_OK, pt3(0, 4, -2), NCOGO_OK, 0, 0, 4},
        // Mirrored to negative distances: the same offsets.
        {"left side", 0, 0, -2, -4, NCOGO_OK, pt3(0, 6, -2), NCOGO_OK, 2, 1, 6},
        {"equal heights", 5, 1, 5, 3, NCOGO_W_LEVEL, pt3(0, 2, 6), NCOGO_W_LEVEL, m, 1, 2},
        {"equal distances", 1, 2, 3, 2, NCOGO_W_INCOMPLETE, pt3(0, 3, 4), NCOGO_W_INCOMPLETE, 1, m, 3},
    };
    const NCogoPoint base = pt(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(NBRSetSlope(c.h1, c.d1, c.h2, c.d2), c.setResult);
        double out[3] = {7, 7, 7};
        EXPECT_EQ(NBRCalc(&base, &c.q, out), c.calcResult);
        EXPECT_NEAR(out[0], c.horizontal, 1e-12);
        EXPECT_NEAR(out[1], c.vertical, 1e-12);
        EXPECT_NEAR(out[2], c.distance, 1e-12);
    }
}

// Distances on opposite sides (-1 and 1) and two identical points define no slope. A refusal also
// drops any slope set earlier, which is why NBRCalc then reports NCOGO_E_NOT_SET.
TEST(CogoSlopeStakes, Refusals) {
    EXPECT_EQ(NBRSetSlope(0, -1, 1, 1), NCOGO_E_ARG);
    double out[3] = {7, 7, 7};
    NCogoPoint base = pt(0, 0);
    NCogoPoint q = pt3(1, 1, 1);
    EXPECT_EQ(NBRCalc(&base, &q, out), NCOGO_E_NOT_SET);
    EXPECT_EQ(NBRSetSlope(2, 3, 2, 3), NCOGO_E_ARG);
    EXPECT_EQ(NBRCalc(&base, &q, out), NCOGO_E_NOT_SET);
    EXPECT_EQ(out[0], 7.0);

    // A valid slope goes in first so that the refusals below come from the points.
    ASSERT_EQ(NBRSetSlope(0, 0, -2, 4), NCOGO_OK);
    NCogoPoint planOnly = pt(1, 1);
    NCogoPoint noPlanBase = pt(0, 0, 0, NCOGO_Z);
    // A difference in height alone does not help: q must lie away from the base in plan.
    NCogoPoint atBase = pt3(0, 0, 1);
    EXPECT_EQ(NBRCalc(&base, &planOnly, out), NCOGO_E_POINT);
    EXPECT_EQ(NBRCalc(&noPlanBase, &q, out), NCOGO_E_POINT);
    EXPECT_EQ(NBRCalc(&base, &atBase, out), NCOGO_E_COINCIDENT);
}
