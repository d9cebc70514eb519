#pragma once
// The functions menu's 24 buttons without a window: for each button its pictures (resource id,
// caption and size) and, from the menu's inputs, the picture shown, whether it takes a press and
// the action codes of a tap and of a long press (0: none). Cell k of a page (0-11) lies in
// column k / 3 and row 2 - k % 3 of the 4 x 3 grid, so the cells fill each column from the
// bottom up.

#include <array>
#include <cstdint>

struct FuncMenuInputs {
    int reflector = 0;         // 0 prism, 1 non-prism
    int laser = 0;             // 0 off, 1 on
    int guide = 0;             // 0 off, 1-3 on with blink setting 0-2
    int tracking = 0;          // 1 while prism tracking runs
    int commands_released = 1; // no TSLINKCommandEnable(0) outstanding
    int foresight_set = 0;     // a foresight angle is stored
    int link_kind = 0;
    int cap1 = 0, cap2 = 0; // capability words 1 and 2
    int aim_method = 0;     // TSLINKGetStatus(7)
};

struct FuncMenuPicture {
    int id = 0;
    const char16_t* caption = nullptr; // drawn into the picture; a space breaks the line
    int width = 0, height = 0;
};

inline constexpr int kFuncMenuButtons = 24;
inline constexpr int kFuncMenuPictures = 6;

// The pictures of button k in variant order (unused ones have id 0).
const std::array<FuncMenuPicture, kFuncMenuPictures>& FuncMenuPictures(int k);

struct FuncMenuCell {
    int variant = 0;
    bool enabled = true;
    int action = 0;
    int long_action = 0;
};

std::array<FuncMenuCell, kFuncMenuButtons> FuncMenuCells(const FuncMenuInputs& in);

// Cell rectangle of button k (0-23) in a client rectangle: {left, top, right, bottom}.
struct FuncMenuRect {
    int left, top, right, bottom;
    bool operator==(const FuncMenuRect&) const = default;
};
FuncMenuRect FuncMenuCellRect(int k, int l, int t, int r, int b);
