#pragma once
// The rover's screens show a position either as plane coordinates or as latitude and longitude:
// three labels and two sets of value fields, one of them shown.

#include "platform/mfc/wnd.h"

#include <span>

namespace olza::kinobs {

// Labels firstLabel .. firstLabel + 2 read "Ｘ", "Ｙ", "標高" or "緯度", "経度", "楕円体高"; the
// plane fields or the latitude/longitude fields are shown.
void ShowCoordinateKind(CWnd& screen, bool plane, int firstLabel, std::span<const int> planeFields,
                        std::span<const int> latLonFields);

} // namespace olza::kinobs
