/*
 * Converts between spaced hex text, byte vectors and LinkMessage, so that tests can write and
 * compare messages as readable bytes.
 */
#pragma once
// Hand-written byte strings for the golden tests: "5B 40 01" reads as {0x5B, 0x40, 0x01}.

#include "protocols/tswire/link_message.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tslink_test {

// Extraction skips blanks, so pieces with leading blanks can be joined freely. A token that does
// not start as hex makes stoul throw, and a value above FF keeps only its low 8 bits.
inline std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

inline std::vector<uint8_t> bytes_of(const LinkMessage& m) {
    return std::vector<uint8_t>(m.Bytes(), m.Bytes() + m.Length());
}

inline LinkMessage message_of(const std::vector<uint8_t>& b) {
    LinkMessage m;
    m.Assign(b.data(), static_cast<int>(b.size()));
    return m;
}

inline std::string hex_text(const std::vector<uint8_t>& b) {
    static const char k[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i)
            s += ' ';
        s += k[b[i] >> 4];
        s += k[b[i] & 0xF];
    }
    return s;
}

} // namespace tslink_test
