#pragma once
// Private to platform/gdi. The common stroke, a solid one-pixel pen along a polyline, written
// straight into the pixels: the pixels, mix mode and pattern position the general path gives,
// without its coverage mask, point copies and clip set-up per call.

#include "platform/gdi/dc_object.h"

#include <span>

namespace olza::gdi {

// Strokes the DC's pen along logical points (open polyline). False, with nothing done, where
// the pen or mix mode needs the general path.
bool stroke_thin(DeviceContext& dc, std::span<const POINT> points);

} // namespace olza::gdi
