#pragma once
// Decoders of the picture loader: each turns a whole file into rows of BGR pixels, top row
// first, straight into the bitmap's memory, or refuses it.

#include "platform/gdi/gdi_types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace olza::picturekit {

// Where a decoder puts its rows: given the size, the top row's first byte and the bytes from one
// row to the next (null: the picture is refused).
struct Target {
    virtual ~Target() = default;
    virtual uint8_t* rows(int width, int height, size_t& stride) = 0;
};

// Each decodes into the target's BGR rows, top row first; false when it refuses the file.
bool decode_jpeg(std::span<const uint8_t> bytes, Target& target);
bool decode_png(std::span<const uint8_t> bytes, Target& target);

bool fits(int width, int height);

// A whole picture file (BMP, JPEG or PNG, told by its first bytes) as a 24-bit top-down DIB
// section the caller owns, or NULL when refused.
HBITMAP decode_picture(std::span<const uint8_t> bytes);

} // namespace olza::picturekit
