#pragma once
// The three position lines of the wizard's base and observation steps: labels 1137 to 1139 and
// bold values 1134 to 1136, as plane X, Y and elevation or as latitude, longitude and elevation.

#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/wnd.h"

namespace olza::kinobs {

struct ShownPosition {
    double x = 0, y = 0, elevation = 0; // plane coordinates in the working zone
    double lat = 0, lon = 0;            // degrees in the working datum
};

// The values in a bold copy of the page's font, kept in `bold`.
void BoldPositionValues(CWnd& page, CFont& bold);
// Labels and values; a null position leaves the values empty.
void ShowPositionFields(CWnd& page, bool plane, const ShownPosition* p);

} // namespace olza::kinobs
