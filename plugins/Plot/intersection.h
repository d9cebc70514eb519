#pragma once
// The geometry of the two intersections, on rounded coordinates (3 decimals): base line 1
// through A and B and base line 2 through C and D, each shifted sideways by its offset; or the
// two intersections of two circles.

#include <optional>
#include <utility>

namespace olza::plot {

struct Xy {
    double x = 0;
    double y = 0;
};

// A line A–B shifted by `offset` (0: itself); nothing when A and B coincide and the shift has no
// direction.
std::optional<std::pair<Xy, Xy>> shifted_line(Xy a, Xy b, double offset);

// Where the lines A–B and C–D meet; nothing for parallel lines or a line without length.
std::optional<Xy> line_crossing(Xy a, Xy b, Xy c, Xy d);

struct CircleCrossings {
    Xy first;  // right of centre 1 -> centre 2
    Xy second; // left of it
};
// The crossings of the circles round o1 and o2 with radii |r1| and |r2|; nothing when they do not
// meet.
std::optional<CircleCrossings> circle_crossings(Xy o1, double r1, Xy o2, double r2);

double round3(double v);
Xy round3(Xy p);

} // namespace olza::plot
