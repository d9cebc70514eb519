#pragma once
// Geometry of the sky plot: the circle in the plot control, a satellite's point, the elevation
// mask circle and the sun marker whose direction follows the time of day.

#include "platform/core/types.h"

#include <array>

namespace olza::gnss {

struct PlotCircle {
    RECT plot{}; // the square around the circle
    int cx = 0, cy = 0, radius = 0;
};
// The circle of a plot control's client rectangle: 40 % of the smaller side, centred.
PlotCircle PlotCircleOf(const RECT& client);

// North up, east right, the horizon on the circle, the zenith in the centre.
POINT SkyPoint(const PlotCircle& c, int azimuth, int elevation);
// The square around the circle of the elevation mask (whole degrees).
RECT MaskRect(const PlotCircle& c, int mask);

// Day of the year without leap day (1 January is 1).
int DayNumber(int month, int day);
// The sun's direction in degrees (0 east, 90 north, 180 west, 270 south) from a rough table of
// sunrise and sunset over the year.
double SunAngle(int month, int day, int hour, int minute, int second);

struct SunMarker {
    RECT disc{};
    std::array<std::array<int, 4>, 8> rays{}; // x1, y1, x2, y2
};
SunMarker SunMarkerOf(const PlotCircle& c, double angle_degrees);

} // namespace olza::gnss
