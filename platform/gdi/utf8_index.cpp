/*
 * Walks UTF-16 text once, appending each character's UTF-8 and noting the byte where it began, so
 * positions in one encoding can be found in the other.
 */
#include "platform/gdi/utf8_index.h"

#include "platform/core/utf.h"

namespace olza::gdi {

Utf8Text utf8_of(std::u16string_view text) {
    Utf8Text r;
    r.text.reserve(text.size() * 3);
    r.byte_of_unit.resize(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        r.byte_of_unit[i] = static_cast<int>(r.text.size());
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            append_utf8(r.text, cp);
            // Both halves of a pair share one offset: with D83D DE00 (U+1F600) first, units 0 and
            // 1 map to byte 0 and the next unit to byte 4.
            r.byte_of_unit[i + 1] = r.byte_of_unit[i];
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            append_utf8(r.text, 0xFFFD);
        } else {
            append_utf8(r.text, c);
        }
    }
    r.byte_of_unit[text.size()] = static_cast<int>(r.text.size());
    return r;
}

} // namespace olza::gdi
