/*
 * Converts between directions and camera pixels. Both conversions start from CameraPose, which
 * turns the instrument's angles and the calibration into a projection centre and a rotation from
 * camera axes to instrument axes. ProjectToPixel uses the transposed rotation to go into the
 * camera, PixelToDirection the rotation itself to come back out. They take the calibration as an
 * argument and do not touch the shared record, which is copied, updated and reset under its lock.
 */
#include "libs/tslinkT/driver/camera_model.h"

#include <cmath>
#include <mutex>

namespace {

const double k_pi = 4.0 * std::atan(1.0);

struct Shared {
    std::mutex lock;
    CameraCalibration record;
};

Shared& shared() {
    static Shared s;
    return s;
}

double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// For a rotation matrix the transpose is the inverse, which is how ProjectToPixel uses it.
Mat3 transpose(const Mat3& m) {
    return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

} // namespace

// The caller gets a copy made under the lock, so a later update cannot change the record in the
// middle of a calculation.
CameraCalibration SharedCalibration() {
    Shared& s = shared();
    std::lock_guard g(s.lock);
    return s.record;
}

void UpdateSharedCalibration(const CameraCalibration& fresh) {
    Shared& s = shared();
    std::lock_guard g(s.lock);
    UpdateCalibration(s.record, fresh);
}

void ResetSharedCalibration() {
    Shared& s = shared();
    std::lock_guard g(s.lock);
    s.record = CameraCalibration{};
}

// The product applies b to a vector first and a second, which fixes the order of the factors in
// CameraPose.
Mat3 MatMul3(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    return r;
}

Vec3 MatVec3(const Mat3& m, const Vec3& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

Vec3 VecAdd3(const Vec3& a, const Vec3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vec3 VecSub3(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 VecScale3(const Vec3& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}

// A positive t turns +x towards +y, while bearings run from +y towards +x; hence the negated angle
// in CameraPose.
Mat3 RotZ(double t) {
    const double c = std::cos(t), s = std::sin(t);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}

Mat3 RotY(double t) {
    const double c = std::cos(t), s = std::sin(t);
    return {c, 0, s, 0, 1, 0, -s, 0, c};
}

Mat3 RotX(double t) {
    const double c = std::cos(t), s = std::sin(t);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}

Vec3 SphericalToXYZ(double h, double v, double d) {
    return {d * std::sin(v) * std::sin(h), d * std::sin(v) * std::cos(h), d * std::cos(v)};
}

// atan covers only -pi/2 to pi/2, so the signs settle the quadrant: (1, -1) gives -pi/4 + pi = 3
// pi/4, and (-1, 1) gives -pi/4 + 2 pi = 7 pi/4. Points on the axes are handled first, which also
// avoids dividing by zero.
double Bearing(double x, double y) {
    if (y == 0) {
        if (x > 0)
            return k_pi / 2;
        if (x < 0)
            return 3 * k_pi / 2;
        return 0;
    }
    if (x == 0)
        return y > 0 ? 0 : k_pi;
    double a = std::atan(x / y);
    if (y < 0)
        a += k_pi;
    else if (x < 0)
        a += 2 * k_pi;
    return a;
}

// 0.015 pi is 2.7 degrees. The angle is compared without wrapping, so va is expected between 0 and
// 2 pi.
bool NearVerticalPole(double va) {
    const double near = 0.015 * k_pi;
    return std::fabs(va) < near || std::fabs(va - k_pi) < near || std::fabs(va - 2 * k_pi) < near;
}

// The horizontal terms divide by sin(v) and tan(v) and grow without bound near a pole, so there
// both angles come back unchanged, without c2 as well. At v = pi/2 the c1 term counts in full and
// the c3 term practically vanishes.
Angles CorrectAxisErrors(double ha, double va, double c1, double c2, double c3) {
    if (NearVerticalPole(va))
        return {ha, va};
    const double v = va + c2;
    return {ha + c1 / std::sin(v) + c3 / std::tan(v), v};
}

// The centre uses angles corrected for c1 and c3, the rotation for c3 only. With the calibration's
// small rotations at zero, the factors take the camera's -z axis to the direction SphericalToXYZ
// gives for the same angles.
CameraPoseResult CameraPose(double ha, double va, const CameraCalibration& calibration) {
    const CameraCalibrationBlock& b = calibration.block;
    const Angles a1 = CorrectAxisErrors(ha, va, b.collimation_c1, 0, b.trunnion_c3);
    CameraPoseResult pose;
    pose.centre = SphericalToXYZ(a1.ha, a1.va + b.centre_vertical_offset, b.centre_distance);
    const Angles a2 = CorrectAxisErrors(ha, va, 0, 0, b.trunnion_c3);
    Mat3 r = RotZ(-a2.ha);
    for (const Mat3& m : {RotY(b.trunnion_c3), RotX(k_pi - a2.va), RotZ(b.rotation_z), RotY(b.rotation_y),
                          RotX(b.rotation_x)})
        r = MatMul3(r, m);
    pose.rotation = r;
    return pose;
}

bool ProjectToPixel(double d, double ha, double va, double target_ha, double target_va,
                    const CameraCalibration& calibration, double* px, double* py) {
    const CameraCalibrationBlock& b = calibration.block;
    const Vec3 t = SphericalToXYZ(target_ha, target_va, d);
    const CameraPoseResult pose = CameraPose(ha, va, calibration);
    // In front of the camera c[2] is negative, so the minus sign in the pixel formulas lets the
    // pixel grow with c[0] and c[1].
    const Vec3 c = MatVec3(transpose(pose.rotation), VecSub3(t, pose.centre));
    if (c[2] == 0 || b.pixel_size_x == 0 || b.pixel_size_y == 0)
        return false;
    if (px)
        *px = std::floor(b.width / 2) + (b.principal_x - b.focal_length * c[0] / c[2]) / b.pixel_size_x;
    if (py)
        *py = std::floor(b.height / 2) + (b.principal_y - b.focal_length * c[1] / c[2]) / b.pixel_size_y;
    return true;
}

// The radial part is zero at radius r0 and changes sign there. For x = 3, y = 4 and r0 = 5, r2 is
// 25 and radial is 0, which leaves dx = 43 p1 + 24 p2 and dy = 57 p2 + 24 p1.
void LensDistortion(double x, double y, const CameraCalibration& calibration, double* dx, double* dy) {
    const CameraCalibrationBlock& b = calibration.block;
    const double r2 = x * x + y * y;
    const double radial = b.k1 * (r2 - calibration.r0 * calibration.r0);
    if (dx)
        *dx = x * radial + b.p1 * (r2 + 2 * x * x) + 2 * b.p2 * x * y;
    if (dy)
        *dy = y * radial + b.p2 * (r2 + 2 * y * y) + 2 * b.p1 * x * y;
}

bool PixelToDirection(double d, double ha, double va, double px, double py,
                      const CameraCalibration& calibration, double* out_ha, double* out_va) {
    const CameraCalibrationBlock& b = calibration.block;
    double xu = (px - b.width / 2.0) * b.pixel_size_x - b.principal_x;
    double yu = (py - b.height / 2.0) * b.pixel_size_y - b.principal_y;
    double dx = 0, dy = 0;
    // The distortion is evaluated at the measured position and subtracted once, without iterating.
    LensDistortion(xu, yu, calibration, &dx, &dy);
    xu -= dx;
    yu -= dy;
    const CameraPoseResult pose = CameraPose(ha, va, calibration);
    // The ray leaves the projection centre towards the scene, the camera's -z side, as
    // ProjectToPixel has it; the principal point then shows the instrument's own direction.
    const Vec3 ray = MatVec3(pose.rotation, {xu, yu, -b.focal_length});
    const double length = std::sqrt(dot(ray, ray));
    if (length == 0)
        return false;
    const Vec3 u = VecScale3(ray, 1.0 / length);
    const Vec3& c = pose.centre;
    // Solves |c + t u| = d, where the ray meets the sphere of radius d around the instrument
    // centre. The larger root is the crossing ahead when the projection centre lies inside that
    // sphere; a negative disc means the line misses it.
    const double bb = dot(c, u);
    const double disc = bb * bb - (dot(c, c) - d * d);
    if (disc < 0)
        return false;
    const double t = -bb + std::sqrt(disc);
    const Vec3 p = VecAdd3(c, VecScale3(u, t));
    const double norm = std::sqrt(dot(p, p));
    if (norm == 0)
        return false;
    double h = Bearing(p[0], p[1]);
    // Rounding can push the quotient just past 1, where acos would return NaN.
    double v = std::acos(std::fmax(-1.0, std::fmin(1.0, p[2] / norm)));
    // Past pi the same direction is written the other way round, to match the instrument's own
    // reading: h = pi/2 and v = 0.4 pi become 3 pi/2 and 1.6 pi.
    if (va > k_pi) {
        v = 2 * k_pi - v;
        h = h >= k_pi ? h - k_pi : h + k_pi;
    }
    if (out_ha)
        *out_ha = h;
    if (out_va)
        *out_va = v;
    return true;
}
