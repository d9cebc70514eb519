/*
 * Checks the conversion between radians and angle counts, where 4,000,000 counts make one turn,
 * and the adjustment that shifts both directions. The adjustment is shared state behind free
 * functions, so the tests run in a fixture that clears it afterwards.
 */
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CircleAdjustment : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT in the test body, so an adjustment cannot leak into the next
    // test.
    void TearDown() override { ASSERT_EQ(SetAdjustment(0.0), kImSuccess); }
};

} // namespace

TEST_F(CircleAdjustment, CountsToRadiansLieInOneTurn) {
    struct Case {
        uint32_t counts;
        double radians;
    } cases[] = {
        {0, 0.0},
        {1000000, M_PI / 2},
        {4000000, 0.0}, // a full turn is 0 again, not 2 pi
        {4000001, kAngleUnit},
        {0xFFFFFFFFu, kTwoPi - kAngleUnit}, // -1 as a signed word
        {3999999, kTwoPi - kAngleUnit},
    };
    // The word is read as signed before reducing: 0xFFFFFFFF is -1, one unit below a full turn.
    // Read as unsigned it would reduce to 2967295 counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        const double r = ToRadians(c.counts);
        EXPECT_NEAR(r, c.radians, 1e-12);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, kTwoPi);
    }
    // Exact, because the tolerance above would let a tiny remainder through.
    EXPECT_EQ(ToRadians(4000000), 0.0);
}

TEST_F(CircleAdjustment, RadiansToCountsTruncateThenReduce) {
    struct Case {
        double radians;
        int32_t counts;
    } cases[] = {
        {0.0, 0},         {1.0, 636619},
        {-2e-6, 3999999}, // -1.27 truncates to -1, then one turn is added
        {-1e-9, 0},       // -0.0006 truncates to 0 first
        {kTwoPi, 0},      {kTwoPi + 1.0, 636619},
        {1e308, 0}, // no wire form; never undefined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        EXPECT_EQ(ToAngleCounts(c.radians), c.counts);
    }
}

TEST_F(CircleAdjustment, AdjustmentShiftsBothDirections) {
    ASSERT_EQ(SetAdjustment(0.5), kImSuccess);
    // 0.5 rad is 318309.89 counts, truncated to 318309.
    EXPECT_EQ(AdjustmentCounts(), 318309);
    EXPECT_EQ(ToAngleCounts(0.5), 0);
    EXPECT_EQ(ToAngleCounts(0.5 - 2e-6), 3999999);
    // The shift is made in whole counts. Shifting by 0.5 rad itself would differ by about 1.4e-6,
    // far beyond the tolerance.
    EXPECT_NEAR(ToRadians(0), 318309 * kAngleUnit, 1e-12);
    EXPECT_NEAR(ToRadians(4000000 - 318309), 0.0, 1e-12);
}

TEST_F(CircleAdjustment, RefusesValuesOutsideOneTurn) {
    ASSERT_EQ(SetAdjustment(1.0), kImSuccess);
    // The range is half open: 0 is accepted and 2 pi is not. -1e-9 is refused although it would
    // truncate to 0 counts. After each refusal the earlier 1.0 must still be in force.
    for (double bad : {-1e-9, kTwoPi, 7.0, double(NAN)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SetAdjustment(bad), kImInvalidParameter);
        EXPECT_EQ(AdjustmentRadians(), 1.0);
    }
}
