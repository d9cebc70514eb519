#pragma once
// The stakeout conditions of the outside stakeprefs library, bound by ordinal when first needed.

#include "platform/core/types.h"

namespace olza::stake {

// Condition n (0 guide light, 1 tracking on the turning page, 2..5 measuring); 0 without the
// library.
int StakeCondition(int n);
// The conditions dialog over parent; its result is not used.
void StakeConditionsDialog(HWND parent);

} // namespace olza::stake
