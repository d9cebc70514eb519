// The elevation observation's heights against the values worked out by hand.

#include "programs/xsecobs/elevation.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

constexpr int kDigits = 3, kHalfUp = 1;

ElevationInputs OnBenchMark(double vertical, double slope) {
    ElevationInputs in;
    in.bmElevation = 10.000;
    in.bmTarget = 1.500;
    in.bmVertical = vertical;
    in.bmSlope = slope;
    return in;
}

TEST(XsecElevation, HeightsOfAPointStoodOnOrSighted) {
    // Level sight to the bench mark: Hi 11.500; the instrument on the point, height 1.400, pile
    // 0.100: ground 10.000, pile 10.100.
    ElevationInputs in = OnBenchMark(90.0, 20.000);
    in.sighted = false;
    in.height = 1.400;
    in.pileLength = 0.100;
    ElevationResult r = ComputeElevation(in, true, kDigits, kHalfUp);
    EXPECT_NEAR(r.axis, 11.500, 1e-9);
    EXPECT_NEAR(r.ground, 10.000, 1e-9);
    EXPECT_NEAR(r.pile, 10.100, 1e-9);

    // The same sight with the horizon as zero (0°), then a point sighted 30° below the horizon
    // at 4 m: rise -2.000, so ground = 11.500 − (0.200 + 1.300 + 2.000) = 8.000, pile 8.200.
    in = OnBenchMark(0.0, 20.000);
    in.sighted = true;
    in.pileLength = 0.200;
    in.height = 1.300;
    in.vertical = 330.0;
    in.slope = 4.000;
    r = ComputeElevation(in, false, kDigits, kHalfUp);
    EXPECT_NEAR(r.axis, 11.500, 1e-9);
    EXPECT_NEAR(r.ground, 8.000, 1e-9);
    EXPECT_NEAR(r.pile, 8.200, 1e-9);

    // From the zenith: the bench mark 30° above the horizon at 2 m (rise 1.000): Hi 10.500.
    in = OnBenchMark(60.0, 2.000);
    in.sighted = false;
    in.height = 1.500;
    r = ComputeElevation(in, true, kDigits, kHalfUp);
    EXPECT_NEAR(r.axis, 10.500, 1e-9);
    EXPECT_NEAR(r.ground, 9.000, 1e-9);
}

TEST(XsecElevation, HeldWithinTheFieldsRange) {
    struct Case {
        double bm, ground, pile;
    };
    // The instrument on the point (height 0, pile length 0.500), a level sight, no target height:
    // ground = bench mark − 0.500.
    const Case cases[] = {
        {-1199.500, -1200.000, -1199.500},  // within the fields: kept (not cut at -999.999)
        {-20000.0, -9999.999, -9999.499},   // below: held at -9999.999, the pile above it
        {20000.0, 9999.999, 9999.999},      // above: held, the pile too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bm);
        ElevationInputs in = OnBenchMark(90.0, 20.0);
        in.bmElevation = c.bm;
        in.bmTarget = 0.0;
        in.sighted = false;
        in.height = 0.000;
        in.pileLength = 0.500;
        const ElevationResult r = ComputeElevation(in, true, kDigits, kHalfUp);
        EXPECT_NEAR(r.ground, c.ground, 1e-6);
        EXPECT_NEAR(r.pile, c.pile, 1e-6);
    }
}

} // namespace
} // namespace olza::xsecobs
