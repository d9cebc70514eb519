#pragma once
// Values the stakeout run's screens share: pi and "no point".

namespace olza::stakerun {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int kNone = 999999999;
// A distance not observed yet.
inline constexpr double kNoDist = 1e-37;

} // namespace olza::stakerun
