/*
 * Pairs hex digits into bytes, high digit first, and skips all other characters, so "02 00 4A" and
 * "02004a" give the same three bytes.
 */
#pragma once
// Bytes written by hand in hex ("02 00 4A").

#include <cstdint>
#include <string_view>
#include <vector>

namespace olza::testkit {

inline std::vector<uint8_t> hex(std::string_view text) {
    std::vector<uint8_t> out;
    int nibbles = 0;
    uint8_t value = 0;
    for (char c : text) {
        int v = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                         : -1;
        if (v < 0)
            continue;
        value = static_cast<uint8_t>(value * 16 + v);
        // A digit with no partner at the end adds no byte: "4A 0" gives just 4A.
        if (++nibbles == 2) {
            out.push_back(value);
            nibbles = 0;
            value = 0;
        }
    }
    return out;
}

} // namespace olza::testkit
