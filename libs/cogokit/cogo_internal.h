#pragma once
// Calculations shared between the families of cogokit; not exported.

#include <cstdint>

#include "libs/cogokit/cogo_records.h"

namespace cogo {

// Y = m X + c; m is NCOGO_NO_VALUE for a line of constant X (c then unused).
struct LineForm {
    double m;
    double c;
};
int32_t line_form(const NCogoLine& line, LineForm& out);

// Intersection of the line through (a1, a2) with the line through (b1, b2), plan only.
// `out` is preset to the marker; result 0, -1200 or -1206.
int32_t two_line_intersection(double a1x, double a1y, double a2x, double a2y, double b1x, double b1y,
                              double b2x, double b2y, NCogoPoint& out);

// Station height from a sighting's zenith angle to a known point with a height.
double station_height_from_zenith(double stationX, double stationY, const NCogoPoint& point, int64_t zenith,
                                  double heightOffset);

// Orientation of a closed-form set-up from one sighting, in [-half, half). False when the station
// coincides with the sighted point in plan, so no azimuth exists.
bool closed_form_orientation(const NCogoPoint& station, const NCogoPoint& sighted, int64_t faceOneHA,
                             int32_t& orientation);

} // namespace cogo
