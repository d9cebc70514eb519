// The shared angle and point calculations every family builds on.

#include <gtest/gtest.h>

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

// Pins the integer angle arithmetic: conversion from radians, reduction to one circle, azimuths,
// zeniths, distances and the folding of face-two readings. A full circle is 20736000 units and
// results lie from 0 up to that value, with NCOGO_NO_ANGLE standing for an undefined direction.
// Each test calls the cogo functions directly and shares no state with the others.
TEST(CogoAngles, FromRadiansRoundsHalfUnitsAwayFromZero) {
    struct Case {
        double rad;
        int32_t expected;
    };
    // One unit is about 3.03e-7 rad, so 1.0e-7 is a third of a unit and drops to 0, while 2.0e-7
    // is two thirds and becomes 1; its negative wraps to 20735999.
    const Case cases[] = {
        {kPi, 10368000}, {-kPi, 10368000},    {0.0, 0},           {1.0e-7, 0},
        {2.0e-7, 1},     {-2.0e-7, 20735999}, {kPi / 2, 5184000}, {-kPi / 2, 15552000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rad);
        EXPECT_EQ(cogo::from_rad(c.rad), c.expected);
    }
    EXPECT_EQ(cogo::from_rad(std::nan("")), NCOGO_NO_ANGLE);
}

TEST(CogoAngles, WrapAndNormalize) {
    EXPECT_EQ(cogo::wrap(-1), 20735999);
    EXPECT_EQ(cogo::wrap(20736000), 0);
    EXPECT_EQ(cogo::wrap(41471999), 20735999);
    EXPECT_EQ(cogo::normalize(-20736000), 0);
    EXPECT_EQ(cogo::normalize(-1), 20735999);
    // Two full circles plus 5; the -62208001 case is three circles and one unit below zero.
    EXPECT_EQ(cogo::normalize(41472005), 5);
    EXPECT_EQ(cogo::normalize(20735999), 20735999);
    EXPECT_EQ(cogo::normalize(-62208001), 20735999);
    // Far outside the usual range nothing overflows.
    EXPECT_EQ(cogo::wrap(INT32_MAX), (int64_t{INT32_MAX} + 20736000) % 20736000);
}

TEST(CogoAngles, AzimuthClockwiseFromNorth) {
    struct Case {
        NCogoPoint to;
        int32_t expected;
    };
    // X points north and Y east, so (0, 1) is a quarter circle and (1, -1) is 315 degrees, or
    // 18144000.
    const Case cases[] = {
        {pt(0, 1), 5184000}, {pt(-1, 0), 10368000},      {pt(1, -1), 18144000},
        {pt(1, 0), 0},       {pt(0, 0), NCOGO_NO_ANGLE}, {pt(5, 5, 0, 0), NCOGO_NO_ANGLE}, // no plan position
    };
    const NCogoPoint from = pt(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.X << "," << c.to.Y);
        EXPECT_EQ(cogo::azimuth(from, c.to), c.expected);
    }
}

TEST(CogoAngles, ZenithReadsZWhateverTheFlags) {
    const NCogoPoint p = pt(0, 0, 0, NCOGO_XY);
    EXPECT_EQ(cogo::zenith(p, pt(10, 0, 0)), 5184000);
    EXPECT_EQ(cogo::zenith(p, pt(0, 0, 5)), 0);
    EXPECT_EQ(cogo::zenith(p, pt(0, 0, -5)), 10368000);
    EXPECT_EQ(cogo::zenith(p, pt(0, 0, 0)), NCOGO_NO_ANGLE);
    // 45 degrees up.
    EXPECT_EQ(cogo::zenith(p, pt(10, 0, 10)), 2592000);
}

TEST(CogoAngles, DistancesFollowTheFirstPointsHeightFlag) {
    // Without a height on the first point the 12 is ignored and slope equals horizontal; with one,
    // slope is the root of 25 + 144.
    auto d = cogo::distances(pt(0, 0, 0, NCOGO_XY), pt3(3, 4, 12));
    EXPECT_DOUBLE_EQ(d.horiz, 5.0);
    EXPECT_DOUBLE_EQ(d.slope, 5.0);
    EXPECT_DOUBLE_EQ(d.height, 0.0);
    // The second point's Z is read although its flags say plan only.
    d = cogo::distances(pt3(0, 0, 0), pt(3, 4, 12, NCOGO_XY));
    EXPECT_DOUBLE_EQ(d.slope, 13.0);
    EXPECT_DOUBLE_EQ(d.height, 12.0);
}

TEST(CogoAngles, FaceFolding) {
    // 15552000 lies past half a circle, so the zenith mirrors to 5184000 and the direction turns
    // by 10368000.
    auto s = cogo::fold_face(1000, 15552000);
    EXPECT_EQ(s.zenith, 5184000);
    EXPECT_EQ(s.ha, 10369000);
    // Here the turned direction passes the full circle: 22368000 less 20736000 leaves 1632000.
    s = cogo::fold_face(12000000, 15552000);
    EXPECT_EQ(s.ha, 1632000);
    s = cogo::fold_face(1000, 4000000);
    EXPECT_EQ(s.zenith, 4000000);
    EXPECT_EQ(s.ha, 1000);
    // A negative zenith wraps first.
    s = cogo::fold_face(0, -5184000);
    EXPECT_EQ(s.zenith, 5184000);
    EXPECT_EQ(s.ha, 10368000);
}
