#pragma once
// A point computed by the plug-in (an intersection or a moved point) stored on the map under the
// next automatic map number. Like the reduction library's automatic numbers it never rewrites a
// map point: numbers already on the map are stepped past, and with none left within 1..99999
// the surveyor is told and nothing is stored.

#include "libs/geopane/geopane.h"

#include "platform/core/types.h"

#include <optional>

namespace olza::plot {

struct ComputedPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    bool zKnown = false;
};

// The stored map point, or nothing (no free number: a box owned by `owner`; a refused write: the
// write-error box).
std::optional<MapPntRec> store_computed_point(HWND owner, const ComputedPoint& p);

} // namespace olza::plot
