// Coordinates to observations and back, offsets from a line, grade from two distances.

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

// Exercises the public conversions between coordinates and observations, offsets from a line and
// grades from two distances. Tables of cases cover results and flags, a round trip checks that the
// two conversions invert each other, and separate tests hold the failure rule that a rejected call
// leaves the output as it was. Inputs whose plan positions coincide are the exception in the first
// conversion, which reports the code and still fills in what is defined.
TEST(CogoConversions, CoordToAngDistCases) {
    struct Case {
        const char* name;
        NCogoPoint from;
        NCogoPoint to;
        int32_t result;
        int32_t azimuth;
        int32_t zenith;
        double sd;
        double hd;
        double dz;
    };
    const Case cases[] = {
        // The zenith reads both Z fields whatever the flags; the distances follow the first point.
        {"plan first point", pt(0, 0, 0, NCOGO_XY), pt3(0, 10, 5), 0, 5184000, 3653853, 10.0, 10.0, 0.0},
        {"3-4-12", pt3(0, 0, 0), pt3(3, 4, 12), 0, rad_to_units(std::atan2(4.0, 3.0)),
         rad_to_units(std::atan2(5.0, 12.0)), 13.0, 5.0, 12.0},
        {"same plan, higher", pt3(1, 1, 0), pt3(1, 1, 5), NCOGO_E_COINCIDENT, NCOGO_NO_ANGLE, 0, 5.0, 0.0,
         5.0},
        {"same plan, lower", pt3(1, 1, 0), pt3(1, 1, -5), NCOGO_E_COINCIDENT, NCOGO_NO_ANGLE, 10368000, 5.0,
         0.0, -5.0},
        {"same point", pt3(1, 1, 0), pt3(1, 1, 0), NCOGO_E_COINCIDENT, NCOGO_NO_ANGLE, NCOGO_NO_ANGLE, 0.0,
         0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoAngDist out{};
        // Not an ASSERT, because the coincident cases return an error code and their output fields
        // are still compared below.
        EXPECT_EQ(NCogoCoordToAngDist(&c.from, &c.to, &out), c.result);
        EXPECT_EQ(out.azimuth, c.azimuth);
        EXPECT_EQ(out.zenith, c.zenith);
        EXPECT_NEAR(out.slope_dist, c.sd, 1e-12);
        EXPECT_NEAR(out.horiz_dist, c.hd, 1e-12);
        EXPECT_NEAR(out.height_diff, c.dz, 1e-12);
    }
}

TEST(CogoConversions, CoordToAngDistNeedsPlanPositionsAndLeavesOutput) {
    // Distinct starting values make an unwanted write visible after the two rejected calls.
    NCogoAngDist out{1, 2, 3.0, 4.0, 5.0};
    NCogoPoint ok = pt(0, 0);
    NCogoPoint none = pt(5, 5, 0, 0);
    // Coordinates are present, but the flags grant only a height, so the point must be refused as
    // a plan position.
    NCogoPoint heightOnly = pt(5, 5, 1, NCOGO_Z);
    EXPECT_EQ(NCogoCoordToAngDist(&none, &ok, &out), NCOGO_E_POINT);
    EXPECT_EQ(NCogoCoordToAngDist(&ok, &heightOnly, &out), NCOGO_E_POINT);
    EXPECT_EQ(out.azimuth, 1);
    EXPECT_EQ(out.height_diff, 5.0);
}

// Only azimuth, horizontal distance and height difference drive the result: the east case carries
// a zenith of 999 and a slope distance of 777 that must have no effect. A station without height
// yields a plan-only point with Z 0, even though its own Z field holds 9.
TEST(CogoConversions, AngDistToCoordCases) {
    struct Case {
        const char* name;
        NCogoPoint from;
        NCogoAngDist obs;
        NCogoPoint expected;
    };
    const Case cases[] = {
        {"negative distance turns half a circle", pt(0, 0), {0, 0, 0, -10.0, 0}, pt(-10, 0, 0, NCOGO_XY)},
        {"east with height", pt3(100, 200, 50), {5184000, 999, 777.0, 25.0, -2.5}, pt3(100, 225, 47.5)},
        {"plan station drops the height",
         pt(1, 1, 9, NCOGO_XY),
         {10368000, 0, 0, 2.0, 7.0},
         pt(-1, 1, 0, NCOGO_XY)},
        {"south-west", pt(0, 0), {deg(225), 0, 0, std::sqrt(2.0), 0}, pt(-1, -1, 0, NCOGO_XY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoPoint out{};
        ASSERT_EQ(NCogoAngDistToCoord(&c.from, &c.obs, &out), NCOGO_OK);
        // Sine and cosine of a half circle in floating point are not exact, so plan values need a
        // tolerance while Z and flags compare exactly.
        EXPECT_NEAR(out.X, c.expected.X, 1e-12);
        EXPECT_NEAR(out.Y, c.expected.Y, 1e-12);
        EXPECT_EQ(out.Z, c.expected.Z);
        EXPECT_EQ(out.flags, c.expected.flags);
    }
    NCogoPoint none = pt(0, 0, 0, 0);
    NCogoAngDist obs{0, 0, 0, 1, 0};
    NCogoPoint out = pt(7, 7);
    EXPECT_EQ(NCogoAngDistToCoord(&none, &obs, &out), NCOGO_E_POINT);
    EXPECT_EQ(out.X, 7.0);
}

TEST(CogoConversions, ConversionsRoundTrip) {
    // Back and forth over many directions: the azimuth comes back to the unit, the point to 1e-9 m.
    const NCogoPoint station = pt3(5000.0, -3000.0, 12.5);
    // Steps of 7 degrees plus 0.123 visit every quadrant while staying off the axes, and distance
    // and height difference grow along with the direction.
    for (int i = 0; i < 360; i += 7) {
        SCOPED_TRACE(i);
        NCogoAngDist obs{deg(i + 0.123), 0, 0, 123.456 + i, 0.75 * i};
        NCogoPoint target{};
        ASSERT_EQ(NCogoAngDistToCoord(&station, &obs, &target), NCOGO_OK);
        NCogoAngDist back{};
        ASSERT_EQ(NCogoCoordToAngDist(&station, &target, &back), NCOGO_OK);
        // Both conversions round, so one unit is allowed, measured across the zero direction.
        EXPECT_LE(angle_gap(back.azimuth, obs.azimuth), 1);
        EXPECT_NEAR(back.horiz_dist, obs.horiz_dist, 1e-9);
        EXPECT_NEAR(back.height_diff, obs.height_diff, 1e-9);
        // The slope distance was left at 0 in the input, so the expected value is built from the
        // other two.
        EXPECT_NEAR(back.slope_dist, std::hypot(obs.horiz_dist, obs.height_diff), 1e-9);
    }
}

// Positive across values lie to the right, looking from start to end. In the diagonal case the
// unit direction is (0.6, 0.8) and its right-hand normal (-0.8, 0.6), so 5 along and 5 across give
// (3, 4) + (-4, 3) = (-1, 7). Heights follow the grade when both ends have one, and otherwise the
// single known height is carried unchanged.
TEST(CogoConversions, OffsetToCoordCases) {
    struct Case {
        const char* name;
        NCogoPoint start;
        NCogoPoint end;
        double along;
        double across;
        NCogoPoint expected;
    };
    const Case cases[] = {
        {"right of the line", pt3(0, 0, 10), pt3(100, 0, 20), 50, 2, pt3(50, 2, 15)},
        {"left of the line", pt3(0, 0, 10), pt3(100, 0, 20), 50, -2, pt3(50, -2, 15)},
        {"extrapolated on the grade", pt3(0, 0, 10), pt3(100, 0, 20), -100, 0, pt3(-100, 0, 0)},
        {"only the end has a height", pt(0, 0), pt3(0, 10, 4), 30, 0, pt3(0, 30, 4)},
        {"only the start has a height", pt3(0, 0, 7), pt(0, 10), 5, 0, pt3(0, 5, 7)},
        {"no heights", pt(0, 0), pt(0, 10), 5, 1, pt(-1, 5, 0, NCOGO_XY)},
        {"diagonal", pt(0, 0), pt(3, 4), 5, 5, pt(-1, 7, 0, NCOGO_XY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCogoPoint out{};
        ASSERT_EQ(NCogoOffsetToCoord(&c.start, &c.end, c.along, c.across, &out), NCOGO_OK);
        EXPECT_NEAR(out.X, c.expected.X, 1e-12);
        EXPECT_NEAR(out.Y, c.expected.Y, 1e-12);
        EXPECT_NEAR(out.Z, c.expected.Z, 1e-12);
        EXPECT_EQ(out.flags, c.expected.flags);
    }
}

// Storing into start or end before the last read of it would shift the remaining coordinates, so
// the results must match the case with a separate output: X 50, Y 2, Z 15.
TEST(CogoConversions, OffsetToCoordOutputMayAliasAnInput) {
    NCogoPoint start = pt3(0, 0, 10);
    NCogoPoint end = pt3(100, 0, 20);
    ASSERT_EQ(NCogoOffsetToCoord(&start, &end, 50, 2, &start), NCOGO_OK);
    EXPECT_DOUBLE_EQ(start.X, 50.0);
    EXPECT_DOUBLE_EQ(start.Y, 2.0);
    EXPECT_DOUBLE_EQ(start.Z, 15.0);
    NCogoPoint s2 = pt3(0, 0, 10);
    NCogoPoint e2 = pt3(100, 0, 20);
    ASSERT_EQ(NCogoOffsetToCoord(&s2, &e2, 50, 2, &e2), NCOGO_OK);
    EXPECT_DOUBLE_EQ(e2.X, 50.0);
    EXPECT_DOUBLE_EQ(e2.Z, 15.0);
}

TEST(CogoConversions, OffsetToCoordFailures) {
    NCogoPoint a = pt(1, 1);
    // Same plan position as a but with a height: coincidence is judged in plan, so the height does
    // not rescue the line.
    NCogoPoint b = pt(1, 1, 5, NCOGO_XYZ);
    NCogoPoint none = pt(2, 2, 0, 0);
    NCogoPoint out = pt(9, 9);
    EXPECT_EQ(NCogoOffsetToCoord(&a, &b, 1, 1, &out), NCOGO_E_COINCIDENT);
    EXPECT_EQ(NCogoOffsetToCoord(&none, &b, 1, 1, &out), NCOGO_E_POINT);
    EXPECT_EQ(NCogoOffsetToCoord(&a, &none, 1, 1, &out), NCOGO_E_POINT);
    // The output still holds its starting value after three different rejections.
    EXPECT_EQ(out.X, 9.0);
}

// The first result is the rise in percent of the run, the second the run per unit of rise. A run
// of 8 falling by 2 gives -25 and -4, the sign following the rise.
TEST(CogoConversions, SlopeByDist) {
    struct Case {
        double run;
        double rise;
        double grade;
        double ratio;
    };
    // Each zero divisor spoils only its own result: no run leaves the grade without a value but a
    // ratio of 0, and no rise does the reverse.
    const Case cases[] = {
        {0.0, 5.0, NCOGO_NO_VALUE, 0.0},
        {10.0, 0.0, 0.0, NCOGO_NO_VALUE},
        {20.0, 1.0, 5.0, 20.0},
        {8.0, -2.0, -25.0, -4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.run << " " << c.rise);
        // Starts at -1, which no case expects, so an element left unwritten fails the comparison.
        double r[2] = {-1, -1};
        NCogoCalcSlopeByDist(c.run, c.rise, r);
        EXPECT_DOUBLE_EQ(r[0], c.grade);
        EXPECT_DOUBLE_EQ(r[1], c.ratio);
    }
}
