#pragma once
// UTF-8 <-> UTF-16. Ill-formed input never fails: each maximal ill-formed subsequence of UTF-8
// and each lone surrogate of UTF-16 becomes U+FFFD.

#include <string>
#include <string_view>

namespace olza {

std::string to_utf8(std::u16string_view text);
std::u16string from_utf8(std::string_view text);
// Appends the UTF-8 bytes of one code point.
void append_utf8(std::string& out, char32_t c);

} // namespace olza
