#pragma once
// Private to platform/gdi. Mixing a colour into a pixel by a coverage of 0..255, rounded to
// nearest: (colour * a + pixel * (255 - a) + 127) / 255 per channel; the top byte comes out 0.

#include <cstdint>

namespace olza::gdi {

// Channel by channel, as written above: the reference.
inline uint32_t blend_pixel_by_channel(uint32_t pixel, uint32_t d, uint32_t a) {
    const uint32_t cr = (pixel >> 16) & 0xFF, cg = (pixel >> 8) & 0xFF, cb = pixel & 0xFF;
    const uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    const uint32_t ia = 255 - a;
    const uint32_t r8 = (cr * a + dr * ia + 127) / 255;
    const uint32_t g8 = (cg * a + dg * ia + 127) / 255;
    const uint32_t b8 = (cb * a + db * ia + 127) / 255;
    return (r8 << 16) | (g8 << 8) | b8;
}

// The same bits with red and blue side by side in one word. Each 16-bit lane holds at most
// 255 * 255 + 255 < 65536, and (v + 127) / 255 == (v + 128 + ((v + 128) >> 8)) >> 8 for every
// such v, so no lane carries into the next.
inline uint32_t blend_pixel(uint32_t pixel, uint32_t d, uint32_t a) {
    const uint32_t ia = 255 - a;
    uint32_t rb = (pixel & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((pixel >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8);
}

} // namespace olza::gdi
