#include "outside/alignkit/geometry.h"

#include <algorithm>
#include <cmath>

namespace alignkit {
namespace {

constexpr double kMaxLength = 1.0e6;
constexpr double kMinRadius = 1.0e-3;
constexpr double kMaxTurning = 1000.0;

// ∫0^h exp(i(k u + c u²/2)) du. The integrand's Taylor coefficients a_n follow from
// f' = i(k + c u) f: (n+1) a_{n+1} = i (k a_n + c a_{n-1}). For k = 0 this is the clothoid
// series x = L - L⁵/(40A⁴) + …, y = L³/(6A²) - L⁷/(336A⁶) + …. Pieces are kept short enough
// (k h + |c| h²/2 well under 1) that the terms fall fast and nothing cancels.
Vec piece(double k, double c, double h) {
    const Vec i(0, 1);
    const double kh = k * h;
    const double ch2 = c * h * h;
    Vec before = 0; // b_{n-1}, with b_n = a_n h^n
    Vec current = 1;
    Vec sum = 1;
    for (int n = 0; n < 400; ++n) {
        const Vec next = i * (kh * current + ch2 * before) / static_cast<double>(n + 1);
        before = current;
        current = next;
        sum += current / static_cast<double>(n + 2);
        if (std::abs(current) + std::abs(before) < 1e-18)
            break;
    }
    return h * sum;
}

} // namespace

double curvature(double radius) {
    return radius == 0 ? 0.0 : 1.0 / radius;
}

Curve straight(double length) {
    return {0, 0, length};
}

Curve arc(double radius, double length) {
    return {curvature(radius), 0, length};
}

Curve clothoid(double r1, double A, double r2) {
    const double k1 = curvature(r1);
    const double k2 = curvature(r2);
    const double length = A * A * std::fabs(k2 - k1);
    return {k1, length > 0 ? (k2 - k1) / length : 0.0, length};
}

Vec local_offset(const Curve& curve, double s) {
    if (s == 0)
        return 0;
    if (curve.c == 0) {
        if (curve.k0 == 0)
            return s;
        const double a = curve.k0 * s;
        const double half = std::sin(a / 2);
        return {std::sin(a) / curve.k0, 2 * half * half / curve.k0};
    }
    const double kmax = std::max(std::fabs(curve.k0), std::fabs(curve.k0 + curve.c * s));
    const double pieces =
        std::ceil(std::fabs(s) * kmax / 0.5 + std::fabs(s) * std::sqrt(std::fabs(curve.c)) / 0.7);
    // NaN pieces (a value beyond range) count as one: the answer is not finite then, and seen so.
    const int n = pieces >= 1 ? static_cast<int>(std::min(pieces, 200000.0)) : 1;
    const double h = s / n;
    Vec sum = 0;
    for (int j = 0; j < n; ++j) {
        const double sj = j * h;
        const double theta = curve.k0 * sj + curve.c * sj * sj / 2;
        sum += std::polar(1.0, theta) * piece(curve.k0 + curve.c * sj, curve.c, h);
    }
    return sum;
}

double direction_at(const Pose& start, const Curve& curve, double s) {
    return start.dir + curve.k0 * s + curve.c * s * s / 2;
}

Pose pose_at(const Pose& start, const Curve& curve, double s) {
    return {start.p + std::polar(1.0, start.dir) * local_offset(curve, s), direction_at(start, curve, s)};
}

double direction(Vec v) {
    return std::atan2(v.imag(), v.real());
}

double wrap_pi(double a) {
    a = std::remainder(a, 2 * M_PI);
    return a <= -M_PI ? a + 2 * M_PI : a;
}

bool usable_length(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxLength;
}

bool usable_radius(double r) {
    return std::isfinite(r) && (r == 0 || (std::fabs(r) >= kMinRadius && std::fabs(r) <= kMaxLength));
}

bool usable_curve(const Curve& curve) {
    if (!usable_length(curve.length) || curve.length < 0)
        return false;
    const double turning =
        std::fabs(curve.k0) * curve.length + std::fabs(curve.c) * curve.length * curve.length;
    return std::isfinite(turning) && turning <= kMaxTurning;
}

} // namespace alignkit
