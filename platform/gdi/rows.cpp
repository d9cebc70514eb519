#include "platform/gdi/rows.h"

#include "platform/gdi/blend.h"
#include "platform/gdi/raster.h"

#include <cstring>

namespace olza::gdi {
namespace {

using Four = uint32_t __attribute__((vector_size(16)));

Four load(const uint32_t* p) {
    Four v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store(uint32_t* p, Four v) {
    std::memcpy(p, &v, sizeof v);
}

Four splat(uint32_t x) {
    return Four{x, x, x, x};
}

} // namespace

void copy_row(uint32_t* to, const uint32_t* from, int n) {
    const Four mask = splat(kRgbMask);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        store(to + i, load(from + i) & mask);
        store(to + i + 4, load(from + i + 4) & mask);
    }
    for (; i < n; ++i)
        to[i] = from[i] & kRgbMask;
}

void fill_row(uint32_t* to, int n, uint32_t pixel) {
    const Four v = splat(pixel);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        store(to + i, v);
        store(to + i + 4, v);
    }
    for (; i < n; ++i)
        to[i] = pixel;
}

void blend_row(uint32_t* to, const uint8_t* m, int n, uint32_t pixel) {
    // blend_pixel() in four lanes; lanes of no or full coverage are then chosen as they are.
    const Four full = splat(pixel);
    const Four c_rb = splat(pixel & 0x00FF00FFu);
    const Four c_g = splat((pixel >> 8) & 0xFFu);
    const Four rb_mask = splat(0x00FF00FFu);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t four = 0;
        std::memcpy(&four, m + i, sizeof four);
        if (four == 0)
            continue;
        if (four == 0xFFFFFFFFu) {
            store(to + i, full);
            continue;
        }
        const Four a{m[i], m[i + 1], m[i + 2], m[i + 3]};
        const Four d = load(to + i);
        const Four ia = 255 - a;
        Four rb = c_rb * a + (d & rb_mask) * ia + 0x00800080u;
        rb = ((rb + ((rb >> 8) & rb_mask)) >> 8) & rb_mask;
        Four g = c_g * a + ((d >> 8) & 0xFFu) * ia + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        const Four none = reinterpret_cast<Four>(a == 0);
        const Four all = reinterpret_cast<Four>(a == 255);
        store(to + i, (none & d) | (all & full) | (~(none | all) & (rb | (g << 8))));
    }
    for (; i < n; ++i) {
        if (m[i] == 255)
            to[i] = pixel;
        else if (m[i] != 0)
            to[i] = blend_pixel(pixel, to[i], m[i]);
    }
}

void rop3_row(uint8_t table, uint32_t pat, const uint32_t* src, uint32_t* dst, int n) {
    switch (table) {
    case 0xCC: // SRCCOPY
        copy_row(dst, src, n);
        return;
    case 0xF0: // PATCOPY
        fill_row(dst, n, pat & kRgbMask);
        return;
    case 0x00: // BLACKNESS
        fill_row(dst, n, 0);
        return;
    case 0xFF: // WHITENESS
        fill_row(dst, n, kWhite);
        return;
    default:
        break;
    }
    const Four p = splat(pat);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        store(dst + i, rop3_terms(table, p, src ? load(src + i) & splat(kRgbMask) : splat(0), load(dst + i)) &
                           splat(kRgbMask));
    for (; i < n; ++i)
        dst[i] = rop3(table, pat, src ? src[i] & kRgbMask : 0, dst[i]);
}

} // namespace olza::gdi
