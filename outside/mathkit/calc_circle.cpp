// Calc_cm2en and Calc_crs4cir: intersections with circles.

#include "outside/mathkit/angle_units.h"
#include "outside/mathkit/mathkit.h"
#include "outside/mathkit/plane.h"

#include <algorithm>
#include <cmath>

using namespace mathkit;

namespace {

// When the two candidates lie this close to level along s -> e, the side decides instead, so
// that swapping s and e still gives the other point (a line square to s -> e).
constexpr double kLevelCosine = 1e-9;

} // namespace

extern "C" {

int32_t Calc_cm2en(double x1, double y1, double r1, double x2, double y2, double r2, double* X, double* Y) {
    const auto axis = axis_between(x1, y1, x2, y2);
    if (!axis)
        return 1; // concentric circles have no single intersection
    const double ra = std::fabs(r1);
    const double rb = std::fabs(r2);
    const double d = axis->length;
    if (d > ra + rb + kTouch || d < std::fabs(ra - rb) - kTouch)
        return 1;
    // Foot of the common chord on the line of centres, then half the chord (0 when touching).
    const double a = (d * d + ra * ra - rb * rb) / (2.0 * d);
    const double h = std::sqrt(std::max(0.0, ra * ra - a * a));
    const double side = r1 < 0 ? -h : h;
    put(X, x1 + a * axis->ux + side * axis->right_x());
    put(Y, y1 + a * axis->uy + side * axis->right_y());
    return 0;
}

void Calc_crs4cir(double x1, double y1, double x2, double y2, double /*c0*/, int32_t /*c1*/, double xs,
                  double ys, double xe, double ye, double r, int32_t /*c2*/, double* X, double* Y, double* o1,
                  double* o2, double* o3, double* o4, int32_t* status) {
    const auto line = axis_between(x1, y1, x2, y2);
    const double radius = std::fabs(r);
    if (!line || !std::isfinite(radius)) {
        put(status, 0);
        return;
    }
    const double cx = (xs + xe) / 2.0;
    const double cy = (ys + ye) / 2.0;
    const double foot = line->along(cx - x1, cy - y1);
    const double offset = line->across(cx - x1, cy - y1);
    if (std::fabs(offset) > radius + kTouch) {
        put(status, 0);
        return;
    }
    const double halfChord = std::sqrt(std::max(0.0, radius * radius - offset * offset));

    // The two candidates are foot ± halfChord along the line; pick by the diameter's direction.
    double sign = 1.0;
    if (const auto diameter = axis_between(xs, ys, xe, ye)) {
        const double cosine = line->ux * diameter->ux + line->uy * diameter->uy;
        if (std::fabs(cosine) > kLevelCosine)
            sign = cosine > 0 ? 1.0 : -1.0;
        else // the candidate right of s -> e
            sign = diameter->across(line->ux, line->uy) > 0 ? 1.0 : -1.0;
    }
    const double s = foot + sign * halfChord;
    put(X, x1 + s * line->ux);
    put(Y, y1 + s * line->uy);
    put(o1, s);
    put(o2, offset);
    put(o3, wrap_turn(std::atan2(line->uy, line->ux)));
    put(o4, halfChord);
    put(status, 1);
}

} // extern "C"
