/*
 * Turns coordinate differences into a full-circle angle and uses that angle to measure how far a
 * point lies across a line.
 */
#include "libs/geopane/window/geometry.h"

#include <cmath>
#include <numbers>

namespace geopane {

double direction_angle(double dX, double dY) {
    constexpr double pi = std::numbers::pi;
    if (std::fabs(dX) < 1e-7)
        return dY > 0 ? pi / 2 : 3 * pi / 2;
    double t = std::atan(dY / dX);
    // atan covers only half the circle, so this half is turned by pi: (-1, -1) gives pi/4 + pi =
    // 5*pi/4.
    if (dX < 0)
        return t + pi;
    if (dY < 0)
        return t + 2 * pi;
    return t;
}

std::optional<double> line_offset(double x1, double y1, double x2, double y2, double qx, double qy) {
    if (std::fabs(x1 - x2) < 1e-7 && std::fabs(y1 - y2) < 1e-7)
        return std::nullopt;
    double a = direction_angle(x2 - x1, y2 - y1);
    double c = std::cos(a), s = std::sin(a);
    double dx = qx - x1, dy = qy - y1;
    return -dx * s + dy * c;
}

} // namespace geopane
