/*
 * Turns BMP file bytes into a DIB image and a surface back into BMP bytes. Reading checks
 * signature and lengths first, lets parse_dib_header interpret the header, then writes a fresh
 * 40-byte header beside an unchanged copy of the pixel rows. The bitmap creator runs that reader
 * and feeds both buffers to CreateDIBSection. Writing emits the 54 header bytes by hand and
 * converts surface rows through a DibWriter. Integers are split and joined byte by byte, so
 * alignment and the machine's byte order play no part.
 */
#include "platform/gdi/bmp.h"

#include "platform/core/errors.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/objects.h"

#include <cstring>

namespace olza {
namespace {

constexpr size_t kFileHeader = 14;

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::optional<DibImage> fail(BmpError* error, BmpError reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

std::optional<DibImage> read_bmp(std::span<const uint8_t> bytes, BmpError* error) {
    if (error)
        *error = BmpError::None;
    // The signature is judged before the length: one byte gives NotBmp, while a bare "BM" gets
    // past here and gives Truncated below.
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return fail(error, BmpError::NotBmp);
    // 18 bytes are needed for the two fields read next: the pixel offset at byte 10 and the DIB
    // header's own size at byte 14.
    if (bytes.size() < kFileHeader + 4)
        return fail(error, BmpError::Truncated);
    const uint32_t offset = le32(bytes.data() + 10);
    const uint8_t* dib = bytes.data() + kFileHeader;
    const size_t available = bytes.size() - kFileHeader;
    const uint32_t header_size = le32(dib);
    if (header_size != 12 && header_size < 40)
        return fail(error, BmpError::NotBmp);
    // From here a header of 40 bytes or more lies wholly inside the input, which the reads at dib
    // + 16 depend on.
    if (header_size > available || (header_size >= 40 && available < 40))
        return fail(error, BmpError::Truncated);
    // The 12-byte core header has no compression field; byte 16 would already be past its end.
    if (header_size >= 40) {
        const uint32_t compression = le32(dib + 16);
        if (compression != BI_RGB && compression != BI_BITFIELDS)
            return fail(error, BmpError::Unsupported);
    }
    gdi::DibHeaderError why = gdi::DibHeaderError::None;
    auto desc = gdi::parse_dib_header(dib, available, true, &why);
    if (!desc)
        return fail(error,
                    why == gdi::DibHeaderError::Truncated ? BmpError::Truncated : BmpError::Unsupported);
    // An offset that points into the headers, 0 included, is replaced by the first byte after
    // them: with header_bytes 40 that is 14 + 40 = 54.
    const size_t data_start =
        offset >= kFileHeader + desc->header_bytes ? offset : kFileHeader + desc->header_bytes;
    // Multiplied in 64 bits, so a large height cannot wrap to a small size and slip past the next
    // check.
    const uint64_t data_size = static_cast<uint64_t>(desc->row_bytes) * static_cast<uint64_t>(desc->height);
    // The first test must come first: it keeps the unsigned subtraction in the second from
    // wrapping.
    if (data_start > bytes.size() || bytes.size() - data_start < data_size)
        return fail(error, BmpError::Truncated);

    DibImage image;
    image.width = desc->width;
    image.height = desc->height;
    image.bit_count = desc->format.bit_count;
    image.top_down = desc->top_down;
    // A 40-byte header, then masks or table.
    const bool bitfields = (image.bit_count == 16 || image.bit_count == 32) && header_size >= 40 &&
                           le32(dib + 16) == BI_BITFIELDS;
    std::vector<uint8_t>& info = image.info;
    put32(info, 40);
    put32(info, static_cast<uint32_t>(image.width));
    // The sign of the height carries the row order: 20 rows stored top-down are written as -20.
    put32(info, static_cast<uint32_t>(image.top_down ? -image.height : image.height));
    put16(info, 1);
    put16(info, static_cast<uint32_t>(image.bit_count));
    put32(info, bitfields ? BI_BITFIELDS : BI_RGB);
    put32(info, static_cast<uint32_t>(data_size));
    put32(info, 0);
    put32(info, 0);
    put32(info, static_cast<uint32_t>(desc->format.palette.size()));
    put32(info, 0);
    if (bitfields)
        for (uint32_t m : desc->format.masks)
            put32(info, m);
    for (const RGBQUAD& q : desc->format.palette) {
        info.push_back(q.rgbBlue);
        info.push_back(q.rgbGreen);
        info.push_back(q.rgbRed);
        info.push_back(0);
    }
    // BITMAPINFO has room for one colour; keep the buffer at least that long.
    if (info.size() < sizeof(BITMAPINFO))
        info.resize(sizeof(BITMAPINFO), 0);
    // Takes exactly the rows; bytes after them in the file are dropped.
    image.bits.assign(bytes.begin() + static_cast<ptrdiff_t>(data_start),
                      bytes.begin() + static_cast<ptrdiff_t>(data_start + data_size));
    return image;
}

HBITMAP create_bitmap_from_bmp(std::span<const uint8_t> bytes) {
    BmpError why = BmpError::None;
    auto image = read_bmp(bytes, &why);
    if (!image) {
        // NotBmp and Unsupported share one error code; only Truncated is reported as damaged data.
        SetLastError(why == BmpError::Truncated ? ERROR_INVALID_DATA : ERROR_BAD_FORMAT);
        return nullptr;
    }
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, image->bitmap_info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!b)
        return nullptr;
    // The section was created from the same header, so row order and padding agree and one block
    // copy is enough.
    std::memcpy(bits, image->bits.data(), image->bits.size());
    return b;
}

std::vector<uint8_t> write_bmp(const Surface& surface, int bit_count) {
    if (bit_count != 24 && bit_count != 32)
        return {};
    const int w = surface.width(), h = surface.height();
    const size_t row_bytes = gdi::dib_row_bytes(w, bit_count);
    const size_t data = row_bytes * static_cast<size_t>(h);
    std::vector<uint8_t> out;
    out.reserve(54 + data);
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header.
    put32(out, static_cast<uint32_t>(54 + data));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bit_count));
    put32(out, BI_RGB);
    put32(out, static_cast<uint32_t>(data));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    gdi::DibFormat format;
    format.bit_count = bit_count;
    // Blue sits in the low byte, giving the blue, green, red order that BI_RGB files use.
    format.masks[0] = 0x00FF0000;
    format.masks[1] = 0x0000FF00;
    format.masks[2] = 0x000000FF;
    gdi::DibWriter writer(format);
    std::vector<uint8_t> row(row_bytes, 0);
    // The height was written as positive, meaning bottom-up, so the last surface row has to go out
    // first.
    for (int y = h - 1; y >= 0; --y) {
        writer.write_row(row.data(), 0, w, surface.row(y));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace olza
