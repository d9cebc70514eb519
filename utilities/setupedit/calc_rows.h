#pragma once
// The ten rows of the calculation conditions: their keys, the lists their selectors show, and
// how a stored value maps to a list entry and back.

#include <array>
#include <span>

namespace olza::setupedit {

enum class CalcList {
    kNone,    // no selector
    kProcess, // "丸め処理", "浮動処理"
    kDigits4, // "０桁" .. "４桁"
    kDigits2, // "０桁" .. "２桁"
    kArea,    // "２桁" .. "９桁", stored as the shown number
    kTrueNum, // "浮動" (0), "６桁" (6)
    kMethod,  // the rounding methods
    kFixed,   // the fixed text "四捨五入"
};

struct CalcRow {
    const char16_t* label;
    const char16_t* firstKey;
    CalcList first;
    const char16_t* secondKey; // null: no second value
    CalcList second;
};

inline constexpr int kCalcRows = 10;
inline constexpr int kCalcVisible = 8;
inline constexpr int kCalcScrollMax = 4; // the first visible row: 0 to 4

extern const std::array<CalcRow, kCalcRows> kCalcTable;

std::span<const char16_t* const> CalcEntries(CalcList list);
// The entry shown for a stored value; -1 when the list has none for it.
int CalcShown(CalcList list, int stored);
// The value stored for a selected entry (-1: none selected).
int CalcStored(CalcList list, int shown);

} // namespace olza::setupedit
