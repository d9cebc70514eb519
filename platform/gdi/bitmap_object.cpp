/*
 * Creates the two sorts of bitmap and keeps a DIB section's bits and its 32-bit drawing surface in
 * step. A device bitmap has only a surface, whose clearing is put off until settle. A native DIB
 * section draws straight into m_bits; any other format draws into a shadow, so callers run sync_in
 * before reading an area and sync_out after drawing on it.
 */
#include "platform/gdi/bitmap_object.h"

#include "platform/gdi/rect_set.h"

#include <algorithm>

namespace olza::gdi {

// Negative sizes become 0. The surface starts with undefined pixels, and m_zeros_owed records that
// they must still be cleared before anyone reads them.
std::shared_ptr<Bitmap> Bitmap::make_device(int width, int height, bool mono) {
    auto b = std::make_shared<Bitmap>();
    b->m_width = std::max(width, 0);
    b->m_height = std::max(height, 0);
    b->m_mono = mono;
    b->m_surface = std::make_shared<Surface>(b->m_width, b->m_height, Surface::Unfilled{});
    b->m_zeros_owed = true;
    return b;
}

void Bitmap::settle() {
    if (!m_zeros_owed)
        return;
    m_zeros_owed = false;
    m_surface->fill(0);
}

std::shared_ptr<Bitmap> Bitmap::make_dib(const DibDesc& desc) {
    auto b = std::make_shared<Bitmap>();
    b->m_width = desc.width;
    b->m_height = desc.height;
    b->m_dib = true;
    b->m_desc = desc;
    // 32-bit aligned and zeroed, as the device hands out section memory.
    b->m_bits.assign(desc.row_bytes * static_cast<size_t>(desc.height) + 4, 0);
    // From here on the surface may point into m_bits, so the vector must not be resized while the
    // bitmap lives.
    if (desc.format.is_native()) {
        uint8_t* top = desc.top_down
                           ? b->m_bits.data()
                           : b->m_bits.data() + desc.row_bytes * static_cast<size_t>(desc.height - 1);
        // Stride counts pixels, not bytes, and is negative for a bottom-up image. With row_bytes
        // 40 and height 3, surface row 0 starts at byte 80 and each next row lies 10 pixels
        // earlier in memory.
        ptrdiff_t stride = static_cast<ptrdiff_t>(desc.row_bytes / 4) * (desc.top_down ? 1 : -1);
        b->m_surface =
            std::make_shared<Surface>(reinterpret_cast<uint32_t*>(top), desc.width, desc.height, stride);
    } else {
        // Must be set before the sync_in call below, which otherwise returns at once and leaves
        // the surface undefined.
        b->m_shadow = true;
        // Painted whole from the bits just below.
        b->m_surface = std::make_shared<Surface>(desc.width, desc.height, Surface::Unfilled{});
        b->sync_in(RECT{0, 0, desc.width, desc.height});
    }
    return b;
}

int Bitmap::bits_pixel() const {
    if (m_dib)
        return m_desc.format.bit_count;
    return m_mono ? 1 : 32;
}

void Bitmap::sync_in(const RECT& area) {
    if (!m_shadow)
        return;
    // Clipping to the bitmap lets callers pass areas that reach past its edges.
    RECT r = rect_intersect(area, RECT{0, 0, m_width, m_height});
    if (rect_empty(r))
        return;
    for (int y = r.top; y < r.bottom; ++y) {
        // Surface rows run top-down; in a bottom-up DIB of height 3, surface row 0 is row 2 in
        // memory.
        int file_row = m_desc.top_down ? y : m_height - 1 - y;
        const uint8_t* row = m_bits.data() + m_desc.row_bytes * static_cast<size_t>(file_row);
        dib_read_row(m_desc.format, row, r.left, r.right - r.left, m_surface->row(y) + r.left);
    }
}

void Bitmap::sync_out(const RECT& area) {
    if (!m_shadow)
        return;
    RECT r = rect_intersect(area, RECT{0, 0, m_width, m_height});
    if (rect_empty(r))
        return;
    DibWriter writer(m_desc.format);
    for (int y = r.top; y < r.bottom; ++y) {
        int file_row = m_desc.top_down ? y : m_height - 1 - y;
        uint8_t* row = m_bits.data() + m_desc.row_bytes * static_cast<size_t>(file_row);
        writer.write_row(row, r.left, r.right - r.left, m_surface->row(y) + r.left);
    }
    // Palette formats hold only table colours; the shadow shows what the bits now say.
    if (m_desc.format.bit_count <= 8)
        sync_in(r);
}

// A device bitmap's row size is rounded up to whole 16-bit words: 17 monochrome pixels give (17 +
// 15) / 16 = 2 words, or 4 bytes.
BITMAP Bitmap::info() {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = m_width;
    bm.bmHeight = m_height;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bits_pixel());
    if (m_dib) {
        bm.bmWidthBytes = static_cast<LONG>(m_desc.row_bytes);
        // Points at the live bits, not a copy, so it is valid only as long as the bitmap.
        bm.bmBits = m_bits.data();
    } else {
        // Device bitmaps report rows padded to 16 bits.
        bm.bmWidthBytes = ((m_width * bits_pixel() + 15) / 16) * 2;
        bm.bmBits = nullptr;
    }
    return bm;
}

} // namespace olza::gdi
