/*
 * Reads into locals and copies them on success, so a failed read leaves the last position and the
 * known flag untouched.
 */
#include "programs/kinobs/live_position.h"

#include "programs/kinobs/gnss_link.h"

namespace olza::kinobs {

bool LivePosition::Update() {
    double la = 0, lo = 0, h = 0;
    if (Link().getPos3(&la, &lo, &h) != 0)
        return false;
    lat = la;
    lon = lo;
    height = h;
    known = true;
    return true;
}

} // namespace olza::kinobs
