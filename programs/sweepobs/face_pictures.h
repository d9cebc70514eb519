#pragma once
// The schematics of the two face kinds, drawn into a rectangle: the vertical face as a rectangle
// with a box behind it, the slope face as a leaning parallelogram on a wedge; both light cyan and
// labelled "計測面". A red disc can mark the corner to sight.

#include "platform/core/types.h"

#include <functional>

namespace olza::sweepobs {

// The corner marked: -1 none; vertical face 0 upper left, 1 lower right; slope face 0 upper
// left, 1 upper right, 2 lower right.
void DrawVerticalFace(HDC dc, RECT area, HFONT font, int marked);
void DrawSlopeFace(HDC dc, RECT area, HFONT font, int marked);

// Paints the window's client area off screen on its background, then copies it at once.
void PaintOffScreen(HWND window, HDC dc, const std::function<void(HDC canvas)>& draw);

// A font of the dialog's face at the given pixel height; the caller deletes it.
HFONT DialogFontOfHeight(HWND dialog, int height);

} // namespace olza::sweepobs
