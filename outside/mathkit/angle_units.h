#pragma once
// Angle constants and the one-turn wrap shared by the conversions and the geometry.

#include <cmath>
#include <numbers>

namespace mathkit {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kSecPerRad = 648000.0 / std::numbers::pi;
inline constexpr double kRadPerSec = std::numbers::pi / 648000.0;
inline constexpr double kSecPerTurn = 1296000.0;

// Into 0 <= a < 2π; a tiny negative angle must not come back as 2π itself.
inline double wrap_turn(double rad) {
    if (!std::isfinite(rad))
        return rad;
    double a = std::fmod(rad, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    if (a >= kTwoPi || a == 0)
        a = 0; // also turns -0 into +0
    return a;
}

} // namespace mathkit
