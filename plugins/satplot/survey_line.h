#pragma once
// The survey line of the observation panel: its centre and side lines drawn as temporary map
// elements, and a position placed against it (along the line from its start, across it to the
// right or left) with the caption the panel shows.

#include <string>

namespace olza::satplot {

struct LinePosition {
    double along = 0.0;  // from the start towards the end
    double offset = 0.0; // positive to the right of start → end
    bool outside = false;
};

// Temporaries cleared; with the function on, the centre line and the side lines of nonzero width.
// The element ids go into the plug-in state (-1 for a line not drawn).
void DrawSurveyLine();
// The position X, Y against the line of the settings (points, widths).
LinePosition PlaceOnLine(double x, double y);
// "測線から…" (across) or "始点から…" (along), three decimals below 0.1 m, else two.
std::u16string LineCaption(const LinePosition& p, bool across);

} // namespace olza::satplot
