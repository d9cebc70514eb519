#pragma once
// The byte and character layout of the encrypted channel's messages: word compression of a
// message text, the counter tail with its kind byte and CRC-8, and the printable 7-bit text
// that travels inside a frame. Pure functions; bad input raises hm::scbr_badformat_exception.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hm {

using Bytes = std::vector<uint8_t>;
using WordMap = std::map<std::string, int, std::less<>>;

inline constexpr int kWordCount = 67;
inline constexpr uint8_t kKindData = 0x01;
inline constexpr uint8_t kKindNegotiation = 0x11;

// The command word of a code below kWordCount (every word is 5 characters).
std::string_view DictionaryWord(int code);
// Word to code; a word listed twice keeps its later code.
WordMap BuildWordMap();

Bytes CodeMessageText(const WordMap& words, std::string_view text);
std::string DecodeMessageText(std::span<const uint8_t> bytes);

std::string Pack7Text(std::span<const uint8_t> bytes);
Bytes Unpack7Text(std::string_view text);

Bytes WriteLeb128(uint32_t counter);
uint32_t ReadLeb128(std::span<const uint8_t> bytes);

uint8_t Crc8Rohc(std::span<const uint8_t> bytes);

// body, then the kind byte, the counter's LEB128 bytes last first and the CRC, as text.
std::string BuildCounterTail(Bytes body, uint32_t counter, uint8_t kind);

struct CounterTail {
    Bytes cipher; // with the sender's public value at its end for negotiations
    uint32_t counter = 0;
    uint8_t kind = 0;
};
CounterTail ReadCounterTail(std::string_view text);

} // namespace hm
