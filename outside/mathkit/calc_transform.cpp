// Calc_chgmtrx, Calc_chginv, Calc_chgcod: the frame of a line.
// t = {origin x, origin y, p, q, direction}: forward (t[4] >= 0) maps (a, b) to
// (x0 + p a - q b, y0 + q a + p b), p = s cos θ and q = s sin θ; the inverse holds p / s², q / s²
// and maps (X, Y) back with the transposed rotation.

#include "outside/mathkit/mathkit.h"
#include "outside/mathkit/plane.h"

#include <cmath>

using namespace mathkit;

extern "C" {

int32_t Calc_chgmtrx(double x1, double y1, double x2, double y2, double scale, double t[5]) {
    if (!t)
        return 1;
    const auto axis = axis_between(x1, y1, x2, y2);
    const bool usable = axis && std::isfinite(scale) && scale != 0;
    t[0] = x1;
    t[1] = y1;
    t[2] = usable ? scale * axis->ux : 0.0;
    t[3] = usable ? scale * axis->uy : 0.0;
    t[4] = 1.0;
    return usable ? 0 : 1;
}

void Calc_chginv(double t[5]) {
    if (!t)
        return;
    const double norm = t[2] * t[2] + t[3] * t[3];
    if (norm > 0) {
        t[2] /= norm;
        t[3] /= norm;
    }
    t[4] = t[4] < 0 ? 1.0 : -1.0;
}

void Calc_chgcod(double* x, double* y, const double t[5]) {
    if (!x || !y || !t)
        return;
    const double p = t[2];
    const double q = t[3];
    if (t[4] >= 0) {
        const double a = *x;
        const double b = *y;
        *x = t[0] + p * a - q * b;
        *y = t[1] + q * a + p * b;
    } else {
        const double dx = *x - t[0];
        const double dy = *y - t[1];
        *x = p * dx + q * dy;
        *y = -q * dx + p * dy;
    }
}

} // extern "C"
