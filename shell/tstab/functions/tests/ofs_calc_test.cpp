// The offset observation's results, computed by hand: the corner on a face square to the line
// of sight, the centre of a pillar by one sighting and by its tangents, the corner with an
// offset along the face, and the sightings that have no result.

#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/functions/tests/plain_reductions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace olza::tstab::test {
namespace {

constexpr int kLevel = 324000;
constexpr StationRecord kStation{100.0, 200.0, 50.0, 1.5};
constexpr double kFs = 1.2;

class OfsCalcTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    // A face square to the line of sight through the point 10 m along HA 0, set as the plane.
    void square_face() {
        const NCogoPoint p1 = LocalPoint(Sighting(0, kLevel, 10.0));
        const NCogoPoint p2 = OfsRightOf(p1, PlainReductions());
        EXPECT_NEAR(p2.X, 10.0, 1e-9);
        EXPECT_NEAR(p2.Y, 1.0, 1e-9) << "1 m to the right";
        ASSERT_EQ(OfsSetBasePlane(p1, p2), 0);
    }
    OfsResult result_at(int ha, int va, const StationRecord& station = kStation, double fs = kFs) {
        OfsResult r{};
        OfsCalcResultAt(OfsAngles{ha, 1296000 - ha, va}, PlainReductions(), station, fs, &r);
        return r;
    }
};

TEST_F(OfsCalcTest, CornerOnASquareFace) {
    EXPECT_EQ(IsOfsPlaneUnset(), -1) << "no plane at program start";
    square_face();
    EXPECT_EQ(IsOfsPlaneUnset(), 0);
    SetOfsObsKind(kOfsCorner);
    const struct {
        int ha, va;
        double sd, hd, vd, grade, x, y, z;
    } cases[] = {
        // Straight at the face.
        {0, kLevel, 10.0, 10.0, 0.0, 0.0, 110.0, 200.0, 50.3},
        // 10 degrees aside: HD = 10 / cos 10 = 10.154; X from the rounded HD.
        {Sec(10), kLevel, 10.154, 10.154, 0.0, 0.0, 110.0, 201.763, 50.3},
        // 5 degrees up: VD = 10 tan 5 = 0.875, SD = 10 / cos 5 = 10.038, grade 8.75 %.
        {0, kLevel - Sec(5), 10.038, 10.0, 0.875, 8.75, 110.0, 200.0, 51.175},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ha);
        const OfsResult r = result_at(c.ha, c.va);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.ha, c.ha);
        EXPECT_EQ(r.va, c.va);
        EXPECT_DOUBLE_EQ(r.sd, c.sd);
        EXPECT_DOUBLE_EQ(r.hd, c.hd);
        EXPECT_DOUBLE_EQ(r.vd, c.vd);
        EXPECT_DOUBLE_EQ(r.grade, c.grade);
        EXPECT_DOUBLE_EQ(r.x, c.x);
        EXPECT_DOUBLE_EQ(r.y, c.y);
        EXPECT_DOUBLE_EQ(r.z, c.z);
        EXPECT_EQ(r.radius, kNoTargetValue);
    }
}

TEST_F(OfsCalcTest, SightingsThatMissTheFaceHaveNoResult) {
    SetOfsObsKind(kOfsCorner);
    square_face();
    // Parallel to the face, and straight up: the library's not-computable marker is no result.
    for (const auto& [ha, va] : {std::pair{Sec(90), kLevel}, std::pair{0, 0}}) {
        SCOPED_TRACE(ha);
        const OfsResult r = result_at(ha, va);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.sd, kNoTargetValue);
        EXPECT_EQ(r.x, kNoTargetValue);
        EXPECT_EQ(r.grade, 0.0);
    }
    // Coincident references are refused and keep the plane before.
    const NCogoPoint p = LocalPoint(Sighting(0, kLevel, 5.0));
    EXPECT_EQ(OfsSetBasePlane(p, p), -1);
    EXPECT_DOUBLE_EQ(OfsStateRecord().active.reference[0].X, 10.0);
}

TEST_F(OfsCalcTest, CentreByOneSightingOfItsFace) {
    SetOfsObsKind(kOfsCentre);
    SetOfsTwoPoint(0);
    OfsStoreCentre1PtFrom(0, 0, 10.0);
    const struct {
        int ha, va;
        int status;
        double radius, sd, hd, vd, x;
    } cases[] = {
        // Edge 5 degrees off: R = 10 sin 5 / (1 - sin 5) = 0.955, HD = 10.955.
        {Sec(5), kLevel, 0, 0.955, 10.955, 10.955, 0.0, 110.955},
        {1296000 - Sec(5), kLevel, 0, 0.955, 10.955, 10.955, 0.0, 110.955},
        {Sec(80) - 1, kLevel, 0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {Sec(80) + 1, kLevel, -1, 0, 0, 0, 0, 0},
        {Sec(90) + 10, kLevel, -1, 0, 0, 0, 0, 0},
        {Sec(5), kLevel - Sec(80) - 1, -1, 0, 0, 0, 0, 0},
        {Sec(5), kLevel + Sec(80) + 1, -1, 0, 0, 0, 0, 0},
        {Sec(5), Sec(270), -1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ha) + " " + std::to_string(c.va));
        const OfsResult r = result_at(c.ha, c.va);
        ASSERT_EQ(r.status, c.status);
        if (c.status != 0 || c.radius == 0.0)
            continue;
        EXPECT_EQ(r.ha, 0) << "the centre's direction";
        EXPECT_DOUBLE_EQ(r.radius, c.radius);
        EXPECT_DOUBLE_EQ(r.sd, c.sd);
        EXPECT_DOUBLE_EQ(r.hd, c.hd);
        EXPECT_DOUBLE_EQ(r.vd, c.vd);
        EXPECT_DOUBLE_EQ(r.x, c.x);
        EXPECT_DOUBLE_EQ(r.z, 50.3);
    }
}

TEST_F(OfsCalcTest, CentreByTangentsIsInSiteCoordinates) {
    SetOfsObsKind(kOfsCentre);
    SetOfsTwoPoint(1);
    // A pillar of radius 1 whose centre lies 20 m along HA 0: its face at 19 m, its tangents
    // asin(1/20) either side.
    const double tangent = std::asin(1.0 / 20.0) * 648000.0 / std::numbers::pi * 16.0;
    const int left = static_cast<int>(std::lround(20736000.0 - tangent));
    const int right = static_cast<int>(std::lround(tangent));
    ASSERT_EQ(OfsStoreCircle(Sighting(0, kLevel, 19.0), left, kLevel * 16, right, kLevel * 16), 0);
    const OfsState& st = OfsStateRecord();
    EXPECT_NEAR(st.centre_x, 20.0, 1e-4);
    EXPECT_NEAR(st.centre_y, 0.0, 1e-4);
    EXPECT_NEAR(st.radius, 1.0, 1e-4);
    EXPECT_NEAR(st.centre_distance, 20.0, 1e-4);

    const struct {
        int va;
        double sd, vd, z;
    } cases[] = {
        {kLevel, 20.0, 0.0, 50.3},
        // 5 degrees down: SD = 20 / sin 95 = 20.076, VD = -1.750 (from the rounded SD).
        {kLevel + Sec(5), 20.076, -1.75, 48.55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.va);
        const OfsResult r = result_at(Sec(3), c.va);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.ha, 0) << "the centre's direction, whatever the telescope's";
        EXPECT_DOUBLE_EQ(r.sd, c.sd);
        EXPECT_DOUBLE_EQ(r.vd, c.vd);
        // From the station as the other kinds: X0 + 20, Y0, Z0 + IH + VD - Fs.
        EXPECT_DOUBLE_EQ(r.x, 120.0);
        EXPECT_DOUBLE_EQ(r.y, 200.0);
        EXPECT_DOUBLE_EQ(r.z, c.z);
        EXPECT_NEAR(r.radius, 1.0, 1e-4);
    }
    // Both tangents in one direction give no circle, and nothing of the one before is lost.
    EXPECT_EQ(OfsStoreCircle(Sighting(0, kLevel, 19.0), right, kLevel * 16, right, kLevel * 16), -1);
    EXPECT_NEAR(st.centre_x, 20.0, 1e-4);

    // No horizontal distance: the grade stays 0.0.
    OfsStateRecord().centre_distance = 0.0;
    const OfsResult r = result_at(0, kLevel - Sec(5));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.grade, 0.0);
}

TEST_F(OfsCalcTest, CornerWithOffsetAlongTheFace) {
    const StationRecord at_origin{0.0, 0.0, 0.0, 0.0};
    SetOfsObsKind(kOfsCornerOffset);
    // Two references 10 m apart on the face X = 10: P1 at Y 0, P2 at Y 10.
    SetOfsTwoPoint(1);
    ASSERT_EQ(OfsSetBasePlane(NCogoPoint{10, 0, 0, NCOGO_XYZ}, NCogoPoint{10, 10, 0, NCOGO_XYZ}), 0);
    const struct {
        int base;
        double distance;
        double y;
    } cases[] = {
        {0, 4.0, 4.0},   // from P1 towards P2
        {1, 4.0, 14.0},  // beyond P2
        {0, -4.0, -4.0}, // the other way from P1
        {1, -4.0, 6.0},  // back from P2
        {1, 0.0, 10.0},  // P2 itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.distance));
        SetOfsOffset2Pt(c.base, c.distance);
        const OfsResult r = result_at(Sec(45), kLevel - Sec(30), at_origin, 0.0);
        ASSERT_EQ(r.status, 0);
        EXPECT_NEAR(r.x, 10.0, 0.0015);
        EXPECT_NEAR(r.y, c.y, 0.0015);
        EXPECT_NEAR(r.z, 0.0, 0.0015);
        EXPECT_DOUBLE_EQ(r.hd, Round3(std::hypot(10.0, c.y))) << "independent of the telescope";
        EXPECT_EQ(r.va, kLevel);
    }
    // One reference: 2 m to the right of P1 along the face and 1.5 m up.
    SetOfsTwoPoint(0);
    const NCogoPoint p1 = LocalPoint(Sighting(0, kLevel, 10.0));
    ASSERT_EQ(OfsSetBasePlane(p1, OfsRightOf(p1, PlainReductions())), 0);
    SetOfsOffset1Pt(2.0, 1.5);
    const OfsResult r = result_at(0, kLevel, kStation, kFs);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.x, 110.0, 0.0015);
    EXPECT_NEAR(r.y, 202.0, 0.0015);
    EXPECT_DOUBLE_EQ(r.z, 51.8) << "50 + 1.5 - 1.2 on the face, 1.5 higher";
    EXPECT_EQ(r.ha, 40715) << "atan(2/10), whole seconds";
}

TEST_F(OfsCalcTest, PlaneSetsOfTabAndMenuAreSeparate) {
    square_face();
    SwapBasePlane();
    EXPECT_EQ(IsOfsPlaneUnset(), -1) << "the other setting has none yet";
    SetOfsOffset2Pt(0, 3.0);
    SwapBasePlane();
    EXPECT_EQ(IsOfsPlaneUnset(), 0);
    int base = -1;
    double distance = -1;
    GetOfsOffset2Pt(&base, &distance);
    EXPECT_EQ(base, 1) << "the start value";
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(OfsReuseBasePlane(), 0);
}

} // namespace
} // namespace olza::tstab::test
