// GNSS observations: stored, reduced to map points and copied to the safety log.

#include "libs/tablestore/gnss_reduce.h"
#include "libs/tablestore/gps_row.h"
#include "libs/tablestore/observed_point.h"
#include "libs/tablestore/safety_copy.h"
#include "libs/tablestore/tablestore.h"

#include "libs/geopane/geopane.h"
#include "libs/tableprefs/tableprefs.h"

using namespace olza::tablestore;
using olza::records::GnssObservation;

int HeiDbCalGps(const GnssObservation* observation, double* xyz) {
    if (observation == nullptr)
        return -1;
    Xyz r;
    if (!gnss_xyz(*observation, &r))
        return -1;
    if (xyz != nullptr) {
        xyz[0] = r.x;
        xyz[1] = r.y;
        xyz[2] = r.z;
    }
    return 0;
}

int HeiDbPutGps(int log, GnssObservation o) {
    State& s = state();
    // A point at (0, 0) for a position without plane coordinates would be a wrong point.
    Xyz xyz;
    if (!gnss_xyz(o, &xyz))
        return -3;
    PointNumber number;
    if (!resolve_number(o.pointNo, &number))
        return -2;

    olza::records::TableGnssObservation r;
    r.solution = o.solution;
    r.floatFlag = o.floatFlag;
    r.pointNo = number.number;
    r.latitude = o.latitude;
    r.longitude = o.longitude;
    r.height = o.height;
    r.antennaHeight = o.antennaHeight;
    r.attribute = o.attribute;
    // An observation the map store did not take is not logged either: the log replays the store.
    if (MapdbGps_Put(-1, GpsRowOf(r)) != 0)
        return -1;

    int result = 0;
    bool copied = true;
    if (log != 0) {
        r.connectSetting = static_cast<uint8_t>(JknGetKessen());
        r.chainCount = s.chain.count;
        copied = write_safety_copy(r) == 0;
    }
    if (s.chain.count == 0) {
        s.chain.figureId = -1;
        s.chain.figureMode = 0;
    }
    ObservedPoint p;
    p.number = number;
    p.xyz = xyz;
    p.zKnown = true;
    p.attribute = o.attribute;
    p.connect = o.connect;
    p.radial = 0;
    if (create_observed_point(p) != 0)
        result = -1;
    // A logged observation is one the surveyor is told is stored: on the disk before the call
    // returns.
    if (log != 0 && observation_to_disk() != 0)
        result = -1;
    // Stored all the same: the caller tells the surveyor that the safety log no longer follows.
    return result == 0 && !copied ? 1 : result;
}

int HeiDbCmpGps(int mode, GnssObservation o) {
    // Without plane coordinates the point keeps the place it has.
    Xyz xyz;
    if (!gnss_xyz(o, &xyz))
        return -3;
    const int32_t source = state().source;
    int32_t id = 0;
    MapPntRec rec{};
    if (MapdbPnt_GetId(o.pointNo, &id) == 0 && MapdbPnt_Get(id, &rec) == 0) {
        if (mode == 0 || mode == 1) {
            rec.x = xyz.x;
            rec.y = xyz.y;
            rec.source = source;
        }
        if (mode == 0 || mode == 2) {
            rec.z = xyz.z;
            rec.zKnown = 1;
        }
    } else {
        rec = observed_record(o.pointNo, u"", xyz, true);
    }
    id = 0;
    return MapdbPnt_Put(&id, rec) == 0 ? 0 : -1;
}
