#pragma once
// The current-condition codes of the memo menu: the command of each menu item, its two-letter
// code and name, the picture the memo screen shows and the inputs it enables.

#include <cstdint>
#include <string_view>

namespace olza::xsecobs {

enum MemoInput : uint8_t {
    kMemoHeight = 1,   // H
    kMemoWidth = 2,    // W
    kMemoLength = 4,   // L
    kMemoStartEnd = 8, // 始め / 終り
    kMemoSide = 16,    // 左 / 右
};

struct MemoCode {
    unsigned command;
    std::u16string_view code;
    std::u16string_view name;
    unsigned picture; // bitmap resource, 0 none
    uint8_t inputs;   // MemoInput bits
};

// The code of a menu command, nullptr for any other command.
const MemoCode* MemoCodeOfCommand(unsigned command);

} // namespace olza::xsecobs
