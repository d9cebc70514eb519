#pragma once
// Stand-in for the outside picture library, bound by ordinal: 1 PictureLoad.

#include "platform/gdi/gdi_types.h"

extern "C" {

// The picture in the file as a bitmap the caller owns, or NULL when it cannot be loaded (no
// such file, not a BMP or PNG, damaged, or above 4096 x 4096 pixels or 64 MB).
HBITMAP PictureLoad(const WCHAR* path);

}
