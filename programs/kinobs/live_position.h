#pragma once
// The rover's latest position as the GNSS link last gave it (degrees and ellipsoid height in
// metres), kept by an observation screen between the link's notifications.

namespace olza::kinobs {

struct LivePosition {
    bool known = false;
    double lat = 0, lon = 0, height = 0;
    // Asks the link for the position now; false, the last one kept, when it has none.
    bool Update();
};

} // namespace olza::kinobs
