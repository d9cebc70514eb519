#pragma once
// Where a stake point lies from the set-up: plan only, as the alignment stakeout guides.

namespace olza::align {

// Horizontal angle (arc-seconds from the backsight) and distance of `stake` from `instrument`;
// the vertical angle is always -1 and the height difference 1e-37 (none). -1 when the stake has
// no plan position (outputs untouched).
int AlignTargetAngleDistance(int instrument, int backsight, int stake, int* ha, double* hd, int* va,
                             double* vd);

} // namespace olza::align
