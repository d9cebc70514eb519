#pragma once
// Texts of the receiver information dialog: version, power, memory and the installed options.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace olza::gnss {

// "312" shows "3.12".
std::u16string VersionText(std::u16string_view version);
// "%d%%" of the receiver's battery text.
std::u16string PowerText(std::u16string_view battery);
// Free memory of total KB with percent used; "なし" without memory. 64-bit, percent held to
// 0..100.
std::u16string MemoryText(int32_t total_kb, int32_t percent_used);

using OptionRow = std::pair<std::u16string, std::u16string>;
// The rows of the option list from the data bytes of the options answer and of the extended
// options answer (its 32-bit words big-endian); bytes past either end read as 0.
std::vector<OptionRow> OptionRows(std::span<const uint8_t> options, std::span<const uint8_t> extended);

} // namespace olza::gnss
