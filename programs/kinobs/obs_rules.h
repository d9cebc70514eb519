#pragma once
// The arithmetic of the observation screen apart from its window: distances between receiver
// positions, the cadence of the distance warning, the choice of the tracking sound, the plane
// position a stored observation registers and the geoid height it carries.

#include "programs/gnss-common/pos_convert.h"

namespace olza::kinobs {

// The straight distance between two receiver positions (latitude, longitude in degrees, height
// in metres) through their Earth-centred coordinates.
double SlopeDistance(int datum, double lat1, double lon1, double h1, double lat2, double lon2, double h2);

// The distance warning: while a position lies over the limit, the first and then every fifth
// sounds; a position within the limit starts the count again.
class OverDistanceWarning {
public:
    // Whether this position sounds the warning.
    bool Step(bool on, double distance, double limit);

private:
    int m_count = 0; // 0..4
};

enum class TrackingSound { None, SystemBeep, Tracking };

// The sound of a position: only with a base station shown and the tracking sound ticked; with
// the survey line on, a position farther from it than the side's width (left for negative
// distances, right for positive) gives the system beep, within it the tracking sound.
TrackingSound TrackingSoundOf(bool baseShown, bool ticked, bool lineOn, double fromLine, double left,
                              double right);

struct PlanePoint {
    double x = 0, y = 0, elevation = 0;
};

// The plane position a stored observation registers: gnsscalc's plane conversion, its elevation
// replaced through the datum position and the geoid when geoid correction is on, all rounded to
// the millimetre by the "ZhyHoho" method.
PlanePoint StoredPlanePoint(const gnsscommon::GeoSetting& g, bool geoid, double lat, double lon, double h,
                            int method);

// The geoid height a record carries: at the datum position when geoid correction is on, else
// the "none" value 999.0.
double RecordGeoidHeight(const gnsscommon::GeoSetting& g, bool geoid, double lat, double lon, double h);

} // namespace olza::kinobs
