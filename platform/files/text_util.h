#pragma once
// Private to platform/files: host names (UTF-8) from and to device names (UTF-16), and the case
// folding the device uses to compare file and key names.

#include <optional>
#include <string>
#include <string_view>

namespace olza::files_detail {

// nullopt for a lone surrogate: no host name can hold one, and U+FFFD in its place could name
// another file.
std::optional<std::string> utf16_to_utf8(std::u16string_view text);
// Ill-formed bytes become U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

// Simple folding of ASCII and full-width Latin letters.
constexpr char16_t fold_char(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + (u'a' - u'A'));
    if (c >= 0xFF21 && c <= 0xFF3A)
        return static_cast<char16_t>(c + 0x20);
    return c;
}
bool equal_nocase(std::u16string_view a, std::u16string_view b);
std::u16string folded(std::u16string_view text);

} // namespace olza::files_detail
