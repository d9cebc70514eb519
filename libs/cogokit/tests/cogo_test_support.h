#pragma once
// Small builders and unit helpers shared by the cogokit tests.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "libs/cogokit/cogokit.h"

namespace cogotest {

inline constexpr double kPi = std::numbers::pi;
inline constexpr int32_t kDeg = 57600; // 1/16 arc-second units per degree

inline NCogoPoint pt(double x, double y, double z = 0.0, uint16_t flags = NCOGO_XY) {
    return NCogoPoint{x, y, z, flags};
}
inline NCogoPoint pt3(double x, double y, double z) {
    return NCogoPoint{x, y, z, NCOGO_XYZ};
}
// Angle units from degrees, rounded to the nearest unit.
inline int32_t deg(double d) {
    return static_cast<int32_t>(std::llround(d * kDeg));
}
inline double units_to_rad(int64_t a) {
    return static_cast<double>(a) * kPi / 10368000.0;
}
// Nearest angle unit of an azimuth in radians, in [0, full).
inline int32_t rad_to_units(double r) {
    int64_t u = std::llround(r * 10368000.0 / kPi) % 20736000;
    return static_cast<int32_t>(u < 0 ? u + 20736000 : u);
}
// Smallest difference of two angles in units, across the zero direction.
inline int64_t angle_gap(int64_t a, int64_t b) {
    int64_t d = ((a - b) % 20736000 + 20736000) % 20736000;
    return d > 10368000 ? 20736000 - d : d;
}

} // namespace cogotest
