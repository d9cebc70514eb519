#pragma once
// Private to platform/gdi. The common stroke, a solid one-pixel pen along a polyline, written
// straight into the pixels: the pixels, mix mode and pattern position the general path gives,
// without its coverage mask, point copies and clip set-up per call.

#include "platform/gdi/dc_object.h"

#include <span>

namespace olza::gdi {

// The DC's pen, mix mode and colour looked at once for strokes drawn one after another, while
// none of them changes (PolyPolyline).
class ThinStroker {
public:
    explicit ThinStroker(DeviceContext& dc);
    // As stroke_thin.
    bool draw(std::span<const POINT> points);

private:
    DeviceContext& m_dc;
    const RectSet* m_clip = nullptr;
    bool m_usable = false;
    bool m_repeatable = false;
    uint32_t m_ink = 0;
};

// Strokes the DC's pen along logical points (open polyline). False, with nothing done, where
// the pen or mix mode needs the general path.
bool stroke_thin(DeviceContext& dc, std::span<const POINT> points);

} // namespace olza::gdi
