#pragma once
// The reductions the observation screens show: the horizontal distance of a sighting and the
// station elevation from one sighting of a point of known elevation.

#include "libs/formkit/survey_rounding.h"

namespace olza::stationcalc {

// TSLINKCalcHD of the slope distance with sin V and sin 2V rounded to the trigonometric
// setting, V the zenith angle of the instrument's vertical reading (whole seconds); not rounded.
double SightHorizontalDistance(const formkit::RoundingSettings& k, int verticalSeconds, double slopeDistance);

// Z = T + E − VD − I, each rounded to the height setting, VD from the vertical reading (whole
// seconds) and the slope distance.
double StationElevation(const formkit::RoundingSettings& k, double knownElevation, double instrumentHeight,
                        double targetHeight, int verticalSeconds, double slopeDistance);

} // namespace olza::stationcalc
