#pragma once
// The tests' own centre line: x' = cos θ, y' = sin θ, θ' = k(s) with k linear in s, integrated by
// fourth-order Runge-Kutta in millimetre steps. It shares nothing with alignkit's series, so an
// agreement to 1e-7 m says both are right.

#include <cmath>

namespace alignkit_test {

struct State {
    double x = 0, y = 0, dir = 0;
};

// Curvature from k0 to k1 over `length` metres (radius 0 stands for a straight: k = 0).
inline State integrate(State s, double k0, double k1, double length, double step = 1e-3) {
    const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
    const double h = length / n;
    auto k = [&](double u) { return length > 0 ? k0 + (k1 - k0) * u / length : k0; };
    for (int i = 0; i < n; ++i) {
        const double u = i * h;
        // State derivative at (u, θ); x and y do not feed back.
        const double t1 = s.dir;
        const double t2 = s.dir + h / 2 * k(u);
        const double t3 = s.dir + h / 2 * k(u + h / 2);
        const double t4 = s.dir + h * k(u + h / 2);
        s.x += h / 6 * (std::cos(t1) + 2 * std::cos(t2) + 2 * std::cos(t3) + std::cos(t4));
        s.y += h / 6 * (std::sin(t1) + 2 * std::sin(t2) + 2 * std::sin(t3) + std::sin(t4));
        s.dir += h / 6 * (k(u) + 4 * k(u + h / 2) + k(u + h));
    }
    return s;
}

inline double k_of(double radius) {
    return radius == 0 ? 0.0 : 1.0 / radius;
}

// 0.1 second of arc in radians.
inline constexpr double kTenthSecond = 0.1 / 3600.0 * M_PI / 180.0;

} // namespace alignkit_test
