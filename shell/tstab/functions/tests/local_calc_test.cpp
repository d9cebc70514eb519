// The measurements in the instrument's frame, computed by hand: the coordinate transform onto
// a local axis, the missing line (radial and continuous chains, rounding order, a vertical
// line), and the remote height above a base and on a plane.

#include "shell/tstab/functions/local_calc.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/functions/tests/plain_reductions.h"

#include <gtest/gtest.h>

namespace olza::tstab::test {
namespace {

constexpr int kLevelZenith = 324000;

NCogoPoint At(double x, double y, double z) {
    return NCogoPoint{x, y, z, NCOGO_XYZ};
}

TEST(XfmCalc, PointsOnTheLocalAxis) {
    // Origin 10 m along HA 30, the +X point 10 m further on the same line.
    const NCogoPoint origin = LocalPoint(Sighting(Sec(30), kLevelZenith, 10.0));
    const NCogoPoint plus_x = LocalPoint(Sighting(Sec(30), kLevelZenith, 20.0));
    XfmAxis axis{};
    ASSERT_EQ(XfmSetAxis(origin, plus_x, &axis), 0);
    const struct {
        NCogoPoint p;
        double px, py, pz;
    } cases[] = {
        {plus_x, 10.0, 0.0, 12.5},
        {origin, 0.0, 0.0, 12.5},
        // 5 m to the right of the +X line (seen from the origin towards +X): PY +5.
        {LocalPoint(Sighting(Sec(30) + Sec(std::atan2(5.0, 20.0) * 180.0 / std::numbers::pi), kLevelZenith,
                             std::hypot(20.0, 5.0))),
         10.0, 5.0, 12.5},
        // A point sighted with a target 0.3 m taller: its VD is 0.3 less, and so is PZ.
        {At(plus_x.X, plus_x.Y, plus_x.Z - 0.3), 10.0, 0.0, 12.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.py);
        const XfmPoint t = XfmTransform(axis, c.p, 0.0, 0.0, 12.5);
        EXPECT_NEAR(t.px, c.px, 0.0015);
        EXPECT_NEAR(t.py, c.py, 0.0015);
        EXPECT_DOUBLE_EQ(t.pz, c.pz);
    }
    // A +X point on the origin gives no axis.
    EXPECT_EQ(XfmSetAxis(origin, At(origin.X, origin.Y, origin.Z + 2.0), &axis), -1);
}

TEST(MlmCalc, LinesAndTheirRounding) {
    const struct {
        NCogoPoint a, b;
        double sd, hd, vd, grade;
    } cases[] = {
        {At(0, 0, 0), At(3, 4, 12), 13.0, 5.0, 12.0, 240.0},
        // The slope distance from the rounded HD and VD: sqrt(2) = 1.414, not 1.415.
        {At(0, 0, 0), At(1.0004, 0, 1.0004), 1.414, 1.0, 1.0, 100.0},
        // A vertical line.
        {At(5, 5, 0), At(5, 5, -3), 3.0, 0.0, -3.0, 0.0},
        {At(1, 1, 1), At(1, 3, 0.5), 2.062, 2.0, -0.5, -25.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sd);
        const MlmLine l = MlmCalcLine(c.a, c.b, PlainReductions());
        EXPECT_DOUBLE_EQ(l.sd, c.sd);
        EXPECT_DOUBLE_EQ(l.hd, c.hd);
        EXPECT_DOUBLE_EQ(l.vd, c.vd);
        EXPECT_DOUBLE_EQ(l.grade, c.grade);
    }
}

TEST(MlmCalc, RadialAndContinuousChains) {
    const NCogoPoint points[] = {At(0, 0, 0), At(10, 0, 0), At(10, 5, 0)};
    for (const auto& [radial, second] : {std::pair{true, 11.18}, std::pair{false, 5.0}}) {
        SCOPED_TRACE(radial);
        MlmChain chain(radial);
        MlmLine l{};
        EXPECT_FALSE(chain.Take(points[0], PlainReductions(), &l));
        ASSERT_TRUE(chain.Take(points[1], PlainReductions(), &l));
        EXPECT_DOUBLE_EQ(l.hd, 10.0);
        ASSERT_TRUE(chain.Take(points[2], PlainReductions(), &l));
        EXPECT_DOUBLE_EQ(l.hd, second) << (radial ? "P1-P3" : "P2-P3");
    }
}

TEST(RemCalc, OneBaseBelowThePoint) {
    // The reflector 20 m away, level; the origin height 5 m.
    ASSERT_TRUE(RemSetBaseSighting(NCogoAngDist{0, kLevelZenith * 16, 20.0, 20.0, 0.0}));
    const int up10 = kLevelZenith - Sec(std::atan2(10.0, 20.0) * 180.0 / std::numbers::pi);
    const struct {
        int ha, va;
        double pz, px;
    } cases[] = {
        {0, up10, 15.0, 0.0},
        {0, kLevelZenith, 5.0, 0.0},
        // 45 degrees aside at the level: 20 m across.
        {Sec(45), kLevelZenith, 5.0, 20.0},
        // Beyond 90 degrees from the base, and straight up: no result.
        {Sec(90) + 1, up10, kRemNoResult, kRemNoResult},
        {0, 0, kRemNoResult, kRemNoResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ha) + " " + std::to_string(c.va));
        double pz = 0, px = 0;
        RemCalc(false, c.ha, c.va, 5.0, PlainReductions(), &pz, &px);
        EXPECT_DOUBLE_EQ(pz, c.pz);
        EXPECT_DOUBLE_EQ(px, c.px);
    }
    EXPECT_FALSE(RemSetBaseSighting(NCogoAngDist{0, 0, 20.0, 0.0, 20.0})) << "a vertical base";
}

TEST(RemCalc, OnThePlaneOfTwoPoints) {
    // Origin and +X point on the face X = 10, 10 m apart.
    ASSERT_TRUE(RemSetBasePlane(At(10, 0, 0), At(10, 10, 0)));
    const int ha = Sec(std::atan2(5.0, 10.0) * 180.0 / std::numbers::pi);
    const struct {
        int ha, va;
        double pz, px;
    } cases[] = {
        {ha, kLevelZenith, 2.0, 5.0},
        {0, kLevelZenith - Sec(45), 12.0, 0.0},
        // Parallel to the plane, and straight up: the library's marker is no result.
        {Sec(90), kLevelZenith, kRemNoResult, kRemNoResult},
        {0, 0, kRemNoResult, kRemNoResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ha);
        double pz = 0, px = 0;
        RemCalc(true, c.ha, c.va, 2.0, PlainReductions(), &pz, &px);
        EXPECT_NEAR(pz, c.pz, 0.0015);
        EXPECT_NEAR(px, c.px, 0.0015);
    }
    EXPECT_FALSE(RemSetBasePlane(At(10, 0, 0), At(10, 0, 3))) << "one plan position";
}

} // namespace
} // namespace olza::tstab::test
