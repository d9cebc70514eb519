#pragma once
// Values the stake screens share: the instrument's event message, pi, "no point", no distance and an empty
// field.

#include "platform/user/messages.h"

namespace olza::stake {

inline constexpr UINT kEvent = WM_USER + 100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int kNone = 999999999;
// A distance not observed yet, and a field left empty.
inline constexpr double kNoDist = 1e-37;
inline constexpr double kEmpty = 1.0e9;

} // namespace olza::stake
