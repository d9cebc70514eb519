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

using Bytes = uint8_t __attribute__((vector_size(16)));
using Wide = uint16_t __attribute__((vector_size(16)));

// The low or high eight bytes as 16-bit lanes.
Wide widen_low(Bytes b) {
    const Bytes zero{};
    return reinterpret_cast<Wide>(
        __builtin_shufflevector(b, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

Wide widen_high(Bytes b) {
    const Bytes zero{};
    return reinterpret_cast<Wide>(
        __builtin_shufflevector(b, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}

// Four coverage bytes each put in the four bytes of its pixel (interleaving shuffles, which
// every vector unit has).
Bytes spread_coverage(uint32_t four) {
    const Bytes a = reinterpret_cast<Bytes>(Four{four, 0, 0, 0});
    const Wide twice = reinterpret_cast<Wide>(
        __builtin_shufflevector(a, a, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    return reinterpret_cast<Bytes>(__builtin_shufflevector(twice, twice, 0, 8, 1, 9, 2, 10, 3, 11));
}

// The low byte of each lane (every lane is below 256).
Bytes narrow(Wide lo, Wide hi) {
    const Bytes l = reinterpret_cast<Bytes>(lo), h = reinterpret_cast<Bytes>(hi);
    return __builtin_shufflevector(l, h, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}

// (c * a + d * (255 - a) + 127) / 255 in each lane: below 65536 before the division, and the
// division done as blend_pixel() does it.
Wide mix(Wide c, Wide d, Wide a) {
    Wide v = c * a + d * (255 - a) + 128;
    return (v + (v >> 8)) >> 8;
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

#if defined(__x86_64__) && defined(__GNUC__)
// With AVX2 the same lanes take three-operand instructions, without the copies SSE2 needs.
__attribute__((target_clones("avx2", "default")))
#endif
void blend_row(uint32_t* to, const uint8_t* m, int n, uint32_t pixel) {
    // blend_pixel() on the channels as 16-bit lanes, two pixels to a vector (each product fits
    // in 16 bits). The top bytes are mixed too: no coverage then leaves the pixel's as it was
    // and full coverage gives `pixel`'s, as in the rest of the row; between them it becomes 0.
    const Four full = splat(pixel);
    const Wide colour = widen_low(reinterpret_cast<Bytes>(full));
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
        // Each pixel's coverage in its four bytes.
        const Bytes spread = spread_coverage(four);
        const Four d = load(to + i);
        const Bytes db = reinterpret_cast<Bytes>(d);
        const Wide lo = mix(colour, widen_low(db), widen_low(spread));
        const Wide hi = mix(colour, widen_high(db), widen_high(spread));
        const Four none = reinterpret_cast<Four>(spread == 0);
        const Four all = reinterpret_cast<Four>(spread == 255);
        store(to + i, reinterpret_cast<Four>(narrow(lo, hi)) & (splat(kRgbMask) | none | all));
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
