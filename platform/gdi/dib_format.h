#pragma once
// Private to platform/gdi. Pixel formats of DIBs (1, 4, 8, 16, 24 and 32 bits per pixel, with a
// colour table or BI_BITFIELDS masks) and conversion of their rows to and from surface pixels.

#include "platform/gdi/gdi_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace olza::gdi {

struct DibFormat {
    int bit_count = 24;
    // BI_BITFIELDS masks (red, green, blue) for 16 and 32 bits; the BI_RGB defaults otherwise.
    uint32_t masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> palette; // 1, 4 and 8 bits

    // A 32-bit format whose pixels are surface pixels as they are (0x00RRGGBB).
    bool is_native() const;
};

struct DibDesc {
    DibFormat format;
    int width = 0;
    int height = 0; // rows, always positive
    bool top_down = false;
    size_t row_bytes = 0;
    size_t header_bytes = 0; // header plus masks plus colour table
};

// Rows are padded to 4 bytes. 0 when the size does not fit.
size_t dib_row_bytes(int width, int bit_count);

enum class DibHeaderError { None, Truncated, Unsupported };

// Reads a BITMAPINFO (or BITMAPCOREHEADER when core headers are allowed) from `size` bytes,
// never reading past them. Accepts BI_RGB and BI_BITFIELDS (16 and 32 bits), a header of 40
// bytes or more (the table follows biSize bytes after the start), at most 2^bits colours, and
// images up to 32767 pixels a side. nullopt for anything else, with the reason.
std::optional<DibDesc> parse_dib_header(const uint8_t* data, size_t size, bool allow_core_header,
                                        DibHeaderError* error = nullptr);

// n pixels from column x of a row, as 0x00RRGGBB.
void dib_read_row(const DibFormat& format, const uint8_t* row, int x, int n, uint32_t* out);

// Writes n pixels at column x of a row. Palette formats take the nearest table colour.
class DibWriter {
public:
    explicit DibWriter(const DibFormat& format) : m_format(format) {}
    void write_row(uint8_t* row, int x, int n, const uint32_t* in);

private:
    uint8_t nearest(uint32_t rgb);
    const DibFormat& m_format;
    uint32_t m_last_rgb = 0xFFFFFFFFu;
    uint8_t m_last_index = 0;
};

} // namespace olza::gdi
