#pragma once
// The two banners that say which geodetic settings GNSS positions are converted with: the datum
// with the plane zone, and whether the geoid correction is on.

#include "libs/formkit/color_indicator.h"

namespace olza::tableobs {

void ShowGeodeticSettings(formkit::ColorIndicator& datum, formkit::ColorIndicator& geoid);

} // namespace olza::tableobs
