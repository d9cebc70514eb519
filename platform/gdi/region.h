#pragma once
// Rectangle regions and clipping. A region here is a union of rectangles (what rectangle
// regions, their combinations and the clip calls can make). Region results are NULLREGION,
// SIMPLEREGION (one rectangle), COMPLEXREGION, or ERROR.

#include "platform/gdi/gdi_types.h"

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// destination = source1 (op) source2; RGN_COPY ignores source2. The destination may be one of
// the sources.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);

// The clip region (a copy of `region`; NULL removes it). The window's own visible area always
// limits drawing as well, whatever the clip region says.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounding box of where drawing can reach now, in logical coordinates.
int GetClipBox(HDC dc, LPRECT rect);
