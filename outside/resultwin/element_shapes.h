#pragma once
// The shapes of a figure element's pieces (segments, arcs, clothoids) as polylines in model
// values, to be drawn like lines. A piece is given by its two ends; the curves take their shape
// from the radii and are fitted onto the ends.

#include <vector>

namespace olza::resultwin {

struct ModelPoint {
    double v1 = 0, v2 = 0; // up (X), right (Y)
};

using Polyline = std::vector<ModelPoint>;

Polyline SegmentPolyline(double x1, double y1, double x2, double y2);
// The shorter arc of radius |r| from one end to the other, turning right (clockwise seen from
// above) for a positive r and left for a negative one. A chord longer than the diameter, or
// r = 0, gives the segment.
Polyline ArcPolyline(double x1, double y1, double x2, double y2, double r);
// The clothoid of parameter A whose radius runs from r1 to r2 (signed, 0 infinite), shaped by
// alignkit's clothoid series and turned and scaled so that its ends fall on the given ends. A
// clothoid without length, or one whose ends meet, gives the segment.
Polyline ClothoidPolyline(double x1, double y1, double x2, double y2, double r1, double A, double r2);

} // namespace olza::resultwin
