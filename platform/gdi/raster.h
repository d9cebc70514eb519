#pragma once
// Private to platform/gdi. Raster operations on 0x00RRGGBB pixels, done bit by bit as the
// device does them, so an XOR applied twice gives back every bit.

#include <cstdint>

namespace olza::gdi {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kWhite = 0x00FFFFFFu;

// A mix mode (R2_x, 1..16): code - 1 is the truth table over (pen << 1) | destination.
inline uint32_t rop2(int code, uint32_t pen, uint32_t dst) {
    switch (code) {
    case 13: // R2_COPYPEN
        return pen & kRgbMask;
    case 7: // R2_XORPEN
        return (pen ^ dst) & kRgbMask;
    case 6: // R2_NOT
        return ~dst & kRgbMask;
    case 11: // R2_NOP
        return dst & kRgbMask;
    default: {
        unsigned table = static_cast<unsigned>(code - 1) & 0xFu;
        uint32_t r = 0;
        if (table & 1u)
            r |= ~pen & ~dst;
        if (table & 2u)
            r |= ~pen & dst;
        if (table & 4u)
            r |= pen & ~dst;
        if (table & 8u)
            r |= pen & dst;
        return r & kRgbMask;
    }
    }
}

// The sum of the truth table's terms, bit by bit; T is a pixel or a vector of pixels.
template <typename T>
T rop3_terms(uint8_t table, T pat, T src, T dst) {
    T r = pat & ~pat;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        T term = (i & 4u) ? pat : ~pat;
        term &= (i & 2u) ? src : ~src;
        term &= (i & 1u) ? dst : ~dst;
        r |= term;
    }
    return r;
}

// A ternary raster operation: bits 16-23 of the code are the truth table over
// (pattern << 2) | (source << 1) | destination.
inline uint32_t rop3(uint8_t table, uint32_t pat, uint32_t src, uint32_t dst) {
    switch (table) {
    case 0xCC:
        return src & kRgbMask;
    case 0x88:
        return src & dst & kRgbMask;
    case 0x66:
        return (src ^ dst) & kRgbMask;
    case 0xEE:
        return (src | dst) & kRgbMask;
    case 0x55:
        return ~dst & kRgbMask;
    case 0xF0:
        return pat & kRgbMask;
    case 0x5A:
        return (pat ^ dst) & kRgbMask;
    case 0x00:
        return 0;
    case 0xFF:
        return kWhite;
    default:
        return rop3_terms(table, pat, src, dst) & kRgbMask;
    }
}

inline uint8_t rop3_table(uint32_t rop) {
    return static_cast<uint8_t>((rop >> 16) & 0xFFu);
}
inline bool rop3_uses_source(uint8_t t) {
    return ((t >> 2) ^ t) & 0x33u;
}
inline bool rop3_uses_pattern(uint8_t t) {
    return ((t >> 4) ^ t) & 0x0Fu;
}

// The colour a monochrome bitmap stores for a pen, brush or text colour: the nearer of black
// and white.
inline uint32_t mono_of(uint32_t rgb) {
    unsigned sum = ((rgb >> 16) & 0xFFu) + ((rgb >> 8) & 0xFFu) + (rgb & 0xFFu);
    return sum >= 384 ? kWhite : 0u;
}

} // namespace olza::gdi
