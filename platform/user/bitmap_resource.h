#pragma once
// Bitmaps from a module's resources (BITMAP in the .rc script), as DIB sections.

#include "platform/core/types.h"
#include "platform/gdi/gdi_types.h"

// The bitmap resource of that name in the module (NULL: the program), as a DIB section the
// caller deletes with DeleteObject. NULL with the resource lookup's last error when there is no
// such bitmap; with ERROR_INVALID_DATA or ERROR_BAD_FORMAT when its data is not a bitmap we read.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);
