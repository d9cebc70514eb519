/*
 * Gets, borrows and fills the memory behind a surface. The owning constructors take their buffer
 * from the pixel pool, and the deleter hands it back with the pixel count it was taken with, which
 * the pointer alone could not tell. The borrowing constructor leaves the storage empty, so
 * destroying it releases nothing.
 */
#include "platform/gdi/surface.h"

#include "platform/gdi/fast_paths.h"
#include "platform/gdi/pixel_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace olza {

void Surface::FreePixels::operator()(uint32_t* p) const {
    gdi::give_pixels(p, count);
}

Surface::Surface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(std::max(width, 0)) {
    const size_t n = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_storage = std::unique_ptr<uint32_t[], FreePixels>(gdi::take_pixels(n, true), FreePixels{n});
    m_top = m_storage.get();
}

Surface::Surface(int width, int height, Unfilled)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(std::max(width, 0)) {
    const size_t n = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_storage = std::unique_ptr<uint32_t[], FreePixels>(gdi::take_pixels(n, false), FreePixels{n});
    m_top = m_storage.get();
    // Without the fast paths these pixels start black too, as in the zeroing constructor.
    if (!gdi::fast_paths())
        std::fill_n(m_top, n, 0u);
#ifndef NDEBUG
    else // a pixel read before it is painted shows up in the tests' pictures
        std::fill_n(m_top, n, 0x00A55AA5u);
#endif
}

Surface::Surface(uint32_t* top_row, int width, int height, ptrdiff_t stride)
    : m_top(top_row), m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(stride),
      m_owned(false) {}

void Surface::fill(uint32_t rgb) {
    // Goes by rows because a borrowed stride may exceed the width or be negative.
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, rgb & 0x00FFFFFFu);
}

} // namespace olza
