/*
 * Converts a stored position to plane, datum, receiver or earth-centred form by switching on its
 * kind and chaining gnsscalc calls. Between heights and elevations the geoid height is subtracted
 * on the way to the plane and added on the way back, if it applies. The earth-centred conversion
 * goes through the receiver form.
 */
#include "programs/gnss-common/pos_convert.h"

#include "outside/gnsscalc/gnsscalc.h"

namespace olza::gnsscommon {

using records::HasGeoid;

void ToPlaneCoord(const GeoSetting& g, const Position& p, double* x, double* y, double* elev) {
    double unused = 0;
    switch (p.kind) {
    case records::kPosDatum:
        // The library's height output is dropped, and the elevation comes from the stored height:
        // 50.0 with geoid 40.0 gives 10.0, with 999.0 it stays 50.0.
        gc_DatumToPlane(g.datum, g.zone, p.a, p.b, p.c, x, y, &unused);
        *elev = HasGeoid(p.geoid) ? p.c - p.geoid : p.c;
        break;
    case records::kPosGnss: {
        double lat = 0, lon = 0;
        // Only latitude and longitude are taken from the shift; the stored height is carried on
        // unchanged.
        gc_GnssToDatum(g.datum, p.a, p.b, p.c, &lat, &lon, &unused);
        gc_DatumToPlane(g.datum, g.zone, lat, lon, p.c, x, y, &unused);
        *elev = HasGeoid(p.geoid) ? p.c - p.geoid : p.c;
        break;
    }
    case records::kPosPlane:
        *x = p.a;
        *y = p.b;
        *elev = p.c;
        break;
    case records::kPosEcef: {
        double lat = 0, lon = 0, h = 0;
        // Here c is the Z coordinate, not a height, so the elevation must start from the h
        // computed by this call.
        gc_EcefToDatum(g.datum, p.a, p.b, p.c, &lat, &lon, &h);
        gc_DatumToPlane(g.datum, g.zone, lat, lon, h, x, y, &unused);
        *elev = HasGeoid(p.geoid) ? h - p.geoid : h;
        break;
    }
    default:
        break;
    }
}

void ToDatumLatLon(const GeoSetting& g, const Position& p, double* lat, double* lon, double* h) {
    double unused = 0;
    switch (p.kind) {
    case records::kPosDatum:
        *lat = p.a;
        *lon = p.b;
        *h = p.c;
        break;
    case records::kPosGnss:
        gc_GnssToDatum(g.datum, p.a, p.b, p.c, lat, lon, &unused);
        *h = p.c;
        break;
    case records::kPosPlane:
        // A plane position holds an elevation, so the geoid height is added back: 60.0 with 40.0
        // gives 100.0.
        gc_PlaneToDatum(g.datum, g.zone, p.a, p.b, p.c, lat, lon, &unused);
        *h = HasGeoid(p.geoid) ? p.c + p.geoid : p.c;
        break;
    case records::kPosEcef:
        gc_EcefToDatum(g.datum, p.a, p.b, p.c, lat, lon, h);
        break;
    default:
        break;
    }
}

void ToGnssLatLon(const GeoSetting& g, const Position& p, double* lat, double* lon, double* h) {
    double unused = 0;
    switch (p.kind) {
    case records::kPosDatum:
        gc_DatumToGnss(g.datum, p.a, p.b, p.c, lat, lon, &unused);
        *h = p.c;
        break;
    case records::kPosGnss:
        *lat = p.a;
        *lon = p.b;
        *h = p.c;
        break;
    case records::kPosPlane:
        gc_PlaneToGnss(g.datum, g.zone, p.a, p.b, p.c, lat, lon, &unused);
        *h = HasGeoid(p.geoid) ? p.c + p.geoid : p.c;
        break;
    case records::kPosEcef:
        gc_EcefToGnss(g.datum, p.a, p.b, p.c, lat, lon, h);
        break;
    default:
        break;
    }
}

void ToEcef(const GeoSetting& g, const Position& p, double* X, double* Y, double* Z) {
    // Coordinates already in this form are copied exactly, without rounding from a trip through
    // latitude and longitude.
    if (p.kind == records::kPosEcef) {
        *X = p.a;
        *Y = p.b;
        *Z = p.c;
        return;
    }
    double lat = 0, lon = 0, h = 0;
    ToGnssLatLon(g, p, &lat, &lon, &h);
    gc_GnssToEcef(g.datum, lat, lon, h, X, Y, Z);
}

} // namespace olza::gnsscommon
