#pragma once
// Private to platform/gdi. Lines with the selected pen and areas with the selected brush,
// applied with the DC's mix mode.

#include "platform/gdi/canvas.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>

namespace olza::gdi {

// Calls plot(x, y) for the pixels of a one-pixel line from a to b (device coordinates), end
// excluded, skipping quickly over steps outside `box`. The step index is passed too, for dashes.
void line_pixels(POINT a, POINT b, const RECT& box,
                 const std::function<void(int x, int y, int64_t step)>& plot);
// Number of steps (pixels) of a one-pixel line.
int64_t line_steps(POINT a, POINT b);

// a / b rounded down; 128-bit so that lines between far-apart coordinates cannot overflow.
int64_t floor_div(__int128 a, int64_t b);
// The first and last of a line's n steps (major coordinate major0 + s * step) whose major
// coordinate lies in [lo, hi); first > last when none.
std::pair<int64_t, int64_t> steps_within(int64_t major0, int64_t s, int64_t n, int64_t lo, int64_t hi);
// A one-pixel pen of this style draws dashes (and its gaps, with an opaque background).
bool pen_dashed(const Pen& pen);

// Strokes the DC's pen along logical points (closed: back to the first point).
void stroke_polyline(Canvas& canvas, std::span<const POINT> points, bool closed);
// The one-pixel outline of a box (logical, corners exclusive) at least 2 × 2 with a solid
// one-pixel pen, as its four sides filled: the pixels and the style position the closed
// polyline round it gives. False, with nothing done, where that does not apply.
bool stroke_box_outline(Canvas& canvas, const RECT& box);
// The pixels a pen's stroke of a cairo path (device coordinates) covers within `box`: all of the
// outline, or its dashes.
Mask stroke_mask(const RECT& box, const Pen& pen, bool dashed, const std::function<void(cairo_t*)>& path);
// Strokes a cairo path (device coordinates) with the DC's pen; for curves.
void stroke_path(Canvas& canvas, const std::function<void(cairo_t*)>& path);
// Fills a device rectangle with the DC's brush and mix mode (the pixels cairo gives for it).
void fill_device_rect(Canvas& canvas, const RECT& device);
// The pixels a fill of a cairo path (device coordinates) covers within `box`.
Mask fill_mask(const RECT& box, const std::function<void(cairo_t*)>& path, cairo_fill_rule_t rule);
// Fills a cairo path (device coordinates) with the DC's brush and mix mode.
void fill_path(Canvas& canvas, const std::function<void(cairo_t*)>& path, cairo_fill_rule_t rule);

// Bounds that a shape with the DC's pen can touch, in logical coordinates. Inline: every
// stroke takes it.
inline RECT stroke_bounds(const DcState& state, std::span<const POINT> points) {
    if (points.empty())
        return RECT{0, 0, 0, 0};
    RECT b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const POINT& p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    const LONG pad = (state.pen.object ? state.pen.object->width() : 1) + 1;
    return RECT{b.left - pad, b.top - pad, b.right + pad + 1, b.bottom + pad + 1};
}

} // namespace olza::gdi
