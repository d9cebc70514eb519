#pragma once
// The program number under which the suite's programs share settings (the target height "Fs").

namespace olza::stationcalc {

inline constexpr int kShared = 99999;

} // namespace olza::stationcalc
