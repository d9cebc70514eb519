/*
 * Recomputes the extents from the stored corners and replaces the grid record only when they have
 * really changed, so that an unchanged face keeps its pitches.
 */
#include "programs/sweepobs/face_grid.h"

#include <cmath>

namespace olza::sweepobs {

int CalcFaceRange(FaceWork& work) {
    const FaceDefRecord& def = work.def();
    const FaceExtent e =
        def.method == records::kFaceSlope ? SlopeExtent(work, def) : VerticalExtent(work, def);
    if (e.result != 0)
        return e.result;
    const FaceGridRecord& stored = work.grid();
    if (std::fabs(e.width - stored.horizontalExtent) < 0.001 &&
        std::fabs(e.height - stored.verticalExtent) < 0.001)
        return 0;
    // Pitches and counts start from their defaults because the old ones were chosen for other
    // extents.
    FaceGridRecord fresh;
    fresh.verticalExtent = e.height;
    fresh.horizontalExtent = e.width;
    return work.StoreAll(fresh) ? 0 : kFaceRangeNotStored;
}

} // namespace olza::sweepobs
