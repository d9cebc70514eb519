// Arc, Pie and Chord: parts of the ellipse that Ellipse draws in the same box.

#include "platform/gdi/draw.h"

#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/stroke.h"

#include <algorithm>
#include <cmath>

using namespace olza::gdi;

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Closure { open, pie, chord };

// The outline runs on the pixels of [left, right - 1] x [top, bottom - 1] as Ellipse's does; the
// radials go from its centre through the given points, so a point only gives a direction. The
// curve runs counter-clockwise as seen on the screen (y down) from the start radial to the end
// radial; the same radial twice is the whole ellipse.
BOOL arc_shape(HDC dc, const RECT& box, POINT start, POINT end, Closure closure) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    const RECT r = rect_normalised(box);
    const double rx = (r.right - 1 - r.left) / 2.0, ry = (r.bottom - 1 - r.top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return TRUE;
    const POINT corners[] = {{r.left, r.top}, {r.right, r.bottom}};
    Canvas canvas(*p, stroke_bounds(p->state(), corners));
    if (canvas.empty())
        return TRUE;
    const double cx = r.left + rx, cy = r.top + ry;
    // The angle on the unit circle that the ellipse is scaled from.
    auto angle = [&](POINT q) { return std::atan2((q.y - cy) / ry, (q.x - cx) / rx); };
    const double from = angle(start);
    double to = angle(end);
    // Counter-clockwise on the screen is decreasing angles here. Two points on one radial are
    // the same radial, though rounding may leave their angles a hair apart.
    if (std::abs(to - from) < 1e-9)
        to = from - 2 * kPi;
    else if (to > from)
        to -= 2 * kPi;
    const POINT o = canvas.origin();
    // shift 0 is the brush's path (sampled at pixel centres), 0.5 the pen's (through them).
    const bool whole = from - to >= 2 * kPi - 1e-9;
    auto path = [&](cairo_t* cr, double shift) {
        const double x0 = cairo_safe(cx + o.x + shift), y0 = cairo_safe(cy + o.y + shift);
        auto curve = [&](double a, double end) {
            cairo_save(cr);
            cairo_translate(cr, x0, y0);
            cairo_scale(cr, rx, ry);
            // In pieces that end on the axes, so that whole quarters are the very curves Ellipse
            // draws.
            while (a > end) {
                const double next = std::max(end, std::ceil(a / (kPi / 2) - 1) * (kPi / 2));
                cairo_arc_negative(cr, 0, 0, 1, a, next);
                a = next;
            }
            cairo_restore(cr);
        };
        if (whole) {
            // The closed ellipse from an axis, so it covers what Ellipse covers; a pie adds its
            // one radial apart.
            cairo_new_sub_path(cr);
            curve(0, -2 * kPi);
            cairo_close_path(cr);
            if (closure == Closure::pie) {
                cairo_move_to(cr, x0, y0);
                cairo_line_to(cr, x0 + rx * std::cos(from), y0 + ry * std::sin(from));
            }
            return;
        }
        cairo_new_sub_path(cr);
        if (closure == Closure::pie)
            cairo_move_to(cr, x0, y0);
        curve(from, to);
        if (closure != Closure::open)
            cairo_close_path(cr);
    };
    if (closure != Closure::open)
        fill_path(
            canvas, [&](cairo_t* cr) { path(cr, 0); }, CAIRO_FILL_RULE_WINDING);
    stroke_path(canvas, [&](cairo_t* cr) { path(cr, 0.5); });
    return TRUE;
}

} // namespace

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
    return arc_shape(dc, RECT{left, top, right, bottom}, POINT{x_start, y_start}, POINT{x_end, y_end},
                     Closure::open);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
    return arc_shape(dc, RECT{left, top, right, bottom}, POINT{x_start, y_start}, POINT{x_end, y_end},
                     Closure::pie);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
    return arc_shape(dc, RECT{left, top, right, bottom}, POINT{x_start, y_start}, POINT{x_end, y_end},
                     Closure::chord);
}
