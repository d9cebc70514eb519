#pragma once
// Two small drawing operations the observation and plane-table screens share.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

namespace olza::formkit {

// Fills the rectangle's four one-pixel edges with the brush: top row, right column, bottom row,
// left column. Nonzero when all four fills succeed; stops at the first that fails.
FORMKIT_API BOOL FrameRectEdges(HDC dc, const RECT* rect, HBRUSH brush);

// One image of an image list through "ImageList_Draw", looked up by name in "coredll.dll" at
// first use; throws the class library's not-supported exception when it cannot be found.
FORMKIT_API BOOL DrawImageListItem(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

} // namespace olza::formkit
