#pragma once
// The geometry of a moved point on rounded coordinates: the fan of eight arms round B, the
// direction code of a tap, the signs a code gives the distance and width, and the point itself.

#include "plugins/Plot/intersection.h"

#include <array>
#include <optional>

namespace olza::plot {

// A quarter of the base line, at least 10 m.
double arm_length(Xy a, Xy b);
// The arms' ends P0..P7 round B at 45° steps, P0 pointing back to A.
std::array<Xy, 8> fan(Xy a, Xy b);
// The code 0..7 of Δ = direction B→A minus direction B→P, normalised to [0, 2π).
int direction_code(double delta);
// The code of a tap at P.
int tapped_direction(Xy a, Xy b, Xy p);
// The distance s and width w signed by the direction code.
void apply_signs(int code, double* s, double* w);
// The point s beyond B on A → B and w across it (signed already); nothing for A = B.
std::optional<Xy> moved_point(Xy a, Xy b, double s, double w);

} // namespace olza::plot
