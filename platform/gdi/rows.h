#pragma once
// Private to platform/gdi. Whole rows of pixels at once. The loops work on four pixels at a
// time through the compiler's vector types: at -O2 a plain pixel loop is not vectorised, and a
// row copy would then run at a fifth of the memory's speed.

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace olza::gdi {

// to[i] = from[i] without the unused top byte (the rows may not overlap).
void copy_row(uint32_t* to, const uint32_t* from, int n);
// The C library's 32-bit fill stores as wide as the processor allows (chosen when the program
// starts), where the loops here stay within what every x86-64 or ARM unit has. Inline: a fill
// of a window's background is a call per row, and the few pixels of a frame's side in a row
// are stored without one.
inline void fill_row(uint32_t* to, int n, uint32_t pixel) {
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    if (n > 8) {
        std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(pixel), static_cast<size_t>(n));
        return;
    }
    for (int i = 0; i < n; ++i)
        to[i] = pixel;
}
// Mixes `pixel` into n pixels by the coverages m[0..n): 0 leaves the pixel as it is, 255 puts
// `pixel` as given, anything between is blend_pixel(). Four pixels at a time.
void blend_row(uint32_t* to, const uint8_t* m, int n, uint32_t pixel);
// One row of a ternary raster operation; `src` is null where the operation reads no source
// (it then reads as 0). The same bits as rop3() pixel by pixel.
void rop3_row(uint8_t table, uint32_t pat, const uint32_t* src, uint32_t* dst, int n);

} // namespace olza::gdi
