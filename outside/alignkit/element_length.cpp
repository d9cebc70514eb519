#include "outside/alignkit/element_length.h"

#include "outside/alignkit/geometry.h"

#include <algorithm>
#include <cmath>

namespace alignkit {
namespace {

// The length s >= d with |z(s)| = d. The chord never exceeds the length, so Newton from s = d
// climbs to the root from below without overshooting while the chord still grows.
double clothoid_length_at_chord(const Curve& curve, double d, double limit) {
    double s = d;
    for (int i = 0; i < 60; ++i) {
        const Vec z = local_offset(curve, s);
        const double chord = std::abs(z);
        if (chord == 0)
            return s;
        const double theta = curve.k0 * s + curve.c * s * s / 2;
        const double slope = (z.real() * std::cos(theta) + z.imag() * std::sin(theta)) / chord;
        if (slope < 1e-6)
            return s; // the chord no longer grows: the farthest point of the spiral
        const double step = (d - chord) / slope;
        if (!std::isfinite(step))
            return -1;
        s = std::clamp(s + step, d, limit);
        if (std::fabs(step) < 1e-11)
            break;
    }
    return s;
}

} // namespace

double element_length(double sx, double sy, double px, double py, int code, double r1, double A, double r2) {
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(px) || !std::isfinite(py))
        return -1;
    const double d = std::hypot(px - sx, py - sy);
    switch (code) {
    case 1:
        return d;
    case 2: {
        if (!usable_radius(r1) || !usable_radius(r2))
            return -1;
        const double r = std::fabs(r1 != 0 ? r1 : r2);
        if (r == 0)
            return d;
        return d >= 2 * r ? M_PI * r : 2 * r * std::asin(d / (2 * r));
    }
    case 3: {
        if (!usable_radius(r1) || !usable_radius(r2) || !usable_length(A))
            return -1;
        const Curve curve = clothoid(r1, A, r2);
        if (curve.length == 0)
            return d;
        // The search may follow the spiral beyond the element's end, never without bound.
        Curve search = curve;
        search.length = 2 * curve.length + d;
        if (!usable_curve(search))
            return -1;
        return clothoid_length_at_chord(curve, d, search.length);
    }
    default:
        return -1;
    }
}

} // namespace alignkit
