/*
 * Pure calculations for the observation screen, kept free of windows and settings: callers pass in
 * datum, zone, limits and rounding method. Positions enter as receiver latitude, longitude and
 * height, and gnsscalc converts them. Only OverDistanceWarning keeps state between calls, the
 * count that spaces its sounds.
 */
#include "programs/kinobs/obs_rules.h"

#include "common/records/rtk_records.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdint>

namespace olza::kinobs {

double SlopeDistance(int datum, double lat1, double lon1, double h1, double lat2, double lon2, double h2) {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    gc_GnssToEcef(datum, lat1, lon1, h1, &x1, &y1, &z1);
    gc_GnssToEcef(datum, lat2, lon2, h2, &x2, &y2, &z2);
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

bool OverDistanceWarning::Step(bool on, double distance, double limit) {
    // Written as a negated comparison so that a distance that is not a number also resets the
    // count.
    if (!on || !(distance > limit)) {
        m_count = 0;
        return false;
    }
    const bool sound = m_count == 0;
    // The count runs 0 to 4 and sounds at 0, so positions 1, 6 and 11 over the limit are heard.
    m_count = (m_count + 1) % 5;
    return sound;
}

TrackingSound TrackingSoundOf(bool baseShown, bool ticked, bool lineOn, double fromLine, double left,
                              double right) {
    if (!baseShown || !ticked)
        return TrackingSound::None;
    if (!lineOn)
        return TrackingSound::Tracking;
    // With left 2 and right 5, a distance of -3 beeps while +3 keeps the tracking sound.
    const double width = fromLine < 0 ? left : right;
    return std::fabs(fromLine) > width ? TrackingSound::SystemBeep : TrackingSound::Tracking;
}

PlanePoint StoredPlanePoint(const gnsscommon::GeoSetting& g, bool geoid, double lat, double lon, double h,
                            int method) {
    PlanePoint p;
    gc_GnssToPlane(g.datum, g.zone, lat, lon, h, &p.x, &p.y, &p.elevation);
    // If either conversion fails, the elevation from the plane conversion stays.
    if (geoid) {
        double dlat = 0, dlon = 0, dh = 0, elev = 0;
        if (gc_GnssToDatum(g.datum, lat, lon, h, &dlat, &dlon, &dh) == 0 &&
            gc_Elevation(dlat, dlon, dh, &elev) == 0)
            p.elevation = elev;
    }
    // Rounding comes last so that a replaced elevation is rounded too.
    Calc_marrtn(3, method, &p.x);
    Calc_marrtn(3, method, &p.y);
    Calc_marrtn(3, method, &p.elevation);
    return p;
}

double RecordGeoidHeight(const gnsscommon::GeoSetting& g, bool geoid, double lat, double lon, double h) {
    if (!geoid)
        return records::kNoGeoid;
    double dlat = 0, dlon = 0, dh = 0, n = 0;
    // A failed conversion gives the same value as correction switched off, so a caller cannot tell
    // them apart.
    if (gc_GnssToDatum(g.datum, lat, lon, h, &dlat, &dlon, &dh) != 0 ||
        gc_GeoidHeight(dlat, dlon, 0, nullptr, &n) != 0)
        return records::kNoGeoid;
    return n;
}

} // namespace olza::kinobs
