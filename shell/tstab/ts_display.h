#pragma once
// The live display's lines, shared by the tab and the instrument-function page: the texts of
// the angle modes from the instrument's current values, the grey rule for a distance measured
// in another direction, and the line layout of the display area.

#include "platform/core/types.h"
#include "platform/gdi/gdi_types.h"

#include <array>
#include <string>

namespace olza::tstab {

// 0 AVD, 1 AEh, 2 LE%.
std::array<std::u16string, 3> AngleModeLines(int modeIndex);
// Whether the instrument has turned more than 3600" (either way) since the last distance.
bool DistanceStale(int haAtLastDistance);
// The three lines of the angle modes within the display rectangle.
std::array<RECT, 3> AngleLineRects(const RECT& display);
// The display rectangle (black frame, white) and the lines: bottom-, centre- and top-aligned,
// each grey or black.
void PaintLines(HDC dc, const RECT& display, const std::array<RECT, 3>& rects,
                const std::array<std::u16string, 3>& lines, const std::array<bool, 3>& grey, HFONT font);

std::u16string DistText(double metres, int width);

} // namespace olza::tstab
