#include "platform/gdi/utf8_index.h"

namespace olza::gdi {
namespace {

void append(std::string& out, char32_t c) {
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

} // namespace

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
            append(r.text, cp);
            r.byte_of_unit[i + 1] = r.byte_of_unit[i];
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            append(r.text, 0xFFFD);
        } else {
            append(r.text, c);
        }
    }
    r.byte_of_unit[text.size()] = static_cast<int>(r.text.size());
    return r;
}

} // namespace olza::gdi
