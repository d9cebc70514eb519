// Conversions between GNSS positions, datum positions, geocentric and plane coordinates.
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/gnsscalc/proj_session.h"

#include <mutex>

using olza::gnsscalc::LatLonH;
using olza::gnsscalc::ProjSession;
using olza::gnsscalc::Xyz;

namespace {

// Datum 0 hands the position back unchanged. Any other number means the Tokyo datum, reached by
// running the session's Tokyo-to-JGD operation backwards, with the height carried over as it came
// in.
std::optional<LatLonH> gnss_to_datum(ProjSession& s, int datum, const LatLonH& p) {
    return datum == 0 ? std::optional<LatLonH>(p) : s.jgd_to_tokyo(p);
}

std::optional<LatLonH> datum_to_gnss(ProjSession& s, int datum, const LatLonH& p) {
    return datum == 0 ? std::optional<LatLonH>(p) : s.tokyo_to_jgd(p);
}

// Turns a result into the exported return code. An empty result or a null among the three pointers
// gives -1 before anything is written, so the caller's variables keep their old values on failure.
int put(const std::optional<LatLonH>& p, double* a, double* b, double* c) {
    if (!p || !a || !b || !c)
        return -1;
    *a = p->lat;
    *b = p->lon;
    *c = p->h;
    return 0;
}

int put(const std::optional<Xyz>& p, double* a, double* b, double* c) {
    if (!p || !a || !b || !c)
        return -1;
    *a = p->x;
    *b = p->y;
    *c = p->z;
    return 0;
}

// C linkage keeps the names unmangled, so they match the names in the ordinal table.
#define GC_EXPORT extern "C" __attribute__((visibility("default")))

} // namespace

GC_EXPORT int gc_GnssToDatum(int datum, double lat, double lon, double h, double* lat2, double* lon2,
                             double* h2) {
    ProjSession& s = ProjSession::instance();
    // The exports share the session's PROJ context and cached operations, and its conversion
    // methods take no lock themselves, so the lock must be held from before the first call until
    // the result is in hand.
    std::lock_guard lock(s.mutex());
    return put(gnss_to_datum(s, datum, {lat, lon, h}), lat2, lon2, h2);
}

GC_EXPORT int gc_DatumToGnss(int datum, double lat, double lon, double h, double* lat2, double* lon2,
                             double* h2) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    return put(datum_to_gnss(s, datum, {lat, lon, h}), lat2, lon2, h2);
}

// The datum argument is accepted for the callers' sake: the input is always a GNSS position.
GC_EXPORT int gc_GnssToEcef(int, double lat, double lon, double h, double* X, double* Y, double* Z) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    // The height takes part in this transformation, unlike in the datum and plane conversions,
    // which carry it past PROJ.
    return put(s.to_ecef({lat, lon, h}), X, Y, Z);
}

GC_EXPORT int gc_EcefToGnss(int, double X, double Y, double Z, double* lat, double* lon, double* h) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    return put(s.from_ecef({X, Y, Z}), lat, lon, h);
}

GC_EXPORT int gc_EcefToDatum(int datum, double X, double Y, double Z, double* lat, double* lon, double* h) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    // If this first step fails, the datum shift is skipped and put() answers -1.
    std::optional<LatLonH> gnss = s.from_ecef({X, Y, Z});
    return put(gnss ? gnss_to_datum(s, datum, *gnss) : std::nullopt, lat, lon, h);
}

GC_EXPORT int gc_GnssToPlane(int datum, int zone, double lat, double lon, double h, double* x, double* y,
                             double* h2) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    // The shift comes first because to_plane() takes degrees of the plane's own datum. With datum
    // 1 and zone 9 the position becomes Tokyo degrees, then goes through EPSG:30169; zone 20 ends
    // in -1.
    std::optional<LatLonH> d = gnss_to_datum(s, datum, {lat, lon, h});
    return put(d ? s.to_plane(datum, zone, *d) : std::nullopt, x, y, h2);
}

GC_EXPORT int gc_DatumToPlane(int datum, int zone, double lat, double lon, double h, double* x, double* y,
                              double* h2) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    return put(s.to_plane(datum, zone, {lat, lon, h}), x, y, h2);
}

GC_EXPORT int gc_PlaneToDatum(int datum, int zone, double x, double y, double elev, double* lat, double* lon,
                              double* h) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    return put(s.from_plane(datum, zone, {x, y, elev}), lat, lon, h);
}

GC_EXPORT int gc_PlaneToGnss(int datum, int zone, double x, double y, double elev, double* lat, double* lon,
                             double* h) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    // The reverse order of gc_GnssToPlane: the plane gives degrees of its own datum, and only
    // those can be shifted to GNSS.
    std::optional<LatLonH> d = s.from_plane(datum, zone, {x, y, elev});
    return put(d ? datum_to_gnss(s, datum, *d) : std::nullopt, lat, lon, h);
}
