#pragma once
// BMP files: reading into a DIB (1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB and
// BI_BITFIELDS, bottom-up or top-down, the 12-byte core header and the 40-byte header and its
// longer versions) and writing a surface as a 24- or 32-bit bottom-up file with the 54-byte
// header. Compressed (RLE) files and damaged files are refused with a reason; nothing is read
// beyond the bytes given.

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace olza {

enum class BmpError {
    None,
    NotBmp,      // no "BM" signature or an unknown header
    Truncated,   // the header, colour table or pixel rows run past the end
    Unsupported, // compression, bit depth or size this reader does not take
};

struct DibImage {
    int width = 0;
    int height = 0; // rows, positive
    int bit_count = 0;
    bool top_down = false;
    // A BITMAPINFO with a 40-byte header, then the masks (BI_BITFIELDS) or the colour table:
    // ready for CreateDIBSection and StretchDIBits.
    std::vector<uint8_t> info;
    // The rows as stored, each padded to 4 bytes.
    std::vector<uint8_t> bits;

    const BITMAPINFO* bitmap_info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

std::optional<DibImage> read_bmp(std::span<const uint8_t> bytes, BmpError* error = nullptr);

// A DIB section holding the file's image; NULL with ERROR_BAD_FORMAT (not a BMP we read) or
// ERROR_INVALID_DATA (damaged).
HBITMAP create_bitmap_from_bmp(std::span<const uint8_t> bytes);

// The whole surface as a BMP file; bit_count 24 or 32 (anything else gives no bytes).
std::vector<uint8_t> write_bmp(const Surface& surface, int bit_count = 24);

} // namespace olza
