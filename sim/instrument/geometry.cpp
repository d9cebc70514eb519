/*
 * Turns positions into angles and circle readings, and readings back into pointing directions, in
 * radians except for the input of deg. sight gives the azimuth and zenith angle between two
 * points, readings converts them to what the circles show on either face, and line_of_sight
 * inverts that to a unit vector of the kind separation and ray_parallelogram take. The functions
 * share no state, so threads can call them without locking.
 */
#include "sim/instrument/geometry.h"

#include <cmath>

namespace tssim {

double wrap_turn(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    // A tiny negative angle plus 2 pi can round to exactly 2 pi, which must become 0 to stay in
    // range.
    return a >= kTwoPi ? 0.0 : a;
}

double wrap_half(double a) {
    a = wrap_turn(a);
    return a > kPi ? a - kTwoPi : a;
}

double deg(double degrees) {
    return degrees * kPi / 180.0;
}

Vec3 direction(double azimuth, double zenith) {
    return {std::sin(zenith) * std::cos(azimuth), std::sin(zenith) * std::sin(azimuth), std::cos(zenith)};
}

Vec3 line_of_sight(double ha, double va, double zero_azimuth) {
    // Past a half turn means face 2: with zero azimuth 0, ha 180 and va 270 degrees become azimuth
    // 0, zenith 90.
    if (va <= kPi)
        return direction(ha + zero_azimuth, va);
    return direction(ha + zero_azimuth - kPi, kTwoPi - va);
}

double separation(const Vec3& a, const Vec3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    // Rounding can push the dot product just outside [-1, 1], where acos gives NaN.
    return std::acos(dot > 1 ? 1 : dot < -1 ? -1 : dot);
}

Sighting sight(const Vec3& from, const Vec3& to) {
    const double dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    Sighting s;
    s.horizontal = std::hypot(dx, dy);
    s.slope = std::sqrt(dx * dx + dy * dy + dz * dz);
    s.azimuth = wrap_turn(std::atan2(dy, dx));
    s.zenith = std::atan2(s.horizontal, dz);
    return s;
}

double ray_parallelogram(const Vec3& from, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Vec3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    auto dot = [](const Vec3& p, const Vec3& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; };
    const double along = dot(n, dir);
    if (std::fabs(along) < 1e-12)
        return -1;
    const Vec3 w{a[0] - from[0], a[1] - from[1], a[2] - from[2]};
    const double t = dot(n, w) / along;
    if (t <= 0)
        return -1;
    // The hit in the face's own coordinates: solve hit - a = s u + r v in the plane.
    const Vec3 h{from[0] + t * dir[0] - a[0], from[1] + t * dir[1] - a[1], from[2] + t * dir[2] - a[2]};
    const double uu = dot(u, u), vv = dot(v, v), uv = dot(u, v), hu = dot(h, u), hv = dot(h, v);
    const double det = uu * vv - uv * uv;
    if (std::fabs(det) < 1e-12)
        return -1;
    const double s = (hu * vv - hv * uv) / det, r = (hv * uu - hu * uv) / det;
    // The slack lets a hit right on an edge count despite rounding.
    constexpr double e = 1e-9;
    return s >= -e && s <= 1 + e && r >= -e && r <= 1 + e ? t : -1;
}

void readings(const Sighting& s, double zero_azimuth, bool face2, double& ha, double& va) {
    ha = wrap_turn(s.azimuth - zero_azimuth + (face2 ? kPi : 0.0));
    va = face2 ? kTwoPi - s.zenith : s.zenith;
}

double atmospheric_ppm(double t, double p) {
    // e depends on temperature alone: at 0 degrees it is 0.6 * 6.1078, about 3.66.
    const double e = 0.6 * 6.1078 * std::exp(17.269 * t / (237.3 + t));
    return 273.13 - 79.17 * p / (273.15 + t) + 11.27 * e / (273.15 + t);
}

} // namespace tssim
