#include "programs/coordgrab/grab_reduce.h"

#include "libs/pointstore/pointstore.h"

namespace olza::coordgrab {

int RegisterPoint(int pointNo, const std::u16string& name, int recordMode, int measure3D, const Reduced& r) {
    int i = JZaSearchNo(pointNo);
    if (i < 0)
        i = JZaAppendNoName(pointNo, name.c_str());
    else
        JZaPutNoName(i, pointNo, name.c_str());
    if (i < 0)
        return -1;
    if (recordMode == records::kGrabModeXYZ || recordMode == records::kGrabModeXY)
        JZaPutXY(i, r.x, r.y);
    if (measure3D != 0 && (recordMode == records::kGrabModeXYZ || recordMode == records::kGrabModeZ))
        JZaPutZ(i, r.z);
    return 0;
}

} // namespace olza::coordgrab
