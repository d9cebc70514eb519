#include "platform/gdi/blit.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace olza::gdi;

BOOL PlgBlt(HDC dest, const POINT* points, HDC src, int x, int y, int width, int height, HBITMAP mask,
            int mask_x, int mask_y) {
    (void)mask_x;
    (void)mask_y;
    auto d = dc_from(dest);
    auto s = dc_from(src); // kept alive, with its surface, for the whole call
    if (!d || !s)
        return FALSE;
    if (!points || mask || width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The source's top edge goes along a, its left edge along b, from points[0].
    const double ox = points[0].x, oy = points[0].y;
    const double ax = points[1].x - ox, ay = points[1].y - oy;
    const double bx = points[2].x - ox, by = points[2].y - oy;
    const double det = ax * by - ay * bx;
    if (det == 0)
        return TRUE; // a parallelogram without area covers no pixel

    constexpr double limit = 1 << 29; // as to_device: far corners must not overflow a LONG
    auto bound = [&](double v) { return std::clamp(v, -limit, limit); };
    const double xs[4] = {ox, ox + ax, ox + bx, ox + ax + bx};
    const double ys[4] = {oy, oy + ay, oy + by, oy + ay + by};
    const RECT logical{static_cast<LONG>(std::floor(bound(*std::min_element(xs, xs + 4)))),
                       static_cast<LONG>(std::floor(bound(*std::min_element(ys, ys + 4)))),
                       static_cast<LONG>(std::ceil(bound(*std::max_element(xs, xs + 4)))),
                       static_cast<LONG>(std::ceil(bound(*std::max_element(ys, ys + 4))))};
    Canvas canvas(*d, logical);
    if (canvas.empty())
        return TRUE;

    // The source rectangle in the source surface, its far edges in 64 bits, and the part of it
    // that lies on the surface: only that part is brought in, copied or read. It is read through
    // a private copy when the source is the destination, so that every pixel is read as it was
    // before the call.
    const POINT so = s->origin();
    const int64_t sx0 = int64_t{x} + so.x, sy0 = int64_t{y} + so.y;
    const olza::Surface& source = s->surface();
    const RECT on{static_cast<LONG>(std::max<int64_t>(sx0, 0)), static_cast<LONG>(std::max<int64_t>(sy0, 0)),
                  static_cast<LONG>(std::min<int64_t>(sx0 + width, source.width())),
                  static_cast<LONG>(std::min<int64_t>(sy0 + height, source.height()))};
    if (on.left >= on.right || on.top >= on.bottom)
        return TRUE; // source pixels off their surface leave the destination alone
    if (s->memory() && s->bitmap())
        s->bitmap()->sync_in(on);
    std::optional<olza::Surface> copy;
    if (&source == &canvas.surface()) {
        copy.emplace(on.right - on.left, on.bottom - on.top);
        for (int j = 0; j < copy->height(); ++j)
            for (int i = 0; i < copy->width(); ++i)
                copy->set_pixel(i, j, source.pixel(on.left + i, on.top + j));
    }

    const bool dst_mono = canvas.mono(), src_mono = s->mono();
    const uint32_t text_pixel = olza::pixel_from_colorref(d->state().text_color);
    const uint32_t back_pixel = olza::pixel_from_colorref(d->state().bk_color);
    const uint32_t fg = dst_mono ? mono_of(text_pixel) : text_pixel;
    const uint32_t bg = dst_mono ? mono_of(back_pixel) : back_pixel;
    const uint32_t src_back = olza::pixel_from_colorref(s->state().bk_color);

    // Each destination pixel takes the source pixel under its centre, mapped back through the
    // parallelogram: p - points[0] = fa * a + fb * b, fa and fb in [0, 1) inside.
    const POINT o = canvas.origin();
    const double da = by / det, db = -ay / det; // per pixel to the right
    for (const RECT& c : canvas.clip().rects()) {
        for (int py = c.top; py < c.bottom; ++py) {
            uint32_t* row = canvas.surface().row(py);
            const double ry = py - o.y + 0.5 - oy;
            const double rx0 = c.left - o.x + 0.5 - ox;
            double fa = (rx0 * by - ry * bx) / det;
            double fb = (ax * ry - ay * rx0) / det;
            for (int px = c.left; px < c.right; ++px, fa += da, fb += db) {
                if (fa < 0 || fa >= 1 || fb < 0 || fb >= 1)
                    continue;
                const int64_t si = sx0 + std::min(static_cast<int>(fa * width), width - 1);
                const int64_t sj = sy0 + std::min(static_cast<int>(fb * height), height - 1);
                if (si < on.left || si >= on.right || sj < on.top || sj >= on.bottom)
                    continue;
                const int qx = static_cast<int>(si), qy = static_cast<int>(sj);
                uint32_t v = copy ? copy->pixel(qx - on.left, qy - on.top) : source.pixel(qx, qy);
                if (src_mono && !dst_mono)
                    v = v ? bg : fg;
                else if (!src_mono && dst_mono)
                    v = (v == src_back) ? kWhite : 0;
                row[px] = v;
            }
        }
    }
    return TRUE;
}
