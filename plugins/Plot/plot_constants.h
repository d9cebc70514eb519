#pragma once
// Values the plot screens share: a number not entered, and the size of a name buffer.

namespace olza::plot {

inline constexpr int kNoInt = 999999999;
inline constexpr int kNameBuffer = 64;

} // namespace olza::plot
