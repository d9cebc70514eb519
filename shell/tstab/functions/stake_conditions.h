#pragma once
// The outside stakeout conditions library, loaded by name and bound by ordinal: 1 reads a
// condition, 3 runs its conditions dialog. Without the library every condition reads 0.

#include "platform/core/types.h"

namespace olza::tstab {

int StakeCondition(int number);
void RunStakeConditions(HWND parent);

} // namespace olza::tstab
