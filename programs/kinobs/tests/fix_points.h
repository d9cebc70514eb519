#pragma once
// Positions for the screen tests: a fix of the GEONET 0759 log (35°09.6525012' N 139°36.8303131' E,
// ellipsoidal height 70.273) and points at exact millimetre Earth-centred positions around it, with
// their Earth-centred and plane coordinates worked out apart from the code with PROJ's cs2cs
// (EPSG:6667 -> EPSG:6666, EPSG:6677 zone IX, EPSG:6676 zone VIII).

#include "programs/kinobs/work_record.h"

#include "common/records/rtk_records.h"

namespace olza::kinobs::test {

struct Pt {
    double lat, lon, h;
};
// A (-3976219.660, 3382372.541, 3652513.052); IX (-93070.597, -19995.998); VIII (-92524.613,
// 101472.897): the fix.
constexpr Pt kA{35.16087502175, 139.61383855052, 70.27283873782};
// B (-3976231.102, 3382262.661, 3652604.748); IX (-92959.865, -19904.654); VIII (-92412.653,
// 101562.759).
constexpr Pt kB{35.16187502449, 139.61483854676, 72.00011146069};
// B moved by (-9, +7, -16) mm: B minus this is 20 mm north at B (19.640 mm).
constexpr Pt kBNorth{35.16187484746, 139.61483855224, 72.00020955689};

// An observation of the current session at p.
inline records::RtkObsRec At(int32_t point, const Pt& p, int kind, int remeasure = 0) {
    records::RtkObsRec r;
    r.id = static_cast<int16_t>(Work().LastId());
    r.point = point;
    r.kind = static_cast<uint8_t>(kind);
    r.remeasure = static_cast<uint8_t>(remeasure);
    r.latitude = p.lat;
    r.longitude = p.lon;
    r.height = p.h;
    return r;
}

} // namespace olza::kinobs::test
