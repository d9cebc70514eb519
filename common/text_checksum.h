#pragma once
// The one-character checksum of the instrument's and the PC's text lines: the byte sum of the
// text, its low six bits moved into the printable range from a space.

#include <string_view>

namespace olza {

inline char TextChecksum(std::string_view text) {
    unsigned sum = 0;
    for (const char c : text)
        sum += static_cast<unsigned char>(c);
    return static_cast<char>((sum & 0x3F) + 0x20);
}

} // namespace olza
