#pragma once
// Point kinds' styles as the callers read and change them: six attributes, of which the first
// is the shape, the third the colour (0x00BBGGRR) and the fourth the size in pixels; the others
// are kept as given. Kinds are shared by every figure of the process: a change holds until it
// is changed back, across KakWin_Del and KakWin_Crt.
//
// Shape numbers: 0 dot, 1 cross, 2 square, 3 triangle, 4 diamond, 8 circle, 10 triangle
// (the calculation's base points); other numbers draw as a dot.

#include "outside/resultwin/figure_model.h"

#include <array>
#include <cstdint>

namespace olza::resultwin {

using KindAttributes = std::array<int32_t, 6>;

// The attributes of a kind: the changed ones, else those of its built-in style.
KindAttributes PointKindAttributes(int kind);
void ChangePointKind(int kind, const KindAttributes& attributes);
// The changed style of a kind, if it was changed.
bool ChangedPointStyle(int kind, PointStyle* style);

} // namespace olza::resultwin
