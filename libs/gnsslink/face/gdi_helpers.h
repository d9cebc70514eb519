#pragma once
// Pictures and fonts the GNSS window's controls make from the library's resources and their
// dialog's font.

#include "platform/core/types.h"

namespace olza::gnss {

// The library's own module (its bitmaps and sounds).
HMODULE FaceModule();
// The pictures of a bitmap strip, width pixels each, colour key transparent; null when absent.
HIMAGELIST LoadStrip(int bitmap, int width, COLORREF key);
// A copy of the dialog's font (of window's dialog when it is a control), at the weight (0: kept).
HFONT DialogFont(HWND dialog, int weight);

} // namespace olza::gnss
