#pragma once
// The panels' pointer geometry and key actions, without windows: which key a press hits, what
// the page buttons do, what a key types.

#include "inputpanels/panel_kind.h"

#include <functional>
#include <optional>
#include <string>

namespace olza::panels {

// The index of the key under a press (column + row * keys per row, the row capped at 2), or
// nothing when the press is not on the key grid: on the left strip, or right of or below the
// picture (the window may be larger than the picture when it takes its parent's size).
std::optional<int> key_at(const PanelKind& kind, int x, int y);

// The left strip (drag handle and page buttons) takes presses and releases with x up to 24.
inline bool on_strip(int x) {
    return x <= kStripWidth;
}
bool on_drag_handle(const PanelKind& kind, int x, int y);

// The page after a press on the strip at height y (the same page when y is on no button).
int page_after_strip_press(const PanelKind& kind, int page, int y);

// The stored page, or 0 for a value that names no page of the panel.
int page_or_first(const PanelKind& kind, DWORD stored);

// The top-left corner of a key's cell (key_width x 25 pixels) in the picture.
POINT key_cell(const PanelKind& kind, int index);

// Registered-string cells of the numeric panel's pages 1 and 2: 0..11 for the keys of columns
// 0..3, nothing for column 4 (hide, backspace, minus).
std::optional<int> string_cell(int index);
// The registered string number (1..24) a key types on a page, or nothing.
std::optional<int> string_number(const PanelKind& kind, int page, int index);

struct KeyOutput {
    UINT vk = 0;
    std::u16string chars; // one character each, sent with shift state 0
};
// What a key (not the hide key) sends on a page; `registered` reads string 1..24.
KeyOutput key_output(const PanelKind& kind, int page, int index,
                     const std::function<std::u16string(int)>& registered);

} // namespace olza::panels
