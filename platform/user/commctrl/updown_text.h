#pragma once
// Private to the up-down control: the buddy's text of a position, and back.

#include <optional>
#include <string>

namespace olza::commctrl {

// Base 10: "-1,234" (no separators when `thousands` is false); base 16: "0x04D2".
std::u16string position_text(int pos, int base, bool thousands);
// Reads what position_text writes, and also plain digits, surrounding blanks, and in base 16
// an optional "0x"; nullopt for anything else or a number beyond 32 bits.
std::optional<int> parse_position(const std::u16string& text, int base);

} // namespace olza::commctrl
