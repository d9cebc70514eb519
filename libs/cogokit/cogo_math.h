#pragma once
// Angle arithmetic and the point-to-point calculations every family shares. Internal to cogokit
// (tests include it directly); integer steps run in 64 bits so no input angle can overflow.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "libs/cogokit/cogo_records.h"

namespace cogo {

inline constexpr int64_t kFull = NCOGO_FULL_CIRCLE;
inline constexpr int64_t kHalf = NCOGO_HALF_CIRCLE;
inline constexpr int64_t kQuarter = NCOGO_QUARTER_CIRCLE;
inline constexpr double kPi = std::numbers::pi;
// Half units per radian: angles are rounded to the nearest unit, halves away from zero.
inline constexpr double kHalfUnitsPerRad = 6600473.799907084;

inline bool has_xy(const NCogoPoint& p) {
    return (p.flags & NCOGO_XY) != 0;
}
inline bool has_z(const NCogoPoint& p) {
    return (p.flags & NCOGO_Z) != 0;
}
inline bool is_complete(const NCogoPoint& p) {
    return (p.flags & NCOGO_XYZ) == NCOGO_XYZ;
}
// Exact comparison: only bit-equal plan positions coincide.
inline bool plan_equal(const NCogoPoint& a, const NCogoPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}

// (a + full) mod full with a truncating remainder: [0, full) for a in (-full, 2 full).
inline int64_t wrap(int64_t a) {
    return (a + kFull) % kFull;
}
// Any angle into [0, full).
inline int64_t normalize(int64_t a) {
    int64_t r = a % kFull;
    return r < 0 ? r + kFull : r;
}
inline double to_rad(int64_t a) {
    return static_cast<double>(wrap(a)) * kPi / 10368000.0;
}
// Radians without reducing the angle first.
inline double unit_to_rad(int64_t a) {
    return static_cast<double>(a) * kPi * (1.0 / 10368000.0);
}

// Double to integer, truncated toward zero; 0 for a value no integer can hold.
inline int64_t trunc_to_int(double v) {
    if (!(std::fabs(v) < 9.0e18))
        return 0;
    return static_cast<int64_t>(v);
}

inline int32_t from_rad(double r) {
    double t = r * kHalfUnitsPerRad;
    if (!(std::fabs(t) < 9.0e18))
        return NCOGO_NO_ANGLE;
    int64_t v = static_cast<int64_t>(t);
    int64_t s = v < 0 ? -1 : 1;
    return static_cast<int32_t>(normalize((v + s) / 2));
}

inline int32_t azimuth(const NCogoPoint& p, const NCogoPoint& q) {
    if (!has_xy(p) || !has_xy(q))
        return NCOGO_NO_ANGLE;
    double dx = q.X - p.X;
    double dy = q.Y - p.Y;
    if (dx == 0.0 && dy == 0.0)
        return NCOGO_NO_ANGLE;
    return from_rad(std::atan2(dy, dx));
}

// Reads both Z fields whatever the flags say; callers rely on that.
inline int32_t zenith(const NCogoPoint& p, const NCogoPoint& q) {
    double hd = std::hypot(q.X - p.X, q.Y - p.Y);
    double dz = q.Z - p.Z;
    if (hd == 0.0 && dz == 0.0)
        return NCOGO_NO_ANGLE;
    int32_t e = from_rad(std::atan2(dz, hd));
    if (e == NCOGO_NO_ANGLE)
        return NCOGO_NO_ANGLE;
    return static_cast<int32_t>((25920000 - static_cast<int64_t>(e)) % kFull);
}

struct Distances {
    double slope;
    double horiz;
    double height;
};
// Only p's height flag decides; q's Z is read whatever its flags say.
inline Distances distances(const NCogoPoint& p, const NCogoPoint& q) {
    double dx = q.X - p.X;
    double dy = q.Y - p.Y;
    Distances d{};
    d.horiz = std::sqrt(dy * dy + dx * dx);
    if (has_z(p)) {
        double dz = q.Z - p.Z;
        d.slope = std::sqrt((dz * dz + dy * dy) + dx * dx);
        d.height = dz;
    } else {
        d.slope = d.horiz;
        d.height = 0.0;
    }
    return d;
}

struct Sighting {
    int64_t ha;
    int64_t zenith;
};
// Face 2 readings become face 1: zenith mirrored, horizontal angle turned by a half circle.
inline Sighting fold_face(int64_t ha, int64_t zenith) {
    Sighting s{ha, wrap(zenith)};
    if (s.zenith >= kHalf) {
        s.zenith = kFull - s.zenith;
        s.ha = (ha + kHalf) % kFull;
    }
    return s;
}

inline NCogoPoint preset_point(uint16_t flags) {
    return NCogoPoint{NCOGO_NO_VALUE, NCOGO_NO_VALUE, 0.0, flags};
}

} // namespace cogo
