#pragma once
// The two colour labels of the GNSS screens: the datum with the zone, and the geoid correction.

#include "libs/formkit/color_indicator.h"

class CWnd;

namespace olza::satplot {

// 1029 and 1030 of the dialog subclassed into the two indicators, their texts and states set.
void ShowGeodesyLabels(CWnd* dialog, formkit::ColorIndicator& datum, formkit::ColorIndicator& geoid);

} // namespace olza::satplot
