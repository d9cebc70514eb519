#pragma once
// Plane geometry in world metres: directions (radians from the first axis toward the second)
// and the across offset of a point from a line, as picking and line patterns need them.

#include <optional>
#include "libs/geopane/window/visible.h"

namespace geopane {

// Direction of (dX, dY) in [0, 2*pi); |dX| < 1e-7 counts as straight along the second axis.
GEOPANE_VISIBLE double direction_angle(double dX, double dY);
// Signed offset of Q across the line P1->P2 (positive to the right of travel); none when the
// two points coincide within 1e-7.
GEOPANE_VISIBLE std::optional<double> line_offset(double x1, double y1, double x2, double y2, double qx, double qy);

} // namespace geopane
