#pragma once
// Writes a device-independent bitmap as a Windows bitmap file: the 14-byte file header, the
// image's 40-byte header unchanged, the palette of an 8-bit image (256 colours when the header
// counts none) and the pixel rows, each padded to 4 bytes.

#include "platform/gdi/gdi_types.h"

// 0 written; -1 a colour depth other than 8 or 24 (nothing written); -2 the file could not be
// created or written.
int WriteBitmapFile(const WCHAR* path, const BITMAPINFOHEADER& header, const RGBQUAD* palette,
                    const void* pixels);
