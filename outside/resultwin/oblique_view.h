#pragma once
// The fixed oblique projection of the 3-D view: height up, east to the right, north receding
// up and to the right at 30 degrees, at half its length.

namespace olza::resultwin {

struct Oblique {
    double up = 0, right = 0;
};

Oblique ObliqueOf(double x, double y, double z);

} // namespace olza::resultwin
