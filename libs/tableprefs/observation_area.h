#pragma once
// Whether a plane position lies inside the plane-table program's observation area (the border
// belongs to it); always true while the check is off. Linked into each map plug-in that checks
// its points against the area.

namespace olza::tableprefs {

bool inside_observation_area(double x, double y);

} // namespace olza::tableprefs
