#pragma once
// Constants that several sources of setobs_core and of the program libraries use, kept once so
// that those sources can share a unity batch.

#include <numbers>

namespace olza::setobs {

inline constexpr double kPi = std::numbers::pi;
// What a record holds in place of a value not read.
inline constexpr int kNoValue = 999999999;
inline constexpr double kNoDouble = 999999999.0;

} // namespace olza::setobs
