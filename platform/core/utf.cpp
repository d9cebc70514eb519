// UTF-8 <-> UTF-16 with U+FFFD for ill-formed input (Unicode's "maximal subpart" practice).

#include "platform/core/utf.h"

#include <cstdint>

namespace olza {

namespace {

// Converts text between UTF-8 and UTF-16 without ever failing: whatever is ill-formed becomes
// U+FFFD and the conversion goes on. Each direction first gains a whole code point, then hands it
// to a helper that writes it in the other encoding. The helpers do no checking, so the loops must
// pass them only valid code points.
constexpr char32_t replacement = 0xFFFD;

void put_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // What is left has 20 bits, ten for each surrogate: U+1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

} // namespace

std::string to_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A high surrogate counts only with a low one right behind it. Otherwise it alone is
            // replaced, and the next unit is examined afresh.
            if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = replacement;
            }
        }
        append_utf8(out, c);
    }
    return out;
}

std::u16string from_utf8(std::string_view text) {
    std::u16string out;
    // Enough for the whole result, since no byte sequence yields more UTF-16 units than it has
    // bytes.
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    while (i < n) {
        uint8_t b = byte(i);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // Sequence length and the allowed range of the second byte, which rules out overlong
        // forms, encoded surrogates and values above U+10FFFF.
        int len = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;
            if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;
            if (b == 0xF4)
                hi = 0x8F;
        } else {
            // Reached by stray continuation bytes and by 0xC0, 0xC1 and 0xF5 upward, which cannot
            // begin a valid sequence.
            out += static_cast<char16_t>(replacement);
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k < static_cast<size_t>(len) && i + k < n; ++k) {
            uint8_t t = byte(i + k);
            // The narrowed range holds for the second byte only. ED A0 80, an encoded surrogate,
            // breaks off at A0, and its three bytes give one U+FFFD each.
            uint8_t tlo = k == 1 ? lo : 0x80;
            uint8_t thi = k == 1 ? hi : 0xBF;
            if (t < tlo || t > thi)
                break;
            c = (c << 6) | (t & 0x3F);
        }
        if (k == static_cast<size_t>(len)) {
            put_utf16(out, c);
        } else {
            // The valid prefix so far is one maximal subpart: one U+FFFD, then go on after it.
            out += static_cast<char16_t>(replacement);
        }
        // k is at least 1, so the loop moves on. For E2 82 41 it is 2: one U+FFFD replaces the
        // first two bytes, and 41 is then read as 'A'.
        i += k;
    }
    return out;
}

// The value picks one to four bytes, with six bits in each byte after the first: U+20AC becomes E2
// 82 AC. A surrogate passed in would be encoded as it stands, which is why to_utf8 replaces lone
// ones beforehand.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace olza
