/*
 * Turns a bitmap header in memory into a checked description, and converts pixel rows between
 * their stored form and 0x00RRGGBB values. The DibFormat in the parsed result, with its masks and
 * colour table, is what the row reader and DibWriter both work from. Masked 16-bit and 32-bit
 * pixels pass through one Channel per colour, which scales between the mask's width and 8 bits.
 * Indexed pixels use the palette, by look-up when read and by nearest colour when written. The row
 * functions check no bounds, so the caller must keep x and n inside the row.
 */
#include "platform/gdi/dib_format.h"

#include <bit>
#include <cstring>
#include <limits>

namespace olza::gdi {
namespace {

// At this limit a 32-bit row takes 131068 bytes and a whole image 4294705156, which is past int
// but still within 32 unsigned bits.
constexpr int kMaxSide = 32767;

// Assembled from single bytes, so p needs no alignment and the host's byte order does not matter.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Channel {
    uint32_t mask;
    int shift;
    uint32_t max;
};

// The mask 0x03E0 gives shift 5 and max 31. An empty mask gets max 1, so that max is never a zero
// divisor.
Channel channel(uint32_t mask) {
    if (mask == 0)
        return {0, 0, 1};
    int shift = std::countr_zero(mask);
    return {mask, shift, mask >> shift};
}

uint32_t expand(uint32_t value, const Channel& c) {
    if (c.mask == 0)
        return 0;
    uint32_t v = (value & c.mask) >> c.shift;
    // Adding half of max rounds to nearest: a 5-bit 16 becomes (4080 + 15) / 31 = 132, and 31
    // becomes exactly 255.
    return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255 + c.max / 2) / c.max);
}

uint32_t compress(uint32_t v8, const Channel& c) {
    if (c.mask == 0)
        return 0;
    // The inverse of expand, also rounded: 132 with max 31 gives (4092 + 127) / 255 = 16, so a
    // 5-bit value survives the round trip.
    uint32_t v = static_cast<uint32_t>((static_cast<uint64_t>(v8) * c.max + 127) / 255);
    return (v << c.shift) & c.mask;
}

void default_masks(DibFormat& f) {
    if (f.bit_count == 16) {
        f.masks[0] = 0x7C00;
        f.masks[1] = 0x03E0;
        f.masks[2] = 0x001F;
    } else if (f.bit_count == 32) {
        f.masks[0] = 0x00FF0000;
        f.masks[1] = 0x0000FF00;
        f.masks[2] = 0x000000FF;
    }
}

bool masks_valid(const DibFormat& f) {
    for (uint32_t m : f.masks) {
        // This must come before the shift below: countr_zero(0) is 32, and shifting a 32-bit value
        // by 32 is undefined.
        if (m == 0)
            return false;
        if (f.bit_count == 16 && (m & 0xFFFF0000u))
            return false;
        // A mask must be one run of bits.
        uint32_t shifted = m >> std::countr_zero(m);
        // Adding 1 to an unbroken run of ones clears it: 0x1F & 0x20 is 0. With a gap something
        // remains: 0x1B & 0x1C is 0x18, so that mask is refused.
        if ((shifted & (shifted + 1)) != 0)
            return false;
    }
    return true;
}

uint32_t rgb_of(const RGBQUAD& q) {
    return (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

} // namespace

bool DibFormat::is_native() const {
    return bit_count == 32 && masks[0] == 0x00FF0000u && masks[1] == 0x0000FF00u && masks[2] == 0x000000FFu;
}

size_t dib_row_bytes(int width, int bit_count) {
    if (width <= 0 || bit_count <= 0)
        return 0;
    // The product is taken in 64 bits because it could overflow int. Five pixels at 24 bits are
    // 120 bits, which round up to 4 words, or 16 bytes.
    uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bit_count);
    return static_cast<size_t>(((bits + 31) / 32) * 4);
}

std::optional<DibDesc> parse_dib_header(const uint8_t* data, size_t size, bool allow_core_header,
                                        DibHeaderError* error) {
    auto truncated = [&]() -> std::optional<DibDesc> {
        if (error)
            *error = DibHeaderError::Truncated;
        return std::nullopt;
    };
    auto unsupported = [&]() -> std::optional<DibDesc> {
        if (error)
            *error = DibHeaderError::Unsupported;
        return std::nullopt;
    };
    if (error)
        *error = DibHeaderError::None;
    // Twelve bytes hold the size field and a whole core header, so the core branch needs no
    // further check.
    if (!data || size < 12)
        return truncated();
    DibDesc d;
    uint32_t header_size = le32(data);
    int64_t width = 0;
    int64_t height = 0;
    int planes = 0;
    uint32_t compression = BI_RGB;
    uint32_t colours_used = 0;
    size_t entry_size = 4;
    // Core headers have 16-bit fields, with an unsigned width and a signed height, and 3-byte
    // colour entries.
    if (header_size == 12 && allow_core_header) {
        width = le16(data + 4);
        height = static_cast<int16_t>(le16(data + 6));
        planes = le16(data + 8);
        d.format.bit_count = le16(data + 10);
        entry_size = 3;
    } else if (header_size >= 40) {
        // The stated header size comes from the data and becomes the offset of the masks and
        // table, so it must lie within the buffer.
        if (size < 40 || header_size > size)
            return truncated();
        width = static_cast<int32_t>(le32(data + 4));
        height = static_cast<int32_t>(le32(data + 8));
        planes = le16(data + 12);
        d.format.bit_count = le16(data + 14);
        compression = le32(data + 16);
        colours_used = le32(data + 32);
    } else {
        return unsupported();
    }
    const int bpp = d.format.bit_count;
    // The sides are still 64-bit here, so negating the height below cannot overflow, whatever
    // 32-bit value was read.
    if (planes != 1 || width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        height < -kMaxSide)
        return unsupported();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return unsupported();
    d.width = static_cast<int>(width);
    d.height = static_cast<int>(height < 0 ? -height : height);
    d.top_down = height < 0;
    d.row_bytes = dib_row_bytes(d.width, bpp);

    size_t pos = header_size;
    // Set first so that BI_RGB keeps these; BI_BITFIELDS overwrites all three.
    default_masks(d.format);
    if (compression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32)
            return unsupported();
        // A version 2 header or later carries the masks itself; a 40-byte (or odd-sized) one is
        // followed by them.
        if (header_size >= 52) {
            // The masks occupy bytes 40 to 51, which are inside the buffer because header_size is
            // at least 52 and at most size.
            for (int i = 0; i < 3; ++i)
                d.format.masks[i] = le32(data + 40 + 4 * i);
        } else {
            if (size < pos + 12)
                return truncated();
            for (int i = 0; i < 3; ++i)
                d.format.masks[i] = le32(data + pos + 4 * i);
            pos += 12;
        }
        if (!masks_valid(d.format))
            return unsupported();
    } else if (compression != BI_RGB) {
        return unsupported();
    }

    if (bpp <= 8) {
        uint32_t max_colours = 1u << bpp;
        // Zero stands for a full table, so an 8-bit image then needs 256 entries.
        uint32_t n = colours_used == 0 ? max_colours : colours_used;
        if (n > max_colours)
            return unsupported();
        // The first test keeps the unsigned subtraction from wrapping, and dividing the remainder
        // avoids multiplying an unchecked count.
        if (size < pos || (size - pos) / entry_size < n)
            return truncated();
        d.format.palette.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* e = data + pos + i * entry_size;
            // Entries are stored blue, green, red, the order of RGBQUAD's fields. The fourth byte,
            // where there is one, is dropped.
            d.format.palette[i] = RGBQUAD{e[0], e[1], e[2], 0};
        }
        pos += n * entry_size;
    }
    d.header_bytes = pos;
    return d;
}

void dib_read_row(const DibFormat& f, const uint8_t* row, int x, int n, uint32_t* out) {
    const size_t palette_size = f.palette.size();
    // A table may be shorter than the depth allows, so an index past its end reads as black.
    auto from_index = [&](uint32_t i) { return i < palette_size ? rgb_of(f.palette[i]) : 0u; };
    switch (f.bit_count) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            // The leftmost pixel is the top bit: column 10 is in byte 1, shifted down by 5.
            out[i] = from_index((row[c >> 3] >> (7 - (c & 7))) & 1u);
        }
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            uint8_t b = row[c >> 1];
            // Even columns are in the high half of the byte, odd ones in the low half.
            out[i] = from_index((c & 1) ? (b & 0x0Fu) : (b >> 4));
        }
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            out[i] = from_index(row[x + i]);
        break;
    case 16: {
        Channel r = channel(f.masks[0]), g = channel(f.masks[1]), b = channel(f.masks[2]);
        for (int i = 0; i < n; ++i) {
            uint32_t v = le16(row + 2 * (x + i));
            out[i] = (expand(v, r) << 16) | (expand(v, g) << 8) | expand(v, b);
        }
        break;
    }
    case 24:
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = row + 3 * (x + i);
            out[i] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
        break;
    case 32:
        // Native pixels skip the scaling and only have their top byte cleared.
        if (f.is_native()) {
            for (int i = 0; i < n; ++i)
                out[i] = le32(row + 4 * (x + i)) & 0x00FFFFFFu;
        } else {
            Channel r = channel(f.masks[0]), g = channel(f.masks[1]), b = channel(f.masks[2]);
            for (int i = 0; i < n; ++i) {
                uint32_t v = le32(row + 4 * (x + i));
                out[i] = (expand(v, r) << 16) | (expand(v, g) << 8) | expand(v, b);
            }
        }
        break;
    default:
        std::memset(out, 0, sizeof(uint32_t) * static_cast<size_t>(n));
        break;
    }
}

// Finds the smallest squared distance in RGB; on a tie the lower index wins, and an empty palette
// gives 0. The last match is remembered for runs of one colour, so the palette must not change
// during the writer's life. Callers pass 24-bit values, which can never equal the initial
// 0xFFFFFFFF.
uint8_t DibWriter::nearest(uint32_t rgb) {
    if (rgb == m_last_rgb)
        return m_last_index;
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < m_format.palette.size(); ++i) {
        const RGBQUAD& q = m_format.palette[i];
        int dr = r - q.rgbRed, dg = g - q.rgbGreen, db = b - q.rgbBlue;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(i);
        }
    }
    m_last_rgb = rgb;
    m_last_index = static_cast<uint8_t>(best);
    return m_last_index;
}

void DibWriter::write_row(uint8_t* row, int x, int n, const uint32_t* in) {
    const DibFormat& f = m_format;
    switch (f.bit_count) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            // Only this pixel's bit is changed, so a write may start or end in the middle of a
            // byte and leave its neighbours intact.
            uint8_t bit = static_cast<uint8_t>(0x80u >> (c & 7));
            if (nearest(in[i] & 0xFFFFFFu) & 1u)
                row[c >> 3] |= bit;
            else
                row[c >> 3] &= static_cast<uint8_t>(~bit);
        }
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            uint8_t v = nearest(in[i] & 0xFFFFFFu) & 0x0Fu;
            uint8_t& b = row[c >> 1];
            // The other half of the byte belongs to the neighbouring pixel and is kept.
            b = (c & 1) ? static_cast<uint8_t>((b & 0xF0u) | v)
                        : static_cast<uint8_t>((b & 0x0Fu) | (v << 4));
        }
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            row[x + i] = nearest(in[i] & 0xFFFFFFu);
        break;
    case 16: {
        Channel r = channel(f.masks[0]), g = channel(f.masks[1]), b = channel(f.masks[2]);
        for (int i = 0; i < n; ++i) {
            uint32_t p = in[i];
            // The input's top byte is ignored, and bits outside the three masks are written as
            // zero.
            uint32_t v = compress((p >> 16) & 0xFF, r) | compress((p >> 8) & 0xFF, g) | compress(p & 0xFF, b);
            row[2 * (x + i)] = static_cast<uint8_t>(v);
            row[2 * (x + i) + 1] = static_cast<uint8_t>(v >> 8);
        }
        break;
    }
    case 24:
        for (int i = 0; i < n; ++i) {
            uint8_t* p = row + 3 * (x + i);
            p[0] = static_cast<uint8_t>(in[i]);
            p[1] = static_cast<uint8_t>(in[i] >> 8);
            p[2] = static_cast<uint8_t>(in[i] >> 16);
        }
        break;
    case 32: {
        Channel r = channel(f.masks[0]), g = channel(f.masks[1]), b = channel(f.masks[2]);
        for (int i = 0; i < n; ++i) {
            uint32_t p = in[i];
            uint32_t v =
                f.is_native()
                    ? (p & 0xFFFFFFu)
                    : (compress((p >> 16) & 0xFF, r) | compress((p >> 8) & 0xFF, g) | compress(p & 0xFF, b));
            uint8_t* o = row + 4 * (x + i);
            o[0] = static_cast<uint8_t>(v);
            o[1] = static_cast<uint8_t>(v >> 8);
            o[2] = static_cast<uint8_t>(v >> 16);
            o[3] = static_cast<uint8_t>(v >> 24);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace olza::gdi
