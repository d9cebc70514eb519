#pragma once
// Private to platform/gdi. UTF-16 to UTF-8 for Pango, remembering where each UTF-16 unit's
// character starts in the UTF-8 text. Lone surrogates become U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace olza::gdi {

struct Utf8Text {
    std::string text;
    // byte_of_unit[i]: byte offset of the character that UTF-16 unit i belongs to;
    // byte_of_unit[n] is the text's length.
    std::vector<int> byte_of_unit;
};

Utf8Text utf8_of(std::u16string_view text);

} // namespace olza::gdi
