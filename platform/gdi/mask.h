#pragma once
// Private to platform/gdi. Coverage masks in device coordinates: shapes, wide lines and text are
// rasterised into a mask (by cairo or by hand), and the mask is then applied to the pixels with
// the mix mode, which cairo itself does not offer.

#include "platform/core/types.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace olza::gdi {

// Coverage held elsewhere (a mask, a kept drawing), seen over `box` in device coordinates.
struct MaskView {
    RECT box{};
    const uint8_t* first = nullptr; // the coverage at (box.left, box.top)
    int stride = 0;

    bool empty() const { return box.right <= box.left || box.bottom <= box.top; }
    const uint8_t* row(int y) const { return first + static_cast<ptrdiff_t>(y - box.top) * stride; }
};

class Mask {
public:
    explicit Mask(const RECT& box);

    const RECT& box() const { return m_box; }
    // The same coverage moved by whole pixels.
    void move_by(int dx, int dy) {
        m_box.left += dx;
        m_box.right += dx;
        m_box.top += dy;
        m_box.bottom += dy;
    }
    bool empty() const { return m_a.empty(); }
    int stride() const { return m_stride; }
    uint8_t* data() { return m_a.data(); }
    uint8_t at(int x, int y) const {
        if (x < m_box.left || y < m_box.top || x >= m_box.right || y >= m_box.bottom)
            return 0;
        return m_a[static_cast<size_t>(y - m_box.top) * m_stride + (x - m_box.left)];
    }
    void set(int x, int y, uint8_t value = 255) {
        if (x < m_box.left || y < m_box.top || x >= m_box.right || y >= m_box.bottom)
            return;
        m_a[static_cast<size_t>(y - m_box.top) * m_stride + (x - m_box.left)] = value;
    }
    const uint8_t* row(int y) const { return m_a.data() + static_cast<size_t>(y - m_box.top) * m_stride; }
    MaskView view() const { return MaskView{m_box, m_a.data(), m_stride}; }

private:
    RECT m_box{};
    int m_stride = 0;
    std::vector<uint8_t> m_a;
};

// cairo drawing into a mask, in device coordinates. Shapes are not antialiased (the device
// draws hard pixels); text is, by the font options.
class MaskPainter {
public:
    explicit MaskPainter(Mask& mask);
    ~MaskPainter();
    MaskPainter(const MaskPainter&) = delete;
    MaskPainter& operator=(const MaskPainter&) = delete;

    cairo_t* cr() { return m_cr; }

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// Coordinates handed to cairo stay inside its fixed-point range.
double cairo_safe(double v);

} // namespace olza::gdi
