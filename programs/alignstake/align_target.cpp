/*
 * Takes angle and distance from the shared plan calculation and, once that succeeds, fills the two
 * vertical outputs with fixed values.
 */
#include "programs/alignstake/align_target.h"

#include "programs/stake-common/stake_points.h"

namespace olza::align {

int AlignTargetAngleDistance(int instrument, int backsight, int stake, int* ha, double* hd, int* va,
                             double* vd) {
    if (stake::StakePlanTargetValues(instrument, backsight, stake, ha, hd) != 0)
        return -1;
    *va = -1;
    *vd = 1e-37;
    return 0;
}

} // namespace olza::align
