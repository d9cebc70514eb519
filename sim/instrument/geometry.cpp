#include "sim/instrument/geometry.h"

#include <cmath>

namespace tssim {

double wrap_turn(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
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
    if (va <= kPi)
        return direction(ha + zero_azimuth, va);
    return direction(ha + zero_azimuth - kPi, kTwoPi - va);
}

double separation(const Vec3& a, const Vec3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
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

void readings(const Sighting& s, double zero_azimuth, bool face2, double& ha, double& va) {
    ha = wrap_turn(s.azimuth - zero_azimuth + (face2 ? kPi : 0.0));
    va = face2 ? kTwoPi - s.zenith : s.zenith;
}

double atmospheric_ppm(double t, double p) {
    const double e = 0.6 * 6.1078 * std::exp(17.269 * t / (237.3 + t));
    return 273.13 - 79.17 * p / (273.15 + t) + 11.27 * e / (273.15 + t);
}

} // namespace tssim
