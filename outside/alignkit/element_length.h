#pragma once
// ElementLength: how far along an element a point lies, from its start point alone.

namespace alignkit {

// code 1 straight, 2 arc (radius r1, else r2), 3 clothoid (r1, A, r2). The element's start
// direction is not given, so the length is the one at which the element is as far from its
// start as the point: exact for a point on the element, and for a point beside it the point of
// the element on the circle about the start through it. An arc whose chord cannot be that long
// gives half the circle; -1 for another code or a value that is not usable.
double element_length(double sx, double sy, double px, double py, int code, double r1, double A, double r2);

} // namespace alignkit
