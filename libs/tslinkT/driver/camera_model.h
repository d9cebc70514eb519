#pragma once
// The camera model: where in the camera image a point at given angles and distance is seen, and
// which direction a pixel shows, from the camera's calibration. Angles are radians (horizontal
// clockwise from zero, vertical from the zenith); lengths are in the calibration's own unit.
// Pixel rows count upwards, as the decoded bitmaps are stored bottom-up.

#include "protocols/tswire/camera_calibration.h"

#include <array>

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>; // row-major

// The shared calibration record of the library, under its own lock.
CameraCalibration SharedCalibration();
void UpdateSharedCalibration(const CameraCalibration& fresh);
void ResetSharedCalibration();

Mat3 MatMul3(const Mat3& a, const Mat3& b);
Vec3 MatVec3(const Mat3& m, const Vec3& v);
Vec3 VecAdd3(const Vec3& a, const Vec3& b);
Vec3 VecSub3(const Vec3& a, const Vec3& b);
Vec3 VecScale3(const Vec3& a, double s);
Mat3 RotZ(double t);
Mat3 RotY(double t);
Mat3 RotX(double t);
// (d sin v sin h, d sin v cos h, d cos v)
Vec3 SphericalToXYZ(double h, double v, double d);
// The whole-circle angle of (x, y) from +y towards +x, in [0, 2 pi); 0 for (0, 0).
double Bearing(double x, double y);

// Within 0.015 pi of 0, pi or 2 pi the axis corrections are left out.
bool NearVerticalPole(double va);
struct Angles {
    double ha;
    double va;
};
Angles CorrectAxisErrors(double ha, double va, double c1, double c2, double c3);

struct CameraPoseResult {
    Vec3 centre; // the projection centre
    Mat3 rotation;
};
CameraPoseResult CameraPose(double ha, double va, const CameraCalibration& calibration);

// The pixel of the point at distance d in the target direction, seen while the instrument
// points at (ha, va); no lens distortion in this direction. False when the point lies in the
// image plane (no pixel).
bool ProjectToPixel(double d, double ha, double va, double target_ha, double target_va,
                    const CameraCalibration& calibration, double* px, double* py);
// The direction from the instrument centre to the point at distance d seen at pixel (px, py).
// False when the ray does not reach that distance.
bool PixelToDirection(double d, double ha, double va, double px, double py,
                      const CameraCalibration& calibration, double* out_ha, double* out_va);

// The lens distortion at (x, y) from the principal point.
void LensDistortion(double x, double y, const CameraCalibration& calibration, double* dx, double* dy);
