#pragma once
// The confirmation drawing of the projection-point observation: the current station, its
// backsight and the points observed from it with their sight lines, handed to a figure (the
// result window, or a test's record) entry by entry.

#include "programs/setobs-common/overall_diagram.h"

namespace olza::setobs {

// The current station (class 10) at its coordinates.
void EnterDrawingStation(DiagramFigure& figure);

// Table entry k when it is a face-0 reading whose record reads: an observed point with a distance
// at its coordinates (class 2, line 101 from the station), a backsight at the backsight
// coordinates (class 11, line 103). True when something was entered.
bool EnterDrawingObservation(DiagramFigure& figure, int k);

} // namespace olza::setobs
