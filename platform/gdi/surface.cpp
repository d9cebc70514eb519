#include "platform/gdi/surface.h"

#include <algorithm>

namespace olza {

Surface::Surface(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(std::max(width, 0)) {
    m_storage.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0u);
    m_top = m_storage.data();
}

Surface::Surface(uint32_t* top_row, int width, int height, ptrdiff_t stride)
    : m_top(top_row), m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(stride),
      m_owned(false) {}

void Surface::fill(uint32_t rgb) {
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, rgb & 0x00FFFFFFu);
}

} // namespace olza
