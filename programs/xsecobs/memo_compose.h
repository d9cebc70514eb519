#pragma once
// The memo of a current condition: prefix (the current memo and "&" when it is to be added to),
// code, side, H, L, W and start/end, at most 16 characters.

#include "programs/xsecobs/memo_codes.h"

#include <optional>
#include <string>

namespace olza::xsecobs {

inline constexpr size_t kMemoRoom = 16;

struct MemoInputs {
    // Values of the enabled edits; nullopt is an empty edit.
    std::optional<double> height, width, length;
    bool end = false;   // 終り rather than 始め
    bool right = false; // 右 rather than 左
    bool append = true; // 現在のメモに追加する
    std::u16string current;
};

// The composed memo; nullopt when an enabled value is empty (the shown memo then stays).
std::optional<std::u16string> ComposeMemo(const MemoCode& code, const MemoInputs& in);

// "%.3f" with at most two trailing zeros removed: 1.500 → "1.5", 2.000 → "2.0", 2.345 stays.
std::u16string MemoNumber(double v);

} // namespace olza::xsecobs
