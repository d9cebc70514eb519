// Calc_larecsub, Calc_linmov, Calc_linmid, Calc_crs4ten.

#include "outside/mathkit/angle_units.h"
#include "outside/mathkit/mathkit.h"
#include "outside/mathkit/plane.h"

#include <cmath>

using namespace mathkit;

namespace {

// Below this sine of the angle between them two lines count as parallel.
constexpr double kParallelSine = 1e-10;

double direction_of(const Axis& axis) {
    return wrap_turn(std::atan2(axis.uy, axis.ux));
}

} // namespace

extern "C" {

void Calc_larecsub(double x1, double y1, double x2, double y2, double* dist, double* dir) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double d = std::hypot(dx, dy);
    put(dist, d);
    put(dir, d > 0 ? wrap_turn(std::atan2(dy, dx)) : 0.0);
}

void Calc_linmov(double x1, double y1, double x2, double y2, double /*c0*/, int32_t /*c1*/, double d,
                 double* ax, double* ay, double* bx, double* by, int32_t* ok) {
    const auto axis = axis_between(x1, y1, x2, y2);
    // Without a direction the line stays where it is, so a caller that ignores ok still has
    // defined points (and an intersection with them fails as it should).
    const double sx = axis ? d * axis->right_x() : 0.0;
    const double sy = axis ? d * axis->right_y() : 0.0;
    put(ax, x1 + sx);
    put(ay, y1 + sy);
    put(bx, x2 + sx);
    put(by, y2 + sy);
    put(ok, axis ? 1 : 0);
}

void Calc_linmid(double x1, double y1, double x2, double y2, double /*c0*/, int32_t /*c1*/, double along,
                 double across, double* px, double* py, double* qx, double* qy, int32_t* ok) {
    const auto axis = axis_between(x1, y1, x2, y2);
    if (!axis) {
        put(px, x1);
        put(py, y1);
        put(qx, x1);
        put(qy, y1);
        put(ok, 0);
        return;
    }
    const double pX = x1 + along * axis->ux;
    const double pY = y1 + along * axis->uy;
    put(px, pX);
    put(py, pY);
    put(qx, pX + across * axis->right_x());
    put(qy, pY + across * axis->right_y());
    put(ok, 1);
}

void Calc_crs4ten(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  double* X, double* Y, double* o1, double* o2, double* o3, double* o4, int32_t* ok) {
    const auto first = axis_between(x1, y1, x2, y2);
    const auto second = axis_between(x3, y3, x4, y4);
    // Sine of the angle from the first line to the second (unit axes).
    const double sine = first && second ? first->ux * second->uy - first->uy * second->ux : 0.0;
    if (!(std::fabs(sine) > kParallelSine)) {
        put(ok, 0);
        return;
    }
    // Point 1 + s u1 lies on line 3-4 where its offset across line 3-4 vanishes.
    const double s = second->across(x3 - x1, y3 - y1) / second->across(first->ux, first->uy);
    const double pX = x1 + s * first->ux;
    const double pY = y1 + s * first->uy;
    put(X, pX);
    put(Y, pY);
    put(o1, s);
    put(o2, second->along(pX - x3, pY - y3));
    put(o3, direction_of(*first));
    put(o4, direction_of(*second));
    put(ok, 1);
}

} // extern "C"
