#pragma once
// A 32-bit pixel buffer that device contexts draw into: the screen, a bitmap, a DIB section.
//
// Pixel format: one uint32_t per pixel in host byte order, 0x00RRGGBB. The top byte is written
// as 0 and ignored when read. This is cairo's CAIRO_FORMAT_RGB24 (and SDL's XRGB8888), so a
// front end can show a surface as it is; on a little-endian host the bytes in memory are B, G,
// R, 0, the layout of a 32-bit DIB.
//
// Rows are `stride` pixels apart. A surface made here is top-down with stride == width. A
// borrowed surface may have a larger stride, or a negative one when it shows the rows of a
// bottom-up DIB section; cairo cannot wrap such a surface directly (the screen's never is).

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace olza {

class Surface {
public:
    // Owned, top-down, every pixel 0 (black). Sizes below 0 count as 0.
    Surface(int width, int height);
    // Owned, top-down, pixels left as the allocator gives them: only for a surface the caller
    // paints whole before anything reads it.
    struct Unfilled {};
    Surface(int width, int height, Unfilled);
    // Borrowed: `top_row` points at the first pixel of row 0; the caller keeps the memory alive
    // for the surface's lifetime.
    Surface(uint32_t* top_row, int width, int height, ptrdiff_t stride);

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Moving keeps the pixels where they are (an owned buffer moves with its storage).
    Surface(Surface&&) = default;
    Surface& operator=(Surface&&) = default;

    static std::shared_ptr<Surface> create(int width, int height) {
        return std::make_shared<Surface>(width, height);
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    ptrdiff_t stride() const { return m_stride; } // in pixels
    bool owned() const { return m_owned; }

    uint32_t* row(int y) { return m_top + y * m_stride; }
    const uint32_t* row(int y) const { return m_top + y * m_stride; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // 0x00RRGGBB; out-of-range reads give 0.
    uint32_t pixel(int x, int y) const { return contains(x, y) ? (row(y)[x] & 0x00FFFFFFu) : 0; }
    void set_pixel(int x, int y, uint32_t rgb) {
        if (contains(x, y))
            row(y)[x] = rgb & 0x00FFFFFFu;
    }
    void fill(uint32_t rgb);

private:
    // Owned pixels come from calloc/malloc: a large zeroed buffer is then fresh pages the system
    // zeroes as they are first touched, so the parts of a window nothing paints cost nothing.
    // Large buffers go back to a pool for the next surface of their size.
    struct FreePixels {
        size_t count; // pixels
        void operator()(uint32_t* p) const;
    };
    std::unique_ptr<uint32_t[], FreePixels> m_storage;
    uint32_t* m_top = nullptr;
    int m_width = 0;
    int m_height = 0;
    ptrdiff_t m_stride = 0;
    bool m_owned = true;
};

// COLORREF (0x00BBGGRR) <-> pixel (0x00RRGGBB).
constexpr uint32_t pixel_from_colorref(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF colorref_from_pixel(uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

} // namespace olza
