/*
 * Sorts a report list by the cell texts of one column. SortListByColumn turns redraw off around
 * SortColumnToggle, which reads the direction from the caller's bit mask and sends LVM_SORTITEMS.
 * The list then calls SortCallback with pairs of item data, and ColumnTextCompare turns each back
 * into a row, reads its text and compares. The mask stays with the caller, so the direction lasts
 * between calls.
 */
#include "libs/formkit/column_sort.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/numbered_name.h"

#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace olza::formkit {

namespace {

// The sort hands over item data, not row numbers, so the row is searched for at each comparison.
// The -1 in the message starts the search at the first row, and -1 comes back when no row matches.
int ItemOf(HWND list, LPARAM data) {
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = data;
    return static_cast<int>(
        SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

struct SortRun {
    const ColumnTextCompare* compare;
    bool descending;
};

int CALLBACK SortCallback(LPARAM a, LPARAM b, LPARAM run) {
    const SortRun* r = reinterpret_cast<const SortRun*>(run);
    return r->compare->Compare(a, b, r->descending);
}

} // namespace

std::u16string ListItemText(HWND list, int item, int column) {
    std::array<WCHAR, 260> text{};
    LVITEM lv{};
    lv.iSubItem = column;
    lv.pszText = text.data();
    lv.cchTextMax = static_cast<int>(text.size());
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
    return text.data();
}

double ColumnNumber(std::u16string_view text) {
    // Cell texts are digits, signs and points; anything wider cannot be part of a number.
    std::string narrow;
    // A wide character becomes '?', which ends the number: "12" followed by a kanji still reads as
    // 12.
    for (char16_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    double value = 0.0;
    if (std::sscanf(narrow.c_str(), "%lf", &value) != 1)
        return 0.0;
    return value;
}

int ColumnTextCompare::Compare(LPARAM data1, LPARAM data2, bool descending) const {
    const std::u16string a = ListItemText(m_list, ItemOf(m_list, data1), m_column);
    const std::u16string b = ListItemText(m_list, ItemOf(m_list, data2), m_column);
    int c = 0;
    switch (m_order) {
    case ColumnOrder::Named:
        c = CompareNumberedName(a, b);
        break;
    case ColumnOrder::Plain:
        c = std::u16string_view(a).compare(b);
        break;
    case ColumnOrder::Number: {
        const double x = ColumnNumber(a), y = ColumnNumber(b);
        c = x < y ? -1 : x > y ? 1 : 0;
        break;
    }
    }
    // A text comparison may return any magnitude; the clamp leaves -1, 0 or 1, which negates
    // without overflow.
    c = std::clamp(c, -1, 1);
    return descending ? -c : c;
}

void SortColumnToggle(HWND list, int column, unsigned* sortMask, ColumnOrder order) {
    // Column 3 uses the value 8; a column outside 0 to 31 gets 0, so the XOR below leaves the mask
    // alone.
    const unsigned bit = column >= 0 && column < 32 ? 1u << column : 0u;
    const ColumnTextCompare compare(list, column, order);
    SortRun run{&compare, (*sortMask & bit) != 0};
    if (SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&run),
                    reinterpret_cast<LPARAM>(&SortCallback)) != 0)
        *sortMask ^= bit;
}

void SortListByColumn(HWND list, int column, unsigned* sortMask, ColumnOrder order) {
    {
        ReportsHeld held;
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SortColumnToggle(list, column, sortMask, order);
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
    }
    InvalidateRect(list, nullptr, TRUE);
}

} // namespace olza::formkit
