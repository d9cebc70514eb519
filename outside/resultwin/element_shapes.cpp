#include "outside/resultwin/element_shapes.h"

#include "outside/alignkit/alignkit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace olza::resultwin {

namespace {

constexpr int kMaxSteps = 64;
constexpr double kStepAngle = std::numbers::pi / 90; // 2° of turn per piece at most
constexpr double kFlat = 1e-5;                       // curvature of a 100 km radius

bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Pieces for a turn; a turn too large to count (or not a number) takes the most.
int StepsFor(double turn) {
    const double n = std::ceil(std::fabs(turn) / kStepAngle);
    if (!(n < kMaxSteps))
        return kMaxSteps;
    return std::max(2, static_cast<int>(n));
}

} // namespace

Polyline SegmentPolyline(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y2}};
}

Polyline ArcPolyline(double x1, double y1, double x2, double y2, double r) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double chord = std::hypot(dx, dy);
    if (!Finite({x1, y1, x2, y2, r}) || r == 0 || chord <= 0 || chord > 2 * std::fabs(r))
        return SegmentPolyline(x1, y1, x2, y2);
    const double t = std::atan2(dy, dx); // the chord's direction
    const double half = std::asin(std::min(1.0, chord / (2 * std::fabs(r))));
    // The centre lies right of the chord for a right turn: right of direction t is t + π/2.
    const double apothem = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
    const double side = r > 0 ? 1 : -1;
    const double cx = (x1 + x2) / 2 + side * apothem * std::cos(t + std::numbers::pi / 2);
    const double cy = (y1 + y2) / 2 + side * apothem * std::sin(t + std::numbers::pi / 2);
    // A radius too large for its square is a straight at any scale a figure shows.
    if (!std::isfinite(cx) || !std::isfinite(cy))
        return SegmentPolyline(x1, y1, x2, y2);
    const double a1 = std::atan2(y1 - cy, x1 - cx);
    const double sweep = side * 2 * half; // a right turn sweeps towards +Y from +X: growing angle
    const int steps = StepsFor(sweep);
    const double radius = std::fabs(r);
    Polyline out;
    out.reserve(static_cast<size_t>(steps) + 1);
    out.push_back({x1, y1});
    for (int i = 1; i < steps; ++i) {
        const double a = a1 + sweep * i / steps;
        out.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    out.push_back({x2, y2});
    return out;
}

Polyline ClothoidPolyline(double x1, double y1, double x2, double y2, double r1, double A, double r2) {
    if (!Finite({x1, y1, x2, y2, r1, A, r2}) || A == 0)
        return SegmentPolyline(x1, y1, x2, y2);
    const double k1 = r1 == 0 ? 0 : 1 / r1, k2 = r2 == 0 ? 0 : 1 / r2;
    const double length = A * A * std::fabs(k2 - k1);
    if (!(length > 0))
        return SegmentPolyline(x1, y1, x2, y2);
    // The shape in its own frame: from (0, 0) in direction 0, each point the end of the
    // clothoid from r1 to the radius reached there.
    const double turn = length * (k1 + k2) / 2;
    const int steps = std::max(StepsFor(turn), StepsFor(length * std::max(std::fabs(k1), std::fabs(k2))));
    Kata_Server kata(nullptr);
    Polyline local;
    local.reserve(static_cast<size_t>(steps) + 1);
    local.push_back({0, 0});
    for (int i = 1; i <= steps; ++i) {
        const double k = k1 + (k2 - k1) * i / steps;
        // A curvature that rounding left a hair from zero is a radius no element has: that
        // sample is skipped (the last one takes r2 itself).
        if (i < steps && std::fabs(k) < kFlat)
            continue;
        const double r = i == steps ? r2 : 1 / k;
        double ex = 0, ey = 0, dir = 0, add = 0;
        int status = 0;
        if (kata.CompCrs(0, 0, r1, A, r, 0, 0, ex, ey, dir, add, status, nullptr) != kAlignOk)
            return SegmentPolyline(x1, y1, x2, y2);
        local.push_back({ex, ey});
    }
    const double lx = local.back().v1, ly = local.back().v2;
    const double localChord = std::hypot(lx, ly), chord = std::hypot(x2 - x1, y2 - y1);
    if (localChord <= 0 || chord <= 0)
        return SegmentPolyline(x1, y1, x2, y2);
    // Turn and scale the local chord onto the given one.
    const double rot = std::atan2(y2 - y1, x2 - x1) - std::atan2(ly, lx);
    const double scale = chord / localChord;
    const double c = std::cos(rot) * scale, s = std::sin(rot) * scale;
    if (!std::isfinite(c) || !std::isfinite(s))
        return SegmentPolyline(x1, y1, x2, y2);
    Polyline out;
    out.reserve(local.size());
    for (const ModelPoint& p : local)
        out.push_back({x1 + c * p.v1 - s * p.v2, y1 + s * p.v1 + c * p.v2});
    out.front() = {x1, y1};
    out.back() = {x2, y2};
    return out;
}

} // namespace olza::resultwin
