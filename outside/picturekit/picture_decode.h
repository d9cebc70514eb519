#pragma once
// A picture file's bytes to a bitmap: PNG by its signature, BMP by "BM"; NULL for anything else,
// anything damaged and anything above 4096 x 4096 pixels.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <vector>

namespace olza::picturekit {

HBITMAP decode_picture(const std::vector<uint8_t>& bytes);

} // namespace olza::picturekit
