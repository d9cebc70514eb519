/*
 * Puts solid colour on a device context's pixels, as rectangles, as masks with a mix mode, or as
 * coverage-weighted blends. Construction cuts the DC's clip to the operation's bounds and syncs
 * the bitmap in over that area; the drawing methods then walk the clip's rectangles row by row,
 * and destruction syncs the same area out. A canvas therefore has to live for the whole operation
 * and no longer than its DC. Masks take a run-based route when fast_paths() is on and a
 * pixel-by-pixel one otherwise.
 */
#include "platform/gdi/canvas.h"

#include "platform/gdi/blend.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rows.h"

#include <algorithm>
#include <cstring>

namespace olza::gdi {
void Canvas::before_fill(DeviceContext& dc, const RECT& logical) {
    Bitmap* bitmap = dc.memory() ? dc.bitmap() : nullptr;
    if (bitmap == nullptr || bitmap->is_dib())
        return;
    const RectSet reached = dc.device_clip().intersect(to_device(rect_normalised(logical), dc.origin()));
    // Anything but a single rectangle cannot be shown here to cover the bitmap, and rects()[0]
    // below needs one to exist.
    if (reached.complexity() != SIMPLEREGION)
        return;
    const RECT& r = reached.rects()[0];
    // On a 100 x 80 bitmap only 0, 0, 100, 80 qualifies; a clip that trims one column leaves old
    // pixels that still count.
    if (r.left == 0 && r.top == 0 && r.right == bitmap->width() && r.bottom == bitmap->height())
        bitmap->will_overwrite();
}

Canvas::Canvas(DeviceContext& dc, const RECT& bounds)
    : m_dc(dc), m_surface(dc.surface()), m_bitmap(dc.memory() ? dc.bitmap() : nullptr), m_mono(dc.mono()),
      m_origin(dc.origin()) {
    m_clip = dc.device_clip().intersect(to_device(rect_normalised(bounds), m_origin));
    // Kept apart from m_clip, which restrict() may shrink later, so that the destructor syncs out
    // the area that was synced in.
    m_synced = m_clip.bounds();
    if (m_bitmap)
        m_bitmap->sync_in(m_synced);
}

Canvas::~Canvas() {
    if (m_bitmap)
        m_bitmap->sync_out(m_synced);
}

void Canvas::restrict(const RECT& logical) {
    m_clip = m_clip.intersect(to_device(rect_normalised(logical), m_origin));
}

uint32_t Canvas::ink(COLORREF c) const {
    uint32_t p = pixel_from_colorref(c);
    return m_mono ? mono_of(p) : p;
}

// Mix modes that read the destination, such as XOR, rely on the clip's rectangles not overlapping:
// a pixel visited twice would be inverted back.
void Canvas::fill(const RECT& device, uint32_t pixel, int rop2_code) {
    for (const RECT& c : m_clip.rects()) {
        RECT r = rect_intersect(c, device);
        if (rect_empty(r))
            continue;
        const int w = r.right - r.left;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* p = m_surface.row(y) + r.left;
            if (rop2_code == R2_COPYPEN) {
                fill_row(p, w, pixel);
            } else {
                for (int x = 0; x < w; ++x)
                    p[x] = rop2(rop2_code, pixel, p[x]);
            }
        }
    }
}

namespace {

// The first x in [x, end) with coverage, eight mask bytes at a time over empty stretches.
int skip_empty(const uint8_t* m, int x, int end) {
    // The bound keeps the eight-byte read inside the row, and memcpy allows any alignment. With x
    // = 3, end = 20 and coverage from 13, bytes 3 to 10 are skipped at once, then 11 and 12
    // singly. Returns `end` when nothing is covered.
    for (; x + 8 <= end; x += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, m + x, sizeof eight);
        if (eight != 0)
            break;
    }
    while (x < end && m[x] == 0)
        ++x;
    return x;
}

} // namespace

void Canvas::apply(const Mask& mask, uint32_t pixel, int rop2_code) {
    if (mask.empty())
        return;
    const bool runs = fast_paths();
    for (const RECT& c : m_clip.rects()) {
        RECT r = rect_intersect(c, mask.box());
        if (rect_empty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* p = m_surface.row(y);
            // Shifted so that device x indexes it directly: with a box starting at 40, m[40] is
            // the row's first byte.
            const uint8_t* m = mask.row(y) - mask.box().left;
            if (!runs) {
                for (int x = r.left; x < r.right; ++x)
                    if (m[x])
                        p[x] = rop2(rop2_code, pixel, p[x]);
                continue;
            }
            // Covered runs between empty stretches; a copy fills a run as a row.
            for (int x = skip_empty(m, r.left, r.right); x < r.right; x = skip_empty(m, x, r.right)) {
                // x is on a covered pixel here, so each run is at least one pixel long and the
                // outer loop advances.
                int end = x;
                while (end < r.right && m[end] != 0)
                    ++end;
                if (rop2_code == R2_COPYPEN) {
                    fill_row(p + x, end - x, pixel & kRgbMask);
                    x = end;
                } else {
                    for (; x < end; ++x)
                        p[x] = rop2(rop2_code, pixel, p[x]);
                }
            }
        }
    }
}

void Canvas::blend(const MaskView& mask, uint32_t pixel) {
    if (mask.empty())
        return;
    const bool runs = fast_paths();
    for (const RECT& c : m_clip.rects()) {
        RECT r = rect_intersect(c, mask.box);
        if (rect_empty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* p = m_surface.row(y);
            const uint8_t* m = mask.row(y) - mask.box.left;
            if (runs && !m_mono) {
                // The empty start skipped, the rest mixed four pixels at a time.
                const int x = skip_empty(m, r.left, r.right);
                // On a row without coverage x equals r.right and the length passed is 0.
                blend_row(p + x, m + x, r.right - x, pixel);
                continue;
            }
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t a = m[x];
                if (a == 0)
                    continue;
                if (m_mono) {
                    // Two colours cannot show partial coverage: 127 leaves the pixel alone, 128
                    // sets it.
                    if (a >= 128)
                        p[x] = pixel;
                    continue;
                }
                p[x] = a == 255 ? pixel : blend_pixel(pixel, p[x], a);
            }
        }
    }
}

} // namespace olza::gdi
