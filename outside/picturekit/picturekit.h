#pragma once
// The picture loader of the device maker, bound by ordinal: 1 PictureLoad.
//
// A BMP, JPEG or PNG file (told by its content) becomes a 24-bit top-down DIB section; the
// caller owns it and asks its size with GetObject. Pictures above 4096 x 4096 pixels or files
// above 64 MB are refused.

#include "platform/gdi/gdi_types.h"

extern "C" {
// NULL when the file cannot be read or is not a picture this loader takes.
__attribute__((visibility("default"))) HBITMAP PictureLoad(const WCHAR* path);
}

namespace olza::picturekit {
inline constexpr int kMaxSide = 4096;
inline constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;
} // namespace olza::picturekit
