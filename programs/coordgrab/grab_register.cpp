/*
 * Chooses by recording mode and 3-D flag which reduced values reach the point list, and hands them
 * over in one put_point call. A Z-only record without 3-D passes just the number and name.
 */
#include "programs/coordgrab/grab_reduce.h"

#include "libs/pointstore/point_put.h"

#include <array>

namespace olza::coordgrab {

int RegisterPoint(int pointNo, const std::u16string& name, int recordMode, int measure3D, const Reduced& r) {
    pointstore::PointValues values;
    if (recordMode == records::kGrabModeXYZ || recordMode == records::kGrabModeXY)
        values.xy = std::array{r.x, r.y};
    if (measure3D != 0 && (recordMode == records::kGrabModeXYZ || recordMode == records::kGrabModeZ))
        values.z = r.z;
    const int record = pointstore::put_point(pointNo, name.c_str(), values);
    return record >= 0 ? 0 : record;
}

} // namespace olza::coordgrab
