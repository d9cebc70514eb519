#pragma once
// Point and line kinds a caller adds, each made from a base kind with its own colour and size or
// width. Added kinds are numbered from their own ranges, apart from the built-in ones, and are
// shared by every figure of the process like the built-in kinds.

#include "outside/resultwin/figure_model.h"

namespace olza::resultwin {

constexpr int kFirstAddedPointKind = 1000;
constexpr int kFirstAddedLineKind = 2000;
constexpr int kAddedKindsEach = 1000; // kinds each range holds

// A new point kind: the base kind's shape with the colour and the size (pixels across); -1 when
// the range is used up.
int AddPointKind(int base, COLORREF colour, int size);
// A new line kind: the base kind's pen with the width and the colour; -1 when the range is used up.
int AddLineKind(int base, int width, COLORREF colour);
// The style of an added line kind.
bool AddedLineStyle(int kind, LineStyle* style);

} // namespace olza::resultwin
