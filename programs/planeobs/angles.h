#pragma once
// Angle helpers that several sources of planeobs_core use, kept once so that those sources can
// share a unity batch.

#include "outside/mathkit/mathkit.h"

#include <numbers>

namespace olza::planeobs {

inline constexpr double kPi = std::numbers::pi;

// An angle as the instrument gives it (degrees, minutes, seconds) in radians.
inline double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

} // namespace olza::planeobs
