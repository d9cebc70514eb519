#pragma once
// What a screen's number holds while nothing was entered or observed.

namespace olza::fixobs {

inline constexpr double kNone = 1.0e9;

} // namespace olza::fixobs
