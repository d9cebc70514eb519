/*
 * Converts a known point by its kind, taking positions from gnsscalc but working out heights here:
 * the height gnsscalc returns is dropped, and N is added or taken off only between plane and
 * geodetic kinds. A point already of the wanted kind passes through unchanged.
 */
#include "plugins/satplot/coord_routines.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace olza::satplot {
namespace {

// Anything from 999 up counts as no geoid height, so the height is then left as it was.
bool given(double n) {
    return n < kNoGeoid;
}

} // namespace

KnownPoint ToPlane(const Geodesy& g, const KnownPoint& p, double n) {
    KnownPoint out{2, p.first, p.second, p.height};
    if (p.kind == 2)
        return out;
    double lat = p.first, lon = p.second, unused = 0;
    if (p.kind == 1)
        gc_GnssToDatum(g.datum, p.first, p.second, p.height, &lat, &lon, &unused);
    gc_DatumToPlane(g.datum, g.zone, lat, lon, p.height, &out.first, &out.second, &unused);
    // A height of 60 with an N of 40 becomes 20; the other two conversions add the 40 back for
    // kind 2.
    if (given(n))
        out.height = p.height - n;
    return out;
}

KnownPoint ToGeodetic(const Geodesy& g, const KnownPoint& p, double n) {
    KnownPoint out{0, p.first, p.second, p.height};
    double unused = 0;
    if (p.kind == 1) {
        gc_GnssToDatum(g.datum, p.first, p.second, p.height, &out.first, &out.second, &unused);
    } else if (p.kind == 2) {
        gc_PlaneToDatum(g.datum, g.zone, p.first, p.second, p.height, &out.first, &out.second, &unused);
        if (given(n))
            out.height = p.height + n;
    }
    return out;
}

KnownPoint ToReceiver(const Geodesy& g, const KnownPoint& p, double n) {
    KnownPoint out{1, p.first, p.second, p.height};
    double unused = 0;
    if (p.kind == 0) {
        gc_DatumToGnss(g.datum, p.first, p.second, p.height, &out.first, &out.second, &unused);
    } else if (p.kind == 2) {
        gc_PlaneToGnss(g.datum, g.zone, p.first, p.second, p.height, &out.first, &out.second, &unused);
        if (given(n))
            out.height = p.height + n;
    }
    return out;
}

double GeoidHeight(double lat, double lon) {
    double n = kNoGeoid;
    if (gc_GeoidHeight(lat, lon, 0, nullptr, &n) != 0)
        return kNoGeoid;
    return n;
}

// N is looked up by latitude and longitude, so a plane point must be made geodetic first. It
// changes the height of kind 2 only.
KnownPoint BaseForReceiver(const Geodesy& g, const KnownPoint& p) {
    const KnownPoint geo = ToGeodetic(g, p);
    return ToReceiver(g, p, GeoidHeight(geo.first, geo.second));
}

double EcefDistance(const Geodesy& g, const KnownPoint& a, const KnownPoint& b) {
    double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
    gc_GnssToEcef(g.datum, a.first, a.second, a.height, &ax, &ay, &az);
    gc_GnssToEcef(g.datum, b.first, b.second, b.height, &bx, &by, &bz);
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by) + (az - bz) * (az - bz));
}

Dms SplitDegrees(double degrees) {
    double seconds = std::fabs(degrees) * 3600.0;
    // Brought to five decimals before the split, so that a carry reaches the minutes and degrees
    // instead of leaving 60 seconds. For 36.103 degrees, 129970.8 seconds give 2166 minutes and
    // 10.8 seconds, then 36 degrees and 6 minutes.
    Calc_marrtn(5, 1, &seconds);
    double minutes = std::floor(seconds / 60.0);
    seconds -= 60.0 * minutes;
    const double whole = std::floor(minutes / 60.0);
    minutes -= 60.0 * whole;
    return {static_cast<int>(whole), static_cast<int>(minutes), seconds};
}

double JoinDegrees(int degrees, int minutes, double seconds) {
    char text[64];
    // The zero padding keeps each digit in its place: 36, 6 and 10.8 give "36.06108000000", while
    // 5.25 seconds are written as 052500000.
    std::snprintf(text, sizeof text, "%2d.%02d%09.0f", degrees, minutes, seconds * 10000000.0);
    const double packed = std::strtod(text, nullptr);
    return gc_PackedToDeg(&packed);
}

} // namespace olza::satplot
