/*
 * Missing coordinates lead to at most one question, for the first gap found, while loading leaves
 * the station's defaults in place for such gaps without reporting them.
 */
#include "programs/handover/station_setup.h"

#include "libs/pointstore/pointstore.h"

namespace olza::handover {

const char16_t* CoordinateQuestion(const PointsKnown& known, bool formHasZ) {
    if (!known.stationXY)
        return u"器械点の座標が未登録です。\n器械点座標を\n  X=0.000,Y=0.000,Z=0.000\n後視点座標を\n"
               u"  X=10.000,Y=0.000\nとして計算を行いますか？";
    // This return precedes both later checks, so without Z in the form a missing backsight raises
    // no question either.
    if (!formHasZ)
        return nullptr;
    if (!known.stationZ)
        return u"器械点のZ座標が未登録です。\n器械点のZ座標をZ=0.000として\n計算を行いますか？";
    if (!known.backsightXY)
        return u"後視点の座標が未登録です。\n器械点座標を\n  X=0.000,Y=0.000,Z=0.000\n後視点座標を\n"
               u"  X=10.000,Y=0.000\nとして計算を行いますか？";
    return nullptr;
}

Station LoadStation(const Conditions& c, long stationNo, double instrumentHeight, double targetHeight) {
    Station s;
    s.instrumentHeight = instrumentHeight;
    s.targetHeight = targetHeight;
    if (stationNo > 0) {
        const int record = JZaSearchNo(static_cast<int>(stationNo));
        // Zero from the Has calls means present. Z is read only inside this branch, so a point
        // with Z but no XY loads as 0, 0, 0.
        if (record >= 0 && JZaHasXY(record) == 0) {
            JZaGetXY(record, &s.x, &s.y);
            if (JZaHasZ(record) == 0)
                JZaGetZ(record, &s.z);
        }
    }
    return RoundedStation(c, s);
}

} // namespace olza::handover
