// The total-station half: set-ups and sightings stored, reduced and copied to the safety log.

#include "libs/tablestore/observed_point.h"
#include "libs/tablestore/reduction.h"
#include "libs/tablestore/safety_copy.h"
#include "libs/tablestore/state.h"
#include "libs/tablestore/tablestore.h"

#include "libs/geopane/geopane.h"
#include "libs/tableprefs/tableprefs.h"

namespace olza::tablestore {
namespace {

// Stores total-station set-ups and sightings in the map store, copies them to the safety log when
// asked, and reduces sightings to map points. The orientation lives in the shared state(): a
// set-up (kind 0) fixes it, and a sighting can be placed only while one is held. HeiDbPutTs writes
// the observation first, then the log, then the point, and flushes a logged call at the end.
// HeiDbCmpTs redoes just the point, with no observation or log entry, and HeiDbComp_XYZ just
// calculates.
struct MapPoint {
    bool found = false;
    MapPntRec rec{};
};

MapPoint map_point(int number) {
    MapPoint p;
    int32_t id = 0;
    p.found = MapdbPnt_GetId(number, &id) == 0 && MapdbPnt_Get(id, &p.rec) == 0;
    return p;
}

// A set-up with either point off the map writes no block and still answers 0, so it does not count
// as a log failure; put_ts goes on to log_observation regardless.
int log_setup(int station, int backsight) {
    const MapPoint st = map_point(station);
    const MapPoint bs = map_point(backsight);
    if (!st.found || !bs.found)
        return 0;
    records::TableStationSetup r;
    r.stationNo = station;
    r.stationX = st.rec.x;
    r.stationY = st.rec.y;
    r.stationZ = st.rec.z;
    r.stationZKnown = st.rec.zKnown;
    r.backsightNo = backsight;
    r.backsightX = bs.rec.x;
    r.backsightY = bs.rec.y;
    r.backsightZ = bs.rec.z;
    r.backsightZKnown = bs.rec.zKnown;
    return write_safety_copy(r);
}

struct Sighting {
    char kind;
    int station;
    int point;
    double ih, th;
    char hasDistance;
    int attribute;
    double h, v, sd;
};

int log_observation(const Sighting& o) {
    records::TableTsObservation r;
    r.observationKind = static_cast<uint8_t>(o.kind);
    r.stationNo = o.station;
    r.pointNo = o.point;
    r.instrumentHeight = o.ih;
    r.targetHeight = o.th;
    r.hasDistance = static_cast<uint8_t>(o.hasDistance);
    r.attribute = o.attribute;
    r.horizontal = o.h;
    r.vertical = o.v;
    r.slopeDistance = o.sd;
    r.connectSetting = static_cast<uint8_t>(JknGetKessen());
    r.radialSetting = static_cast<uint8_t>(JknGetHosya());
    return write_safety_copy(r);
}

int append_observation(const Sighting& o) {
    HvdRec rec{};
    rec.kind = o.kind;
    rec.instrumentPoint = o.station;
    rec.targetPoint = o.point;
    rec.horizontal = o.h;
    rec.vertical = o.v;
    rec.hasDistance = o.hasDistance;
    rec.distance = o.sd;
    rec.targetHeight = o.th;
    rec.instrumentHeight = o.ih;
    rec.attribute = o.attribute;
    return MapdbHvd_Put(-1, rec) == 0 ? 0 : -1;
}

} // namespace
} // namespace olza::tablestore

using namespace olza::tablestore;

int HeiDbComp_XYZ(double ih, double th, double horizontal, double vertical, double sd, double* x, double* y,
                  double* z) {
    const Xyz r = compute_xyz(ih, th, horizontal, vertical, sd);
    if (x != nullptr)
        *x = r.x;
    if (y != nullptr)
        *y = r.y;
    if (z != nullptr)
        *z = r.z;
    return 0;
}

namespace {

// Answers 0 when done, 1 when a sighting is stored but no orientation is held to place it, -1 on a
// failed write and -2 when no point number could be resolved.
int put_ts(int log, char kind, int station, int a, int b, double ih, double th, char hasDistance,
           int attribute, double horizontal, double vertical, double sd, int lineFlags) {
    State& s = state();
    s.source = 1;
    PointNumber number;
    if (kind == 0) {
        number.number = a;
    } else if (!resolve_number(b, &number)) {
        return -2;
    }
    // Takes the resolved number, not b: a sighting passed with 0 and given number 3 is stored and
    // logged as 3.
    const Sighting o{kind, station, number.number, ih, th, hasDistance, attribute, horizontal, vertical, sd};
    // An observation the map store did not take is not logged either: the log replays the store.
    if (append_observation(o) != 0)
        return -1;
    // The store has the observation from here on, so a log failure sets the result but does not
    // stop the reduction.
    int result = 0;
    if (log != 0) {
        if (kind == 0 && log_setup(station, a) != 0)
            result = -1;
        if (log_observation(o) != 0)
            result = -1;
    }
    if (kind == 0) {
        set_orientation(station, a, horizontal, false);
    } else {
        if (!s.orientation.stationSet)
            return result != 0 ? result : 1;
        double v = vertical, distance = sd;
        // Only these local copies change; the stored record and the log keep the values as passed.
        if (hasDistance == 0)
            level_fifty_metres(&v, &distance);
        ObservedPoint p;
        p.hasDistance = hasDistance != 0;
        p.number = number;
        p.xyz = compute_xyz(ih, th, horizontal, v, distance);
        p.zKnown = ih > 0;
        p.attribute = attribute;
        // Each byte is read as signed, so 0xFF becomes -1: 0x0101 gives connect 1 and radial 1,
        // 0x00FF gives -1 and 0, and -1 gives -1 for both.
        p.connect = static_cast<int8_t>(lineFlags & 0xFF);
        p.radial = static_cast<int8_t>((lineFlags >> 8) & 0xFF);
        if (create_observed_point(p) != 0)
            result = -1;
    }
    // An unlogged call can move the running chain but leaves the saved copy as it was.
    if (log != 0)
        s.saved = s.chain;
    return result;
}

} // namespace

int HeiDbPutTs(int log, char kind, int station, int a, int b, double ih, double th, char hasDistance,
               int attribute, double horizontal, double vertical, double sd, int lineFlags) {
    // A failed flush overrides whatever put_ts answered, 1 and -2 included.
    const int result =
        put_ts(log, kind, station, a, b, ih, th, hasDistance, attribute, horizontal, vertical, sd, lineFlags);
    // A logged observation is one the surveyor is told is stored: on the disk before the call
    // returns. (Rebuilding from the log, unlogged, needs no flush per observation.)
    if (log != 0 && observation_to_disk() != 0)
        return -1;
    return result;
}

// With updateXY 0 a point already on the map keeps its x and y and gets only a new height; a point
// not there is made with all three. No automatic number is given: b of 0 or less answers 1.
int HeiDbCmpTs(int updateXY, char kind, int station, int a, int b, double ih, double th, char hasDistance,
               int /*attribute*/, double horizontal, double vertical, double sd) {
    State& s = state();
    s.source = 1;
    if (kind == 0) {
        set_orientation(station, a, horizontal, false);
        return s.orientation.stationSet ? 0 : 1;
    }
    if (!s.orientation.stationSet || b <= 0)
        return 1;
    double v = vertical, distance = sd;
    if (hasDistance == 0)
        level_fifty_metres(&v, &distance);
    const Xyz xyz = compute_xyz(ih, th, horizontal, v, distance);
    int32_t id = 0;
    MapPntRec rec{};
    if (MapdbPnt_GetId(b, &id) == 0 && MapdbPnt_Get(id, &rec) == 0) {
        if (updateXY != 0) {
            rec.x = xyz.x;
            rec.y = xyz.y;
        }
    } else {
        rec = observed_record(b, u"", xyz, false);
    }
    // An instrument height of 0 or less marks the height unknown and stores z as 0, even over a
    // height known before.
    rec.zKnown = ih > 0 ? 1 : 0;
    rec.z = ih > 0 ? xyz.z : 0.0;
    id = 0;
    return MapdbPnt_Put(&id, rec) == 0 ? 0 : -1;
}
