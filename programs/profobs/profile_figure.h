#pragma once
// The figure window of the profile screens: created over an area of the screen with picks
// reported as command 2001 and the stored scale factors; released with the scale factors
// stored again.

#include "platform/core/types.h"

namespace olza::profobs {

inline constexpr int kProfPointKind = 2;  // 縦断点
inline constexpr int kProfChangeKind = 8; // 変化点
inline constexpr int kProfLineKind = 101;

// pickCmd 0: no pick is reported.
void ProfOpenFigure(HWND screen, int area, int pickCmd);
void ProfCloseFigure();

} // namespace olza::profobs
