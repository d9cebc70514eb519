#include "platform/gdi/thin_stroke.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/stroke.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace olza::gdi {
namespace {

// A mix mode that gives the same pixel when applied twice: a pixel that two segments share may
// then be written twice, where the general path's mask writes it once.
bool repeatable(int rop2_code) {
    const unsigned table = static_cast<unsigned>(rop2_code - 1) & 0xFu;
    // Inverting the destination where the pen bit is 0 (table bits 0 and 1 = 1, 0) or 1 (bits 2
    // and 3 = 1, 0) is the only mix that changes on a second application.
    return (table & 3u) != 1u && (table & 12u) != 4u;
}

// The pixels of one segment inside `box` (device coordinates, end excluded): the same pixels as
// line_pixels(), the minor coordinate carried from step to step instead of divided out at each.
template <typename Plot>
void segment(int64_t ax, int64_t ay, int64_t bx, int64_t by, const RECT& box, Plot plot) {
    const int64_t dx = bx - ax, dy = by - ay;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const int64_t major0 = x_major ? ax : ay;
    const int64_t minor0 = x_major ? ay : ax;
    const int64_t d_major = x_major ? dx : dy;
    const int64_t d_minor = x_major ? dy : dx;
    const int64_t s = d_major > 0 ? 1 : -1;
    const int64_t lo = x_major ? box.left : box.top, hi = x_major ? box.right : box.bottom;
    const int64_t minor_lo = x_major ? box.top : box.left, minor_hi = x_major ? box.bottom : box.right;
    const auto [first, last] = steps_within(major0, s, n, lo, hi);
    if (first > last)
        return;
    // minor(i) = minor0 + floor((2 i d_minor + n) / 2n): quotient and remainder move on by
    // 2 d_minor a step, which is at most one denominator.
    const int64_t den = 2 * n, add = 2 * d_minor;
    int64_t q = 0, rem = 0;
    if (first < (int64_t{1} << 30) && n < (int64_t{1} << 30)) {
        // The usual case, without 128-bit division.
        const int64_t num = 2 * first * d_minor + n;
        q = num / den;
        rem = num - q * den;
        if (rem < 0) {
            rem += den;
            --q;
        }
    } else {
        const __int128 num = static_cast<__int128>(2 * first) * d_minor + n;
        q = floor_div(num, den);
        rem = static_cast<int64_t>(num - static_cast<__int128>(q) * den);
    }
    int64_t major = major0 + s * first;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t minor = minor0 + q;
        if (minor >= minor_lo && minor < minor_hi) {
            if (x_major)
                plot(static_cast<int>(major), static_cast<int>(minor));
            else
                plot(static_cast<int>(minor), static_cast<int>(major));
        }
        major += s;
        rem += add;
        if (rem >= den) {
            rem -= den;
            ++q;
        } else if (rem < 0) {
            rem += den;
            --q;
        }
    }
}

// The same pixels as segment() for a segment whose two ends lie inside `box` (so does every
// pixel between them): no clipping per step, the pixel address carried along. Most strokes of a
// drawing are a few pixels long, where the set-up of segment() costs more than the pixels.
// Returns the number of steps.
template <typename Put>
int segment_inside(Surface& surface, int ax, int ay, int bx, int by, Put put) {
    const int dx = bx - ax, dy = by - ay;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int n = std::max(adx, ady);
    if (n == 0)
        return 0;
    const ptrdiff_t stride = surface.stride();
    const bool x_major = adx >= ady;
    const int d_minor = x_major ? dy : dx;
    // A step along the major axis, and along the minor one, in pixels.
    const ptrdiff_t major_step = x_major ? (dx > 0 ? 1 : -1) : (dy > 0 ? stride : -stride);
    const ptrdiff_t minor_step = x_major ? stride : 1;
    // minor(i) = minor(a) + floor((2 i d_minor + n) / 2n), from i = 0: quotient 0, remainder n.
    const int64_t den = 2 * int64_t{n}, add = 2 * int64_t{d_minor};
    int64_t rem = n;
    uint32_t* p = surface.row(ay) + ax;
    for (int i = 0; i < n; ++i) {
        put(*p);
        p += major_step;
        rem += add;
        if (rem >= den) {
            rem -= den;
            p += minor_step;
        } else if (rem < 0) {
            rem += den;
            p -= minor_step;
        }
    }
    return n;
}

bool inside(int64_t x, int64_t y, const RECT& box) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

} // namespace

ThinStroker::ThinStroker(DeviceContext& dc) : m_dc(dc) {
    const Pen& pen = *dc.state().pen.object;
    if (!fast_paths() || pen.null() || pen.width() != 1 || pen_dashed(pen))
        return;
    m_usable = true;
    m_clip = &dc.device_clip();
    m_repeatable = repeatable(dc.state().rop2);
    m_ink = dc.mono() ? mono_of(pixel_from_colorref(pen.colour())) : pixel_from_colorref(pen.colour());
}

bool ThinStroker::draw(std::span<const POINT> points) {
    // Only in a single segment is every pixel met once whatever the mix.
    if (!m_usable || points.size() < 2 || (!m_repeatable && points.size() != 2))
        return false;
    DeviceContext& dc = m_dc;
    DcState& state = dc.state();

    // What the general path's canvas would reach: the clip within the stroke's bounds.
    const POINT o = dc.origin();
    const RECT bounds = to_device(rect_normalised(stroke_bounds(state, points)), o);
    const RectSet& clip = *m_clip;
    RECT reach{0, 0, 0, 0};
    for (const RECT& c : clip.rects()) {
        const RECT r = rect_intersect(c, bounds);
        if (rect_empty(r))
            continue;
        reach = rect_empty(reach) ? r
                                  : RECT{std::min(reach.left, r.left), std::min(reach.top, r.top),
                                         std::max(reach.right, r.right), std::max(reach.bottom, r.bottom)};
    }
    if (rect_empty(reach))
        return true; // nothing reached, and the pattern position stays, as there

    Surface& surface = dc.surface();
    Bitmap* bitmap = dc.memory() ? dc.bitmap() : nullptr;
    if (bitmap)
        bitmap->sync_in(reach);
    const uint32_t ink = m_ink;
    const int rop = state.rop2;
    auto copy = [&](int x, int y) { surface.row(y)[x] = ink; };
    auto mix = [&](int x, int y) {
        uint32_t& p = surface.row(y)[x];
        p = rop2(rop, ink, p);
    };
    auto put_copy = [ink](uint32_t& p) { p = ink; };
    auto put_mix = [ink, rop](uint32_t& p) { p = rop2(rop, ink, p); };
    int64_t style_pos = state.style_pos;
    auto general = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by, const RECT& box) {
        if (rop == R2_COPYPEN)
            segment(ax, ay, bx, by, box, copy);
        else
            segment(ax, ay, bx, by, box, mix);
    };
    auto whole = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        if (rop == R2_COPYPEN)
            return segment_inside(surface, int(ax), int(ay), int(bx), int(by), put_copy);
        return segment_inside(surface, int(ax), int(ay), int(bx), int(by), put_mix);
    };
    const std::vector<RECT>& rects = clip.rects();
    const bool all_inside = rects.size() == 1 && reach.left == bounds.left && reach.top == bounds.top &&
                            reach.right == bounds.right && reach.bottom == bounds.bottom;
    if (all_inside) {
        // The whole stroke and its margin inside the clip, as most strokes are: no test at all.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            style_pos += whole(int64_t{points[i].x} + o.x, int64_t{points[i].y} + o.y,
                               int64_t{points[i + 1].x} + o.x, int64_t{points[i + 1].y} + o.y);
    } else if (rects.size() == 1) {
        // The usual clip, one rectangle: each point is tested against it once.
        const RECT box = rect_intersect(rects.front(), reach);
        int64_t ax = int64_t{points[0].x} + o.x, ay = int64_t{points[0].y} + o.y;
        bool a_in = inside(ax, ay, box);
        for (size_t i = 1; i < points.size(); ++i) {
            const int64_t bx = int64_t{points[i].x} + o.x, by = int64_t{points[i].y} + o.y;
            const bool b_in = inside(bx, by, box);
            if (a_in && b_in)
                whole(ax, ay, bx, by);
            else
                general(ax, ay, bx, by, box);
            style_pos += std::max(std::llabs(bx - ax), std::llabs(by - ay));
            ax = bx;
            ay = by;
            a_in = b_in;
        }
    } else {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const int64_t ax = int64_t{points[i].x} + o.x, ay = int64_t{points[i].y} + o.y;
            const int64_t bx = int64_t{points[i + 1].x} + o.x, by = int64_t{points[i + 1].y} + o.y;
            for (const RECT& c : rects) {
                const RECT box = rect_intersect(c, reach);
                if (rect_empty(box))
                    continue;
                // The clip's rectangles are disjoint: a segment inside one has no pixel in another.
                if (inside(ax, ay, box) && inside(bx, by, box)) {
                    whole(ax, ay, bx, by);
                    break;
                }
                general(ax, ay, bx, by, box);
            }
            style_pos += std::max(std::llabs(bx - ax), std::llabs(by - ay));
        }
    }
    // Kept within a million (a division per call only once it is reached).
    if (style_pos >= 1000000 || style_pos <= -1000000)
        style_pos %= 1000000;
    state.style_pos = static_cast<int>(style_pos);
    if (bitmap)
        bitmap->sync_out(reach);
    return true;
}

bool stroke_thin(DeviceContext& dc, std::span<const POINT> points) {
    return ThinStroker(dc).draw(points);
}

} // namespace olza::gdi
