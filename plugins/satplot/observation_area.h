#pragma once
// Whether a plane position lies inside the plane-table program's observation area (the border
// belongs to it); always true while the check is off.

namespace olza::satplot {

bool InsideObservationArea(double x, double y);

} // namespace olza::satplot
