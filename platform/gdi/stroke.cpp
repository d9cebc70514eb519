/*
 * Turns lines, outlines and paths into coverage masks or plain fills and puts them on a canvas
 * with the context's pen, brush and mix mode. One-pixel polylines are stepped in whole-number
 * arithmetic, and wider pens and free paths are rasterised by cairo. The one-pixel routines share
 * style_pos in the device context, which carries the dash position from one call to the next.
 * Dashed lines give two masks, dashes and gaps, and the gaps are painted only when the background
 * mode is OPAQUE.
 */
#include "platform/gdi/stroke.h"

#include "platform/gdi/fast_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace olza::gdi {
namespace {

// Dash patterns of one-pixel pens, in pixels: on, off, on, off, ...
std::span<const int> dash_pattern(int style) {
    // Static because the returned span points into these arrays. Each has an even number of
    // entries, so even places are dashes in every repeat.
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dash_dot[] = {9, 6, 3, 6};
    static const int dash_dot_dot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dash_dot;
    case PS_DASHDOTDOT:
        return dash_dot_dot;
    default:
        return {};
    }
}

// The pattern must not be empty, as its total is the divisor. For dash-dot, total 24, position 40
// leaves 16; less 9 and 6 that is 1, inside the third entry, so the pixel is on.
bool dash_on(std::span<const int> pattern, int64_t position) {
    int total = 0;
    for (int v : pattern)
        total += v;
    int64_t p = position % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i])
            return i % 2 == 0;
        p -= pattern[i];
    }
    return true;
}

} // namespace

// Rounds down where C++ division rounds towards zero: -7 / 2 gives -3 with a remainder, so the
// result is -4. The divisor must not be 0.
int64_t floor_div(__int128 a, int64_t b) {
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int64_t>(q);
}

// Finds the steps i from 0 to n - 1 whose major coordinate major0 + s * i lies in [lo, hi). Both
// ends of the result are inclusive, and first > last means none. From 10 going down, with n = 8
// and the range [5, 9), it gives steps 2 to 5, which are coordinates 8 to 5.
std::pair<int64_t, int64_t> steps_within(int64_t major0, int64_t s, int64_t n, int64_t lo, int64_t hi) {
    int64_t first = 0, last = n - 1;
    if (s > 0) {
        first = std::max<int64_t>(first, lo - major0);
        last = std::min<int64_t>(last, hi - 1 - major0);
    } else {
        first = std::max<int64_t>(first, major0 - (hi - 1));
        last = std::min<int64_t>(last, major0 - lo);
    }
    return {first, last};
}

bool pen_dashed(const Pen& pen) {
    return !dash_pattern(pen.style()).empty();
}

// The number of pixels line_pixels() would plot without clipping. The coordinates are widened
// before subtracting, since the difference of two ints may not fit in an int.
int64_t line_steps(POINT a, POINT b) {
    return std::max(std::llabs(static_cast<int64_t>(b.x) - a.x), std::llabs(static_cast<int64_t>(b.y) - a.y));
}

// Each step advances one pixel along the major axis; the minor coordinate is the exact line
// rounded half up in absolute coordinates, so a line and the same line drawn the other way
// share their pixels.
void line_pixels(POINT a, POINT b, const RECT& box, const std::function<void(int, int, int64_t)>& plot) {
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    // The end point is never plotted, so a line of no length has no pixels, and joined lines do
    // not plot their shared point twice.
    if (n == 0 || rect_empty(box))
        return;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const int64_t major0 = x_major ? a.x : a.y;
    const int64_t minor0 = x_major ? a.y : a.x;
    const int64_t d_major = x_major ? dx : dy;
    const int64_t d_minor = x_major ? dy : dx;
    const int64_t s = d_major > 0 ? 1 : -1;
    const int64_t lo = x_major ? box.left : box.top;
    const int64_t hi = x_major ? box.right : box.bottom; // exclusive
    // Limits the loop to the part inside the box, so a very long line costs no more than what
    // shows. Steps still count from a, which keeps dashes in place under any clip.
    const auto [first, last] = steps_within(major0, s, n, lo, hi);
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = major0 + s * i;
        // From (0, 0) to (4, 2), step 1 gives (4 + 4) / 8 = 1, so the half is rounded up and the
        // pixel is (1, 1). The product can pass 64 bits, hence __int128, and it is negative for
        // falling lines, hence floor_div().
        const int64_t minor = minor0 + floor_div(static_cast<__int128>(2 * i) * d_minor + n, 2 * n);
        const int64_t x = x_major ? major : minor;
        const int64_t y = x_major ? minor : major;
        // steps_within() limits the major axis alone, so the minor one must be tested here.
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            plot(static_cast<int>(x), static_cast<int>(y), i);
    }
}

void stroke_polyline(Canvas& canvas, std::span<const POINT> points, bool closed) {
    DcState& state = canvas.dc().state();
    const Pen& pen = *state.pen.object;
    if (pen.null() || points.empty() || canvas.empty())
        return;
    const POINT o = canvas.origin();
    std::vector<POINT> device;
    device.reserve(points.size() + 1);
    for (const POINT& p : points)
        device.push_back(POINT{p.x + o.x, p.y + o.y});
    if (closed)
        device.push_back(device.front());

    const RECT box = canvas.clip_box();
    const uint32_t ink = canvas.ink(pen.colour());
    if (pen.width() == 1) {
        const std::span<const int> pattern = dash_pattern(pen.style());
        const bool gaps = !pattern.empty() && state.bk_mode == OPAQUE;
        // Pixels are gathered first and mixed once at the end; otherwise a point where the line
        // crosses itself would be inverted twice under a mode such as R2_NOT.
        Mask on(box);
        Mask off(gaps ? box : RECT{0, 0, 0, 0});
        int64_t style_pos = state.style_pos;
        for (size_t i = 0; i + 1 < device.size(); ++i) {
            line_pixels(device[i], device[i + 1], box, [&](int x, int y, int64_t step) {
                if (pattern.empty() || dash_on(pattern, style_pos + step))
                    on.set(x, y);
                else if (gaps)
                    off.set(x, y);
            });
            // Advances by the whole length, clipped or not, so the next segment's dashes go on
            // from where this one ends.
            style_pos += line_steps(device[i], device[i + 1]);
        }
        // The remainder keeps the position within an int.
        state.style_pos = static_cast<int>(style_pos % 1000000);
        if (gaps)
            canvas.apply(off, canvas.ink(state.bk_color), state.rop2);
        canvas.apply(on, ink, state.rop2);
        return;
    }
    stroke_path(canvas, [&](cairo_t* cr) {
        // Half a pixel moves the path to the pixel centres, so a wide line lies evenly about its
        // pixels.
        cairo_move_to(cr, cairo_safe(device[0].x + 0.5), cairo_safe(device[0].y + 0.5));
        for (size_t i = 1; i < device.size(); ++i)
            cairo_line_to(cr, cairo_safe(device[i].x + 0.5), cairo_safe(device[i].y + 0.5));
        if (closed)
            cairo_close_path(cr);
    });
}

// Draws a solid one-pixel outline as four fills. False means nothing was drawn and the caller must
// stroke the box itself; true also covers an empty canvas.
bool stroke_box_outline(Canvas& canvas, const RECT& box) {
    DcState& state = canvas.dc().state();
    const Pen& pen = *state.pen.object;
    if (!fast_paths() || pen.null() || pen.width() != 1 || !dash_pattern(pen.style()).empty() ||
        box.right - box.left < 2 || box.bottom - box.top < 2)
        return false;
    if (canvas.empty())
        return true;
    const uint32_t ink = canvas.ink(pen.colour());
    const LONG l = box.left, t = box.top, r = box.right, b = box.bottom;
    // The strips share no pixel, which matters for inverting modes; this is why sides under 2
    // pixels were refused above.
    const RECT sides[] = {
        {l, t, r, t + 1}, {l, b - 1, r, b}, {l, t + 1, l + 1, b - 1}, {r - 1, t + 1, r, b - 1}};
    for (const RECT& side : sides)
        canvas.fill(to_device(side, canvas.origin()), ink, state.rop2);
    // Moves the dash position as the closed polyline would. A box of 10 by 6 adds 9 + 5 + 9 + 5 =
    // 28, the number of its border pixels.
    const POINT corners[] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}, {l, t}};
    int64_t style_pos = state.style_pos;
    for (size_t i = 0; i + 1 < std::size(corners); ++i)
        style_pos += line_steps(corners[i], corners[i + 1]);
    state.style_pos = static_cast<int>(style_pos % 1000000);
    return true;
}

Mask stroke_mask(const RECT& box, const Pen& pen, bool dashed, const std::function<void(cairo_t*)>& path) {
    Mask mask(box);
    {
        MaskPainter painter(mask);
        cairo_t* cr = painter.cr();
        cairo_set_line_width(cr, pen.width());
        // Round caps would lengthen each dash by half the pen's width at both ends: at width 3
        // they would reach across the 3-pixel gaps of PS_DOT.
        cairo_set_line_cap(cr, dashed ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (dashed) {
            const std::span<const int> pattern = dash_pattern(pen.style());
            std::vector<double> dashes(pattern.begin(), pattern.end());
            // Offset 0 starts the pattern at the beginning of the path; style_pos is neither read
            // nor moved for strokes made here.
            cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
        }
        path(cr);
        cairo_stroke(cr);
    }
    return mask;
}

void stroke_path(Canvas& canvas, const std::function<void(cairo_t*)>& path) {
    const DcState& state = canvas.dc().state();
    const Pen& pen = *state.pen.object;
    if (pen.null() || canvas.empty())
        return;
    const bool dashed = pen_dashed(pen);
    Mask on = stroke_mask(canvas.clip_box(), pen, dashed, path);
    if (dashed && state.bk_mode == OPAQUE) {
        // The gaps: the whole outline less the dashes.
        Mask gaps = stroke_mask(canvas.clip_box(), pen, false, path);
        const RECT& b = gaps.box();
        // Both masks cover the same box, so the coordinates fit both. A pixel the dashes touch
        // even partly is taken out of the gaps, so it is not mixed with both colours.
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                if (on.at(x, y))
                    gaps.set(x, y, 0);
        canvas.apply(gaps, canvas.ink(state.bk_color), state.rop2);
    }
    canvas.apply(on, canvas.ink(pen.colour()), state.rop2);
}

// The rectangle must already be in device coordinates, as no origin is added.
void fill_device_rect(Canvas& canvas, const RECT& device) {
    const DcState& state = canvas.dc().state();
    const Brush& brush = *state.brush.object;
    if (brush.null() || canvas.empty())
        return;
    canvas.fill(device, canvas.ink(brush.colour()), state.rop2);
}

Mask fill_mask(const RECT& box, const std::function<void(cairo_t*)>& path, cairo_fill_rule_t rule) {
    Mask mask(box);
    {
        MaskPainter painter(mask);
        cairo_t* cr = painter.cr();
        cairo_set_fill_rule(cr, rule);
        path(cr);
        cairo_fill(cr);
    }
    return mask;
}

void fill_path(Canvas& canvas, const std::function<void(cairo_t*)>& path, cairo_fill_rule_t rule) {
    const DcState& state = canvas.dc().state();
    const Brush& brush = *state.brush.object;
    if (brush.null() || canvas.empty())
        return;
    // The mask is as large as the canvas's clip box, so the path must be in device coordinates
    // too.
    canvas.apply(fill_mask(canvas.clip_box(), path, rule), canvas.ink(brush.colour()), state.rop2);
}

} // namespace olza::gdi
