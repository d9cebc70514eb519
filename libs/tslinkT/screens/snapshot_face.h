#pragma once
// The video screen's snapshot button face: a camera marked with the size of the picture the
// next snapshot takes ("XL", "L", "M", "S" for size codes 1 to 4), drawn rather than kept as a
// bitmap strip.

#include "platform/core/types.h"

// The mark of a size code; empty for other codes (a plain camera).
const char16_t* SnapshotSizeMark(int size_code);
void DrawSnapshotFace(HDC dc, const RECT& r, int size_code, bool pushed, HFONT font);
