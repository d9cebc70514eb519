#include "platform/gdi/rows.h"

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
