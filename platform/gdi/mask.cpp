/*
 * Allocates zeroed coverage, one byte per pixel, and lets cairo draw straight into it. The
 * painter's surface wraps the mask's own bytes, so the mask must outlive the painter, and its
 * coverage should be read once the painter is gone, since the destructor flushes the surface.
 */
#include "platform/gdi/mask.h"

#include "platform/gdi/rect_set.h"

#include <algorithm>

namespace olza::gdi {

Mask::Mask(const RECT& box) {
    if (rect_empty(box))
        return;
    m_box = box;
    const int w = box.right - box.left;
    m_stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
    m_a.assign(static_cast<size_t>(m_stride) * static_cast<size_t>(box.bottom - box.top), 0);
}

MaskPainter::MaskPainter(Mask& mask) {
    const RECT& b = mask.box();
    if (mask.empty()) {
        // An empty mask has no bytes to wrap; a throwaway pixel still gives callers a usable
        // context.
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    } else {
        m_surface = cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_A8, b.right - b.left,
                                                        b.bottom - b.top, mask.stride());
    }
    m_cr = cairo_create(m_surface);
    // Callers draw in device coordinates: with a box starting at (10, 20), that point lands on the
    // buffer's first byte.
    cairo_translate(m_cr, -b.left, -b.top);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(m_cr, 0, 0, 0, 1);
}

MaskPainter::~MaskPainter() {
    cairo_destroy(m_cr);
    cairo_surface_flush(m_surface);
    cairo_surface_destroy(m_surface);
}

double cairo_safe(double v) {
    // 4194304, half the reach of cairo's 24.8 fixed-point numbers, which leaves room for the
    // painter's translation.
    constexpr double limit = 1 << 22;
    return std::clamp(v, -limit, limit);
}

} // namespace olza::gdi
