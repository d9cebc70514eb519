#pragma once
// What a screen's number holds while nothing was entered or observed.

namespace olza::coordgrab {

inline constexpr double kNone = 999999999.0;

} // namespace olza::coordgrab
