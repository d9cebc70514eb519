/*
 * Draws lines, polygons, boxes, frames and single pixels on a device context. Each call looks up
 * the context and builds a Canvas for the logical area it may touch, then adds the canvas origin
 * to get device coordinates. Filled shapes are painted with the brush first and the pen second, so
 * the outline lies on top. Simple cases take shortcuts, such as thin lines, plain boxes and kept
 * masks, and the rest goes to the general stroke and fill functions. Drawing that falls wholly
 * outside the clip mostly counts as success, while the pixel calls report CLR_INVALID.
 */
#include "platform/gdi/draw.h"

#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/shape_cache.h"
#include "platform/gdi/stroke.h"
#include "platform/gdi/thin_stroke.h"

#include <cmath>
#include <vector>

using namespace olza::gdi;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The inside of an ellipse or rounded rectangle, in cairo, for a box given by its corners.
void rounded_box(cairo_t* cr, double left, double top, double right, double bottom, double ew, double eh) {
    const double w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    // The radii stop at half the box, where opposite corners meet. An Ellipse 10 wide passes ew =
    // 20 and a fill width of 9, so rx = min(10, 4.5) = 4.5 and the corners join into a full
    // ellipse.
    const double rx = std::min(ew / 2, w / 2), ry = std::min(eh / 2, h / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, left, top, w, h);
        return;
    }
    // Adds a quarter turn of a unit circle, stretched to rx by ry. The restore undoes the scaling
    // before the next corner; points already in the path keep their places.
    auto corner = [&](double cx, double cy, double a0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a0 + kPi / 2);
        cairo_restore(cr);
    };
    // Keeps cairo from joining an earlier current point to the first arc. The four arcs then run
    // clockwise on the screen, and cairo_arc draws the straight side from the end of one to the
    // start of the next.
    cairo_new_sub_path(cr);
    corner(right - rx, top + ry, -kPi / 2);
    corner(right - rx, bottom - ry, 0);
    corner(left + rx, bottom - ry, kPi / 2);
    corner(left + rx, top + ry, kPi);
    cairo_close_path(cr);
}

// Rectangle, RoundRect and Ellipse: the brush fills the box given by the corner coordinates
// [left, right - 1] x [top, bottom - 1] (sampled at pixel centres, so its last column and row
// are right - 2 and bottom - 2), and the pen strokes the same box moved to pixel centres.
BOOL box_shape(HDC dc, int left, int top, int right, int bottom, double ew, double eh) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    RECT r = rect_normalised(RECT{left, top, right, bottom});
    const POINT corners[] = {{r.left, r.top}, {r.right, r.bottom}};
    Canvas canvas(*p, stroke_bounds(p->state(), corners));
    // Nothing visible to draw is still a success.
    if (canvas.empty())
        return TRUE;
    const POINT o = canvas.origin();
    const double l = cairo_safe(r.left + o.x), t = cairo_safe(r.top + o.y);
    const double rr = cairo_safe(r.right + o.x - 1.0), b = cairo_safe(r.bottom + o.y - 1.0);
    const bool square = ew <= 0 && eh <= 0;
    // True when cairo_safe() changed none of the four coordinates. Only then do the whole-number
    // shortcuts below describe the same box that cairo would be given.
    const bool within =
        l == r.left + o.x && t == r.top + o.y && rr == r.right + o.x - 1.0 && b == r.bottom + o.y - 1.0;
    const int bw = r.right - r.left, bh = r.bottom - r.top;
    // A small rounded shape's masks are kept and moved to where it is drawn.
    const bool kept = !square && within && fast_paths() && bw <= kMaxCachedShape && bh <= kMaxCachedShape;
    // The box's corner in device coordinates. The kept masks are drawn with this corner at (0, 0)
    // and moved here.
    const POINT at{r.left + o.x, r.top + o.y};
    const DcState& state = p->state();
    const Pen& pen = *state.pen.object;
    // The bounds of the canvas, moved to the box's corner.
    const RECT shape_box{-pen.width() - 1, -pen.width() - 1, bw + pen.width() + 2, bh + pen.width() + 2};
    // The fill ends at bw - 1 and bh - 1, so this holds it with a margin. It does not depend on
    // the pen, which lets one fill mask, keyed with pen width 0, serve every pen.
    const RECT fill_box{-1, -1, bw + 1, bh + 1};
    // A plain box within cairo's range is the rectangle cairo would fill, without cairo.
    if (square && fast_paths() && within) {
        // The right and bottom edges are exclusive: a box from 0 to 10 fills columns 0 to 8, and
        // column 9 is left to the pen.
        fill_device_rect(canvas, RECT{r.left + o.x, r.top + o.y, r.right + o.x - 1, r.bottom + o.y - 1});
    } else if (kept) {
        const Brush& brush = *state.brush.object;
        if (!brush.null())
            canvas.apply(
                cached_shape(ShapeKey{bw, bh, ew, eh, 0}, at,
                             [&] {
                                 return fill_mask(
                                     fill_box,
                                     [&](cairo_t* cr) { rounded_box(cr, 0, 0, bw - 1.0, bh - 1.0, ew, eh); },
                                     CAIRO_FILL_RULE_WINDING);
                             }),
                canvas.ink(brush.colour()), state.rop2);
    } else {
        fill_path(
            canvas, [&](cairo_t* cr) { rounded_box(cr, l, t, rr, b, ew, eh); }, CAIRO_FILL_RULE_WINDING);
    }
    if (square && pen.width() == 1) {
        // A one-pixel outline is a closed polyline over the border pixels, so dashes and the mix
        // mode touch each of them once.
        const POINT outline[] = {
            {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        // stroke_box_outline() returns false when it has drawn nothing, as for a dashed pen or a
        // side under 2 pixels, and the polyline then does the work. Both take logical coordinates
        // and add the origin themselves.
        if (r.right > r.left && r.bottom > r.top && !stroke_box_outline(canvas, r))
            stroke_polyline(canvas, outline, true);
        return TRUE;
    }
    // cairo strokes a path cut by the mask's edge a little differently: only outlines wholly
    // inside the clip's bounds are kept.
    const RECT clip = canvas.clip_box();
    const bool inside = clip.left <= at.x + shape_box.left && clip.top <= at.y + shape_box.top &&
                        clip.right >= at.x + shape_box.right && clip.bottom >= at.y + shape_box.bottom;
    // The key holds the pen's width but not its style, so a dashed pen must not get here: it would
    // share a mask with a solid pen of the same width.
    if (kept && inside && pen.width() <= kMaxCachedPen && !pen.null() && !pen_dashed(pen)) {
        canvas.apply(cached_shape(ShapeKey{bw, bh, ew, eh, pen.width()}, at,
                                  [&] {
                                      // The path is the one stroke_path() gets below, less the
                                      // corner's position. With bw = 10 it runs from 0.5 to 9.5,
                                      // the centres of columns 0 and 9.
                                      return stroke_mask(shape_box, pen, false, [&](cairo_t* cr) {
                                          rounded_box(cr, 0.5, 0.5, bw - 0.5, bh - 0.5, ew, eh);
                                      });
                                  }),
                     canvas.ink(pen.colour()), state.rop2);
        return TRUE;
    }
    // What is left: wide pens on plain boxes, and rounded shapes that are too large, cut by the
    // clip or drawn with a dashed pen.
    stroke_path(canvas, [&](cairo_t* cr) { rounded_box(cr, l + 0.5, t + 0.5, rr + 0.5, b + 0.5, ew, eh); });
    return TRUE;
}

// The colour of a brush argument: a brush handle, or a system colour index + 1.
bool brush_colour(HBRUSH brush, COLORREF& colour) {
    const uintptr_t v = handle_value(brush);
    // Small values are tested before the handle look-up: 5 means system colour 4. A real brush
    // handle must therefore never have a value from 1 to 64.
    if (v > 0 && v <= 64) {
        colour = olza::sys_color(static_cast<int>(v) - 1);
        return true;
    }
    auto b = object_from<Brush>(brush);
    if (!b)
        return false;
    if (b->null())
        return false;
    colour = b->colour();
    return true;
}

// Takes logical coordinates and adds the origin here, so callers must not add it themselves.
void fill_logical(Canvas& canvas, const RECT& logical, uint32_t pixel, int rop) {
    canvas.fill(to_device(logical, canvas.origin()), pixel, rop);
}

} // namespace

BOOL LineTo(HDC dc, int x, int y) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    const POINT points[] = {p->state().pos, {x, y}};
    // stroke_thin() gets the first try; when it returns false the general canvas stroke draws the
    // line.
    if (!stroke_thin(*p, points)) {
        Canvas canvas(*p, stroke_bounds(p->state(), points));
        stroke_polyline(canvas, points, false);
    }
    // Set after the stroke, which starts at the old position. It moves even when the line was
    // clipped away, so the next LineTo joins on correctly.
    p->state().pos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    // One point makes no line. The test also keeps a negative count from becoming a huge size_t in
    // the cast below.
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::span<const POINT> pts(points, static_cast<size_t>(count));
    if (stroke_thin(*p, pts))
        return TRUE;
    Canvas canvas(*p, stroke_bounds(p->state(), pts));
    stroke_polyline(canvas, pts, false);
    return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    if (!points || !counts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // All counts are checked before the first line is drawn, so a bad one at the end does not
    // leave half the figure on the surface.
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    // One look-up of the DC, its pen and clip for all of them; each drawn as Polyline draws it.
    ThinStroker thin(*p);
    const POINT* at = points;
    for (DWORD i = 0; i < polylines; ++i) {
        std::span<const POINT> pts(at, counts[i]);
        // Moved on before the thin stroke can skip the rest of the loop. With counts 3 and 2, the
        // first line takes points 0 to 2 and the second points 3 and 4.
        at += counts[i];
        if (thin.draw(pts))
            continue;
        Canvas canvas(*p, stroke_bounds(p->state(), pts));
        stroke_polyline(canvas, pts, false);
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::span<const POINT> pts(points, static_cast<size_t>(count));
    Canvas canvas(*p, stroke_bounds(p->state(), pts));
    const POINT o = canvas.origin();
    // The mode matters where the outline crosses itself: even-odd leaves areas enclosed twice
    // empty, while winding fills them if both turns go the same way.
    const cairo_fill_rule_t rule =
        p->state().poly_fill_mode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    fill_path(
        canvas,
        [&](cairo_t* cr) {
            // The fill uses whole coordinates, which are pixel corners to cairo; the pen's path is
            // the one moved by half a pixel to the centres.
            cairo_move_to(cr, cairo_safe(pts[0].x + o.x), cairo_safe(pts[0].y + o.y));
            for (size_t i = 1; i < pts.size(); ++i)
                cairo_line_to(cr, cairo_safe(pts[i].x + o.x), cairo_safe(pts[i].y + o.y));
            cairo_close_path(cr);
        },
        rule);
    stroke_polyline(canvas, pts, true);
    return TRUE;
}

// Zero corner sizes make box_shape() treat the box as square, which opens the plain rectangle and
// one-pixel outline shortcuts.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return box_shape(dc, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipse_width, int ellipse_height) {
    // Negative sizes count as 0. If just one of them is 0 the box is not square to box_shape(),
    // but rounded_box() still gives cairo a plain rectangle.
    return box_shape(dc, left, top, right, bottom, std::max(ellipse_width, 0), std::max(ellipse_height, 0));
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    const RECT r = rect_normalised(RECT{left, top, right, bottom});
    // Twice the box's size is more than any radius can use, so rounded_box() cuts both radii to
    // half of whichever box it is given, the fill's or the pen's.
    return box_shape(dc, left, top, right, bottom, 2.0 * (r.right - r.left), 2.0 * (r.bottom - r.top));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto p = dc_from(dc);
    if (!p || !rect)
        return 0;
    COLORREF colour = 0;
    if (!brush_colour(brush, colour))
        return handle_value(brush) ? 1 : 0; // a null brush paints nothing, successfully
    Canvas::before_fill(*p, *rect);
    Canvas canvas(*p, *rect);
    // R2_COPYPEN is passed outright, so the mix mode set in the device context has no effect here.
    fill_logical(canvas, *rect, canvas.ink(colour), R2_COPYPEN);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto p = dc_from(dc);
    if (!p || !rect)
        return 0;
    COLORREF colour = 0;
    if (!brush_colour(brush, colour))
        return handle_value(brush) ? 1 : 0;
    const RECT& r = *rect;
    // An empty or inverted rectangle has no frame, and this counts as success.
    if (r.right <= r.left || r.bottom <= r.top)
        return 1;
    Canvas canvas(*p, r);
    const uint32_t ink = canvas.ink(colour);
    fill_logical(canvas, RECT{r.left, r.top, r.right, r.top + 1}, ink, R2_COPYPEN);
    if (r.bottom - 1 > r.top)
        fill_logical(canvas, RECT{r.left, r.bottom - 1, r.right, r.bottom}, ink, R2_COPYPEN);
    // The side columns leave out the first and last rows, which are already painted whole. For a
    // frame of 10 by 6 at (0, 0) these are columns 0 and 9 in rows 1 to 4.
    fill_logical(canvas, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, ink, R2_COPYPEN);
    if (r.right - 1 > r.left)
        fill_logical(canvas, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, ink, R2_COPYPEN);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    auto p = dc_from(dc);
    if (!p || !rect)
        return FALSE;
    Canvas canvas(*p, *rect);
    // R2_NOT flips what is on the surface and needs no ink, hence the 0. A second call on the same
    // rectangle restores it.
    fill_logical(canvas, *rect, 0, R2_NOT);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    auto p = dc_from(dc);
    if (!p || !rect)
        return FALSE;
    const RECT r = *rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    Canvas canvas(*p, r);
    if (canvas.empty())
        return TRUE;
    const POINT o = canvas.origin();
    // The mask is in device coordinates, while the dots are chosen by logical ones; dot() adds the
    // origin when it sets a pixel.
    Mask mask(canvas.clip_box());
    // Every other pixel, by logical position, so the dots do not crawl when the frame moves by
    // an even amount.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            mask.set(x + o.x, y + o.y);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    // The dots are inverted together from one mask, so a pixel set twice still flips once. Drawing
    // the same frame again removes it.
    canvas.apply(mask, 0, R2_NOT);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    auto p = dc_from(dc);
    if (!p)
        return CLR_INVALID;
    Canvas canvas(*p, RECT{x, y, x + 1, y + 1});
    if (canvas.empty())
        return CLR_INVALID;
    // The top byte of the argument is dropped before the colour is turned into ink.
    const uint32_t ink = canvas.ink(colour & 0xFFFFFFu);
    fill_logical(canvas, RECT{x, y, x + 1, y + 1}, ink, R2_COPYPEN);
    // Gives back the colour of the ink used, which can differ from the one asked for if the
    // surface cannot hold it.
    return olza::colorref_from_pixel(ink);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    auto p = dc_from(dc);
    if (!p)
        return CLR_INVALID;
    // Nothing is drawn on this canvas. It serves to find the origin and to refuse a pixel outside
    // the clip.
    Canvas canvas(*p, RECT{x, y, x + 1, y + 1});
    if (canvas.empty())
        return CLR_INVALID;
    const POINT o = canvas.origin();
    return olza::colorref_from_pixel(canvas.surface().pixel(x + o.x, y + o.y));
}
