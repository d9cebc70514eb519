#include "platform/gdi/blit.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rows.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace olza::gdi;

namespace {

// Pixels a blit reads: a surface in its own coordinates.
struct Source {
    const olza::Surface* surface = nullptr;
    bool mono = false;
    uint32_t bk_pixel = 0; // the source DC's background colour, for colour to monochrome
};

struct Options {
    std::optional<uint32_t> key;         // TransparentBlt
    const olza::Surface* mask = nullptr; // MaskBlt
    POINT mask_origin{0, 0};
    uint8_t back_table = 0; // MaskBlt's background operation
};

// Maps destination offsets 0..n-1 to source offsets 0..m-1 (nearest, optionally mirrored).
std::vector<int> index_map(int n, int m, bool mirror) {
    std::vector<int> map(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        int s = static_cast<int>(static_cast<int64_t>(i) * m / n);
        map[static_cast<size_t>(i)] = mirror ? m - 1 - s : s;
    }
    return map;
}

bool blit(DeviceContext& dst, int x, int y, int w, int h, const Source* src, int sx, int sy, int sw, int sh,
          DWORD rop, const Options& opt = {}) {
    if (w == 0 || h == 0 || (src && (sw == 0 || sh == 0)))
        return true;
    const uint8_t table = rop3_table(rop);
    const RECT logical = rect_normalised(RECT{x, y, x + w, y + h});
    Canvas canvas(dst, logical);
    if (canvas.empty())
        return true;
    const POINT o = canvas.origin();
    const int dw = logical.right - logical.left, dh = logical.bottom - logical.top;
    const int dx0 = logical.left + o.x, dy0 = logical.top + o.y;

    // The source: its rectangle, the mapping, and a private copy when it is the destination.
    int src_left = 0, src_top = 0, aw = 1, ah = 1;
    bool mirror_x = false, mirror_y = false;
    std::optional<olza::Surface> copy;
    const olza::Surface* spix = nullptr;
    const bool uses_source =
        src && (rop3_uses_source(table) || (opt.mask && rop3_uses_source(opt.back_table)));
    if (uses_source) {
        aw = std::abs(sw);
        ah = std::abs(sh);
        src_left = std::min(sx, sx + sw);
        src_top = std::min(sy, sy + sh);
        mirror_x = (w < 0) != (sw < 0);
        mirror_y = (h < 0) != (sh < 0);
        spix = src->surface;
        if (spix == &canvas.surface()) {
            // Read the source as it was before any pixel of this call is written; what lies
            // outside the surface stays outside the copy.
            const RECT have = rect_intersect(RECT{src_left, src_top, src_left + aw, src_top + ah},
                                             RECT{0, 0, spix->width(), spix->height()});
            copy.emplace(have.right - have.left, have.bottom - have.top, olza::Surface::Unfilled{});
            for (int j = 0; j < copy->height(); ++j)
                copy_row(copy->row(j), spix->row(have.top + j) + have.left, copy->width());
            spix = &*copy;
            src_left -= have.left;
            src_top -= have.top;
        }
    }

    const DcState& state = dst.state();
    const bool dst_mono = canvas.mono();
    const bool has_pattern = state.brush.object && !state.brush.object->null();
    const uint32_t pat = has_pattern ? canvas.ink(state.brush.object->colour()) : 0;
    if (!has_pattern && (rop3_uses_pattern(table) || (opt.mask && rop3_uses_pattern(opt.back_table))))
        return true; // nothing to paint with
    const uint32_t text_pixel = olza::pixel_from_colorref(state.text_color);
    const uint32_t bk_pixel = olza::pixel_from_colorref(state.bk_color);
    const uint32_t fg = dst_mono ? mono_of(text_pixel) : text_pixel;
    const uint32_t bg = dst_mono ? mono_of(bk_pixel) : bk_pixel;

    // A blit pixel for pixel, without stretching, mirroring, a mask, a key or a colour
    // conversion: whole rows at once, the source's bounds worked out per clip rectangle.
    // (A mirrored map of one pixel is no mirror.)
    const bool one_to_one = !opt.mask && !opt.key &&
                            (!uses_source || (src->mono == dst_mono && aw == dw && ah == dh &&
                                              (!mirror_x || aw == 1) && (!mirror_y || ah == 1)));
    if (fast_paths() && one_to_one) {
        for (const RECT& c : canvas.clip().rects()) {
            RECT r = c;
            if (uses_source) {
                // Destination pixels whose source pixel lies on the source surface.
                const int sx0 = dx0 - src_left, sy0 = dy0 - src_top;
                r = rect_intersect(r, RECT{sx0, sy0, sx0 + spix->width(), sy0 + spix->height()});
            }
            if (rect_empty(r))
                continue;
            const int n = r.right - r.left;
            if (canvas.surface().stride() == n && (!uses_source || spix->stride() == n)) {
                // Whole rows of surfaces without padding: one run.
                rop3_row(table, pat,
                         uses_source ? spix->row(src_top + r.top - dy0) + (src_left + r.left - dx0) : nullptr,
                         canvas.surface().row(r.top) + r.left, n * (r.bottom - r.top));
                continue;
            }
            for (int py = r.top; py < r.bottom; ++py) {
                uint32_t* row = canvas.surface().row(py) + r.left;
                const uint32_t* s =
                    uses_source ? spix->row(src_top + py - dy0) + (src_left + r.left - dx0) : nullptr;
                rop3_row(table, pat, s, row, n);
            }
        }
        return true;
    }

    std::vector<int> xmap, ymap;
    if (uses_source) {
        xmap = index_map(dw, aw, mirror_x);
        ymap = index_map(dh, ah, mirror_y);
    }
    for (const RECT& c : canvas.clip().rects()) {
        for (int py = c.top; py < c.bottom; ++py) {
            uint32_t* row = canvas.surface().row(py);
            const int j = py - dy0;
            for (int px = c.left; px < c.right; ++px) {
                const int i = px - dx0;
                uint8_t t = table;
                if (opt.mask) {
                    const uint32_t m = opt.mask->pixel(opt.mask_origin.x + i, opt.mask_origin.y + j);
                    if (m == 0)
                        t = opt.back_table;
                }
                uint32_t s = 0;
                if (uses_source) {
                    const int qx = src_left + xmap[static_cast<size_t>(i)];
                    const int qy = src_top + ymap[static_cast<size_t>(j)];
                    if (!spix->contains(qx, qy))
                        continue;
                    s = spix->pixel(qx, qy);
                    if (opt.key && s == *opt.key)
                        continue;
                    if (src->mono && !dst_mono)
                        s = s ? bg : fg;
                    else if (!src->mono && dst_mono)
                        s = (s == src->bk_pixel) ? kWhite : 0;
                }
                row[px] = rop3(t, pat, s, row[px]);
            }
        }
    }
    return true;
}

// A DC as a blit source; the bitmap's bits are brought into its surface for the area read.
std::optional<Source> source_of(HDC src, int sx, int sy, int sw, int sh, int& out_x, int& out_y) {
    auto s = dc_from(src);
    if (!s)
        return std::nullopt;
    const POINT o = s->origin();
    out_x = sx + o.x;
    out_y = sy + o.y;
    if (s->memory() && s->bitmap())
        s->bitmap()->sync_in(rect_normalised(RECT{out_x, out_y, out_x + sw, out_y + sh}));
    return Source{&s->surface(), s->mono(), olza::pixel_from_colorref(s->state().bk_color)};
}

BOOL stretch(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop,
             const Options& opt) {
    auto d = dc_from(dest);
    if (!d)
        return FALSE;
    const uint8_t table = rop3_table(rop);
    if (!src) {
        if (rop3_uses_source(table)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        return blit(*d, x, y, w, h, nullptr, 0, 0, 0, 0, rop, opt) ? TRUE : FALSE;
    }
    // Keep the source DC (and the surface it draws on) alive for the whole call.
    auto keep = dc_from(src);
    int qx = 0, qy = 0;
    auto source = source_of(src, sx, sy, sw, sh, qx, qy);
    if (!source)
        return FALSE;
    return blit(*d, x, y, w, h, &*source, qx, qy, sw, sh, rop, opt) ? TRUE : FALSE;
}

// The source rectangle of a DIB as a top-down surface; `sy` counts as the callers documented.
struct DibSource {
    olza::Surface surface;
    int x = 0; // where the source rectangle starts in `surface`
    int y = 0;
};

std::optional<DibDesc> dib_desc(const BITMAPINFO* info, UINT usage) {
    if (!info || usage != DIB_RGB_COLORS)
        return std::nullopt;
    return parse_dib_header(reinterpret_cast<const uint8_t*>(info), SIZE_MAX / 4, false);
}

// Converts the whole image's rows [first_row, first_row + rows) (top-down numbering) that the
// caller's `bits` hold into a surface.
olza::Surface dib_rows(const DibDesc& d, const uint8_t* bits, int first_row, int rows, int bits_first_row) {
    olza::Surface s(d.width, rows);
    for (int r = 0; r < rows; ++r) {
        const int image_row = first_row + r;                                      // top-down
        const int memory_row = d.top_down ? image_row : d.height - 1 - image_row; // row in memory order
        const int in_bits = memory_row - bits_first_row;
        dib_read_row(d.format, bits + d.row_bytes * static_cast<size_t>(in_bits), 0, d.width, s.row(r));
    }
    return s;
}

} // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    const uint8_t table = rop3_table(rop);
    if (rop3_uses_source(table)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return stretch(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, {});
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) {
    return stretch(dest, x, y, width, height, src, src_x, src_y, width, height, rop, {});
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
                int src_height, DWORD rop) {
    return stretch(dest, x, y, width, height, src, src_x, src_y, src_width, src_height, rop, {});
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    int src_width, int src_height, UINT transparent) {
    if (!src || width < 0 || height < 0 || src_width < 0 || src_height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Options opt;
    opt.key = olza::pixel_from_colorref(transparent);
    return stretch(dest, x, y, width, height, src, src_x, src_y, src_width, src_height, SRCCOPY, opt);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, HBITMAP mask,
             int mask_x, int mask_y, DWORD rop4) {
    const DWORD fore = rop4 & 0x00FFFFFFu;
    if (!mask)
        return stretch(dest, x, y, width, height, src, src_x, src_y, width, height, fore, {});
    auto m = object_from<Bitmap>(mask);
    if (!m)
        return FALSE;
    if (!m->mono() || width < 0 || height < 0 || mask_x < 0 || mask_y < 0 || mask_x + width > m->width() ||
        mask_y + height > m->height()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Options opt;
    opt.mask = &m->surface();
    opt.mask_origin = POINT{mask_x, mask_y};
    opt.back_table = static_cast<uint8_t>((rop4 >> 24) & 0xFFu);
    return stretch(dest, x, y, width, height, src, src_x, src_y, width, height, fore, opt);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    auto d = dc_from(dc);
    if (!d)
        return 0;
    auto desc = dib_desc(info, usage);
    if (!desc || !bits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int lines = std::abs(src_height);
    // The rows of the source rectangle, top-down, limited to the image.
    const int y0 = std::min(src_y, src_y + src_height);
    int top = desc->top_down ? y0 : desc->height - (y0 + lines);
    int first = std::clamp(top, 0, desc->height);
    int last = std::clamp(top + lines, 0, desc->height);
    olza::Surface rows = dib_rows(*desc, static_cast<const uint8_t*>(bits), first, last - first, 0);
    Source source{&rows, false, 0};
    // Source coordinates within `rows`: the rectangle's top row is at top - first.
    const int sy_top = top - first;
    const int sy = src_height < 0 ? sy_top + lines : sy_top;
    if (!blit(*d, x, y, width, height, &source, src_x, sy, src_width, src_height, rop))
        return 0;
    return lines;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y, UINT start_scan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    auto d = dc_from(dc);
    if (!d)
        return 0;
    auto desc = dib_desc(info, usage);
    if (!desc || !bits || start_scan > static_cast<UINT>(desc->height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int first_scan = static_cast<int>(start_scan);
    const int scans = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(desc->height) - start_scan));
    // Scan lines count in memory order: from the bottom row of a bottom-up DIB.
    // Top-down image rows held by `bits`:
    int top = desc->top_down ? first_scan : desc->height - (first_scan + scans);
    olza::Surface rows = dib_rows(*desc, static_cast<const uint8_t*>(bits), top, scans, first_scan);
    Source source{&rows, false, 0};
    const int w = static_cast<int>(std::min<DWORD>(width, 32767));
    const int h = static_cast<int>(std::min<DWORD>(height, 32767));
    // The source rectangle's top row, top-down, within `rows`.
    const int rect_top = desc->top_down ? src_y : desc->height - (src_y + h);
    if (!blit(*d, x, y, w, h, &source, src_x, rect_top - top, w, h, SRCCOPY))
        return 0;
    return scans;
}
