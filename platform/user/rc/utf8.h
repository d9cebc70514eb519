#pragma once
// UTF-8 as scripts are written: decoding that refuses ill-formed input instead of replacing it, so
// that a script saved in another encoding fails with a clear message.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace olza::rc {

// The code point at text[pos], advancing pos; nullopt (pos unchanged) for an ill-formed sequence.
std::optional<char32_t> decode_utf8(std::string_view text, size_t& pos);
void append_utf16(std::u16string& out, char32_t c);
std::string encode_utf8(std::u16string_view text);

} // namespace olza::rc
