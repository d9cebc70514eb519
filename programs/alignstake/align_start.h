#pragma once
// The checks before the stakeout of point p starts (from the selection or by number).

#include "platform/core/types.h"

namespace olza::align {

// 0 when p may be staked out; -1 after a box over owner: p is the instrument point, has no plan
// position, or lies farther than the backsight and the user declined.
int AlignStartCheck(HWND owner, int p);

} // namespace olza::align
