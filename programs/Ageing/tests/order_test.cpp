// The order of a test and the angles it turns to.

#include "programs/Ageing/run_order.h"

#include "outside/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace olza::ageing {
namespace {

// Every position a test passes through: "set.phase.point", starting at the first.
std::string Walk(int listCount, int sets) {
    RunPosition at;
    std::string out;
    do
        out += std::to_string(at.set) + "." + std::to_string(at.phase) + "." + std::to_string(at.point) + " ";
    while (Advance(at, listCount, sets));
    return out;
}

TEST(AgeingOrder, PhasesAndPointsWithinEachSet) {
    // Two test points, two sets: face left 1 → 2, face right 2 → 1, per reflector.
    EXPECT_EQ(Walk(3, 2), "0.0.1 0.0.2 0.1.2 0.1.1 0.2.1 0.2.2 0.3.2 0.3.1 "
                          "1.0.1 1.0.2 1.1.2 1.1.1 1.2.1 1.2.2 1.3.2 1.3.1 ");
    // One test point: face left, then face right on the same point.
    EXPECT_EQ(Walk(2, 1), "0.0.1 0.1.1 0.2.1 0.3.1 ");
}

TEST(AgeingOrder, ModesBelongToTheirPhases) {
    EXPECT_TRUE(ModeBelongsTo(0, 0));
    EXPECT_TRUE(ModeBelongsTo(0, 1));
    EXPECT_FALSE(ModeBelongsTo(0, 2));
    EXPECT_FALSE(ModeBelongsTo(1, 1));
    EXPECT_TRUE(ModeBelongsTo(1, 3));
    EXPECT_FALSE(FaceRight(0));
    EXPECT_TRUE(FaceRight(3));
}

TEST(AgeingOrder, FaceRightVerticalByTheZeroSetting) {
    constexpr double pi = std::numbers::pi;
    const struct {
        double v;
        int zero;
        double expected;
    } cases[] = {
        {pi / 2, 0, 1.5 * pi},   // zenith zero: |2π − v|
        {1.4 * pi, 0, 0.6 * pi}, //
        {0.1 * pi, 1, 0.9 * pi}, // horizon zero below π: π − v
        {1.9 * pi, 1, 1.1 * pi}, // from π: 3π − v
        {pi, 1, 2 * pi},         //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " " << c.zero);
        EXPECT_NEAR(TargetVertical(c.v, true, c.zero), c.expected, 1e-12);
        EXPECT_EQ(TargetVertical(c.v, false, c.zero), c.v);
    }
}

TEST(AgeingOrder, HorizontalFromTheReferenceDirection) {
    constexpr double pi = std::numbers::pi;
    EXPECT_NEAR(TargetHorizontal(1.0, 0.25, 0.5, false), 1.25, 1e-12);
    EXPECT_NEAR(TargetHorizontal(1.0, 0.25, 0.5, true), 1.25 + pi, 1e-12);
    EXPECT_NEAR(TargetHorizontal(0.25, 1.0, 0.5, false), 2 * pi - 0.25, 1e-12) << "normalised";
    EXPECT_NEAR(TargetHorizontal(1.9 * pi, 0, 0, true), 0.9 * pi, 1e-12);
    EXPECT_EQ(ToArcSeconds(pi), 648000);
    // Whole seconds that went to radians and back are not cut a second short.
    for (const double dms : {10.0, 240.1518, 60.1518, 359.5959, 0.0001}) {
        SCOPED_TRACE(dms);
        double seconds = dms;
        Calc_dmssec(&seconds);
        double rad = dms;
        Calc_dmsrad(&rad);
        EXPECT_EQ(ToArcSeconds(rad), static_cast<int>(std::lround(seconds)));
        EXPECT_EQ(ToArcSeconds(TargetHorizontal(rad, 0, 0, true)),
                  (static_cast<int>(std::lround(seconds)) + 648000) % 1296000);
    }
    EXPECT_EQ(ToArcSeconds(0.999 / 206264.80624709636), 0) << "a real fraction is still cut";
    EXPECT_EQ(ToArcSeconds(1e-6), 0);
    EXPECT_EQ(ToArcSeconds(-0.5 / 206264.80624709636), 0) << "cut toward zero";
    EXPECT_EQ(ToArcSeconds(NAN), 0);
    EXPECT_EQ(ToArcSeconds(1e300), 2147483647);
}

} // namespace
} // namespace olza::ageing
