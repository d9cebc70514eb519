// The camera model: the vector tools, the axis corrections, and the two directions of the
// projection, which undo each other (without lens distortion) on both faces.

#include "libs/tslinkT/driver/camera_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Checks the camera geometry as plain calculations, with no link or instrument involved.
// calibration() fills a raw calibration block and has BuildCalibration() turn it into the record
// that the projection functions take. The projection tests send a direction through
// ProjectToPixel() and the resulting pixel back through PixelToDirection(), while the other tests
// compare with values worked out by hand. Angles are in radians. The shared calibration record is
// global state, so the test that uses it resets it before and after.
const double k_pi = 4.0 * std::atan(1.0);

CameraCalibration calibration(double centre_distance, double c1, double c3, double rz, double ry, double rx,
                              int width = 2048, int height = 1536) {
    // Bytes not written below stay zero, including the lens distortion coefficients, which the
    // round-trip tests rely on.
    uint8_t block[kCalibrationBlockBytes] = {};
    auto put = [&](size_t at, double v) { std::memcpy(block + at, &v, 8); };
    put(8, 0.012);   // principal point offset x
    put(16, -0.008); // y
    put(24, 35.0);   // focal length
    put(32, rz);
    put(40, ry);
    put(48, rx);
    put(56, centre_distance);
    put(64, c1);
    put(72, 0.002); // vertical offset of the projection centre
    put(80, c3);
    put(88, 0.0048); // pixel sizes
    put(96, 0.0048);
    // Width and height are 16-bit words, low byte first: 2048 is stored as 00 08 and 1536 as 00
    // 06.
    block[118] = static_cast<uint8_t>(width);
    block[119] = static_cast<uint8_t>(width >> 8);
    block[120] = static_cast<uint8_t>(height);
    block[121] = static_cast<uint8_t>(height >> 8);
    CameraCalibration c;
    BuildCalibration(c, block);
    return c;
}

// Bearings start at +y and grow towards +x, unlike atan2(y, x), and stay between 0 and a full
// turn: (-1, 0) gives 3 pi / 2, not -pi / 2. The point (0, 0), which has no direction, is defined
// as 0.
TEST(CameraModel, Bearings) {
    const struct Case {
        double x, y, bearing;
    } cases[] = {
        {0, 0, 0},
        {0, 1, 0},
        {1, 1, k_pi / 4},
        {1, 0, k_pi / 2},
        {1, -1, 3 * k_pi / 4},
        {0, -1, k_pi},
        {-1, -1, 5 * k_pi / 4},
        {-1, 0, 3 * k_pi / 2},
        {-1, 1, 7 * k_pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_NEAR(Bearing(c.x, c.y), c.bearing, 1e-12);
    }
}

TEST(CameraModel, RotationsAndSphericalCoordinates) {
    // Fixes the sign of the rotations: a quarter turn about x takes +y to +z, a negative one about
    // z takes +y to +x, and one about y takes +z to +x.
    const Vec3 z = MatVec3(RotX(k_pi / 2), {0, 1, 0});
    EXPECT_NEAR(z[2], 1, 1e-12);
    const Vec3 x = MatVec3(RotZ(-k_pi / 2), {0, 1, 0});
    EXPECT_NEAR(x[0], 1, 1e-12);
    const Vec3 y = MatVec3(RotY(k_pi / 2), {0, 0, 1});
    EXPECT_NEAR(y[0], 1, 1e-12);
    const Mat3 back = MatMul3(RotZ(0.3), RotZ(-0.3));
    // Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix, so the product must be the
    // identity.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(back[i], i % 4 == 0 ? 1 : 0, 1e-12);
    const Vec3 east = SphericalToXYZ(k_pi / 2, k_pi / 2, 10);
    EXPECT_NEAR(east[0], 10, 1e-12);
    EXPECT_NEAR(east[1], 0, 1e-12);
    EXPECT_NEAR(east[2], 0, 1e-12);
}

TEST(CameraModel, AxisCorrectionsAreLeftOutNearTheZenithAndNadir) {
    // Covers both poles from either side, with the vertical angle running on to 2 pi. The angles
    // must come back exactly unchanged, hence EXPECT_EQ.
    for (double va : {0.0, 0.01 * k_pi, k_pi - 0.01, k_pi + 0.01, 2 * k_pi - 0.01}) {
        SCOPED_TRACE(va);
        EXPECT_TRUE(NearVerticalPole(va));
        const Angles a = CorrectAxisErrors(1.0, va, 0.001, 0.002, 0.003);
        EXPECT_EQ(a.ha, 1.0);
        EXPECT_EQ(a.va, va);
    }
    EXPECT_FALSE(NearVerticalPole(0.016 * k_pi));
    const Angles a = CorrectAxisErrors(1.0, 1.2, 0.001, 0.002, 0.003);
    EXPECT_DOUBLE_EQ(a.va, 1.202);
    // The vertical angle is corrected first, 1.2 + 0.002, and the horizontal correction uses that
    // result. Its divisions by sine and tangent grow without bound towards the poles.
    EXPECT_DOUBLE_EQ(a.ha, 1.0 + 0.001 / std::sin(1.202) + 0.003 / std::tan(1.202));
}

TEST(CameraModel, ThePrincipalPointShowsTheInstrumentsOwnDirection) {
    CameraCalibration zero;
    uint8_t block[kCalibrationBlockBytes] = {};
    BuildCalibration(zero, block);
    zero.block.focal_length = 35;
    zero.block.pixel_size_x = zero.block.pixel_size_y = 0.005;
    zero.block.width = 2048;
    zero.block.height = 1536;
    for (const Angles instrument : {Angles{0, 0}, Angles{1.0, 1.2}, Angles{4.0, 2.0}}) {
        SCOPED_TRACE(instrument.ha);
        // Starts at a value that no case expects; with 0 here, an output left unwritten would pass
        // for the instrument at (0, 0).
        double ha = -1, va = -1;
        ASSERT_TRUE(PixelToDirection(50, instrument.ha, instrument.va, 1024, 768, zero, &ha, &va));
        EXPECT_NEAR(ha, instrument.ha, 1e-9);
        EXPECT_NEAR(va, instrument.va, 1e-9);
        double px = 0, py = 0;
        ASSERT_TRUE(
            ProjectToPixel(50, instrument.ha, instrument.va, instrument.ha, instrument.va, zero, &px, &py));
        EXPECT_NEAR(px, 1024, 1e-6);
        EXPECT_NEAR(py, 768, 1e-6);
    }
}

TEST(CameraModel, ProjectionAndItsInverseUndoEachOtherOnBothFaces) {
    const CameraCalibration c = calibration(0.08, 0.0004, -0.0003, 0.001, -0.002, 0.0015);
    // The face 2 case is the first one seen from the other face: half a turn is added to the
    // horizontal angle, and the vertical angle v becomes 2 pi - v.
    const struct Case {
        const char* name;
        double ha, va;               // the instrument
        double target_ha, target_va; // the point, on the same face
    } cases[] = {
        {"face 1, level", 1.0, k_pi / 2, 1.02, k_pi / 2 - 0.015},
        {"face 1, steep", 5.5, 0.6, 5.47, 0.62},
        {"face 2", 1.0 + k_pi, 2 * k_pi - k_pi / 2, 1.02 + k_pi, 2 * k_pi - (k_pi / 2 - 0.015)},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        double px = 0, py = 0;
        ASSERT_TRUE(ProjectToPixel(120, t.ha, t.va, t.target_ha, t.target_va, c, &px, &py));
        EXPECT_GT(px, 0);
        EXPECT_LT(px, 2048);
        double ha = 0, va = 0;
        // ProjectToPixel takes half the width rounded down; the inverse takes it exactly.
        ASSERT_TRUE(PixelToDirection(120, t.ha, t.va, px, py, c, &ha, &va));
        // Compares modulo a full turn, since the same horizontal direction may come back 2 pi away
        // from the target.
        EXPECT_NEAR(std::remainder(ha - t.target_ha, 2 * k_pi), 0, 1e-9);
        EXPECT_NEAR(va, t.target_va, 1e-9);
    }
}

TEST(CameraModel, OddWidthsDifferByHalfAPixelBetweenTheTwoDirections) {
    const CameraCalibration c = calibration(0, 0, 0, 0, 0, 0, 2047, 1535);
    double px = 0, py = 0;
    ASSERT_TRUE(ProjectToPixel(80, 2.0, 1.5, 2.0, 1.5, c, &px, &py));
    double ha = 0, va = 0;
    // Half of 2047 is 1023 when rounded down and 1023.5 exactly; for 1535 it is 767 and 767.5. The
    // added half pixel makes up the difference on both axes.
    ASSERT_TRUE(PixelToDirection(80, 2.0, 1.5, px + 0.5, py + 0.5, c, &ha, &va));
    EXPECT_NEAR(ha, 2.0, 1e-9);
    EXPECT_NEAR(va, 1.5, 1e-9);
}

TEST(CameraModel, LensDistortionFollowsItsCoefficients) {
    CameraCalibration c = calibration(0, 0, 0, 0, 0, 0);
    c.block.k1 = 2;
    c.block.p1 = -1;
    c.block.p2 = 3;
    // The radial term vanishes at this radius. Here r2 = 0.09 + 0.04 = 0.13, so the factor is 2 *
    // (0.13 - 0.25) = -0.24, which gives dx = -0.742 and dy = 0.798.
    c.r0 = 0.5;
    double dx = 0, dy = 0;
    LensDistortion(0.3, -0.2, c, &dx, &dy);
    const double r2 = 0.13, radial = 2 * (r2 - 0.25);
    EXPECT_DOUBLE_EQ(dx, 0.3 * radial - 1 * (r2 + 2 * 0.09) + 2 * 3 * 0.3 * -0.2);
    EXPECT_DOUBLE_EQ(dy, -0.2 * radial + 3 * (r2 + 2 * 0.04) + 2 * -1 * 0.3 * -0.2);
}

TEST(CameraModel, TheSharedRecordIsReplacedOnlyByADifferentOne) {
    ResetSharedCalibration();
    EXPECT_FALSE(SharedCalibration().valid);
    uint8_t zero[kCalibrationBlockBytes] = {};
    CameraCalibration all_zero;
    BuildCalibration(all_zero, zero); // old camera firmware: marked valid all the same
    EXPECT_TRUE(all_zero.valid);
    UpdateSharedCalibration(all_zero);
    EXPECT_TRUE(SharedCalibration().valid);
    const CameraCalibration real = calibration(0.08, 0, 0, 0, 0, 0);
    UpdateSharedCalibration(real);
    EXPECT_EQ(SharedCalibration().block.centre_distance, 0.08);
    // r0 is a third of the sensor's diagonal: sides of 9.8304 and 7.3728 give 12.288 / 3 = 4.096.
    EXPECT_NEAR(SharedCalibration().r0,
                std::sqrt(std::pow(2048 * 0.0048, 2) + std::pow(1536 * 0.0048, 2)) / 3, 1e-12);
    ResetSharedCalibration();
}

} // namespace
