#pragma once
// The text answers of the receiver: identity (type 7), modem text (type 133), and the bounded
// copies handed to callers' buffers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace olza::gnss {

using IdentityTexts = std::array<std::u16string, 13>;
IdentityTexts ReadIdentityAnswer(std::span<const uint8_t> frame);

// Longest modem answer the engine keeps; the rest of an endless answer is dropped.
inline constexpr size_t kMaxModemAnswer = 256;
// Appends the text of a type-133 answer to the modem answer; false for an answer whose length
// byte is below 4 (no text to take), which is refused.
bool AppendModemText(std::span<const uint8_t> frame, std::u16string& answer);

// Copies a text into a caller's buffer of capacity units, always terminated and cut to fit; 0,
// or -1 for no buffer.
int CopyBounded(const std::u16string& text, char16_t* out, size_t capacity);

} // namespace olza::gnss
