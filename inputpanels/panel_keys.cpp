/*
 * Turns pointer positions and key indexes into pages, cells and typed characters, using only the
 * panel description and the arguments, with no state kept between calls. A press becomes an index
 * in key_at, and key_output combines that index with the current page. It asks string_number first
 * and falls back on the key table, which is how backspace and minus still work on the string
 * pages.
 */
#include "inputpanels/panel_keys.h"

#include <algorithm>

namespace olza::panels {
namespace {

constexpr UINT kBackspace = 8;
constexpr UINT kEnter = 13;
constexpr char16_t kMinus = u'-';
// The numeric panel's Enter key on its keypad page.
constexpr int kEnterKey = 13;

// Both ends count, so the ranges 26 to 52 and 53 to 78 meet without overlapping.
bool between(int v, int low, int high) {
    return v >= low && v <= high;
}

} // namespace

std::optional<int> key_at(const PanelKind& kind, int x, int y) {
    if (on_strip(x) || x >= kPictureWidth || y < 0 || y >= kPictureHeight)
        return std::nullopt;
    int column = (x - kStripWidth) / kind.key_width;
    if (column >= kind.keys_per_row)
        return std::nullopt;
    // The picture is 78 pixels high, so y 75 to 77 would give row 3; the cap puts them in row 2.
    int row = std::min(y / kRowHeight, kRows - 1);
    return column + row * kind.keys_per_row;
}

bool on_drag_handle(const PanelKind& kind, int x, int y) {
    const RECT& h = kind.drag_handle;
    return between(x, h.left, h.right) && between(y, h.top, h.bottom);
}

int page_after_strip_press(const PanelKind& kind, int page, int y) {
    switch (kind.page_rule) {
    case PageRule::Numeric:
        if (between(y, 26, 52))
            return page == 0 ? 1 : 0;
        // From page 0 or 1 this opens page 2; from page 2 it goes back to 1, not to the keypad.
        if (between(y, 53, 78))
            return page == 2 ? 1 : 2;
        return page;
    case PageRule::Roman:
        if (between(y, 26, 52))
            return page ^ 1;
        if (between(y, 53, 78))
            return page ^ 2;
        return page;
    case PageRule::Kana:
        // Adding the page count first keeps the remainder from going negative: page 0 of 4 gives
        // 3.
        if (between(y, 24, 42))
            return (page + kind.pages - 1) % kind.pages;
        if (between(y, 61, 78))
            return (page + 1) % kind.pages;
        return page;
    }
    return page;
}

// Compared unsigned before the cast, so a huge stored value cannot turn into a negative page.
int page_or_first(const PanelKind& kind, DWORD stored) {
    return stored < static_cast<DWORD>(kind.pages) ? static_cast<int>(stored) : 0;
}

POINT key_cell(const PanelKind& kind, int index) {
    int column = index % kind.keys_per_row;
    int row = index / kind.keys_per_row;
    // Cells are drawn one pixel further apart than their size. Index 7 of the numeric panel is
    // column 2, row 1: x = 24 + 48 * 2 = 120, y = 26.
    return POINT{kStripWidth + (kind.key_width + 1) * column, (kRowHeight + 1) * row};
}

std::optional<int> string_cell(int index) {
    if (index < 0 || index >= 15 || index % 5 == 4)
        return std::nullopt;
    // Each earlier row has one key without a string, so index 7 becomes cell 6, which is string 7
    // on page 1 and 19 on page 2.
    return index - index / 5;
}

std::optional<int> string_number(const PanelKind& kind, int page, int index) {
    if (kind.page_rule != PageRule::Numeric || page == 0)
        return std::nullopt;
    std::optional<int> cell = string_cell(index);
    if (!cell)
        return std::nullopt;
    return *cell + (page == 1 ? 1 : 13);
}

KeyOutput key_output(const PanelKind& kind, int page, int index,
                     const std::function<std::u16string(int)>& registered) {
    if (std::optional<int> number = string_number(kind, page, index))
        return KeyOutput{0, registered(*number)};
    size_t keys_per_page = static_cast<size_t>(kind.keys_per_row * kRows);
    // The numeric table holds a single page, so the page is left out there. Elsewhere it selects a
    // block of 18: Roman page 1, index 0 reads position 18, 'p'.
    size_t at = kind.page_rule == PageRule::Numeric ? static_cast<size_t>(index)
                                                    : static_cast<size_t>(page) * keys_per_page + index;
    char16_t ch = kind.keys.at(at);
    if (ch == kind.backspace)
        return KeyOutput{kBackspace, std::u16string(1, static_cast<char16_t>(kBackspace))};
    // Enter is known by its index, before the table's 'R' could be typed. On the string pages
    // index 13 has already returned string 12.
    if (kind.page_rule == PageRule::Numeric && index == kEnterKey)
        return KeyOutput{kEnter, std::u16string(1, static_cast<char16_t>(kEnter))};
    if (ch == kMinus)
        return KeyOutput{0, std::u16string(1, kMinus)};
    return KeyOutput{0, std::u16string(1, ch)};
}

} // namespace olza::panels
