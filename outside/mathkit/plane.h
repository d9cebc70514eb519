#pragma once
// Plane helpers of the line and circle functions. X is north, Y east; the right-hand normal of
// a direction (ux, uy) is (-uy, ux): facing north (1, 0), right is east (0, 1).

#include <cmath>
#include <optional>

namespace mathkit {

// Points closer than this give no direction.
inline constexpr double kSamePoint = 1e-9;
// A line or a circle missing a circle by no more than this still touches it.
inline constexpr double kTouch = 1e-7;

struct Axis {
    double ux{1};
    double uy{0};
    double length{0};

    double right_x() const { return -uy; }
    double right_y() const { return ux; }
    // Components of (dx, dy) along the axis and to its right.
    double along(double dx, double dy) const { return dx * ux + dy * uy; }
    double across(double dx, double dy) const { return dx * right_x() + dy * right_y(); }
};

inline std::optional<Axis> axis_between(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (!(length >= kSamePoint))
        return std::nullopt; // also NaN coordinates
    return Axis{dx / length, dy / length, length};
}

template <typename T>
inline void put(T* out, T value) {
    if (out)
        *out = value;
}

} // namespace mathkit
