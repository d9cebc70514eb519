#include "libs/formkit/column_sort.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/numbered_name.h"

#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <array>
#include <string>

namespace olza::formkit {

namespace {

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

int ColumnTextCompare::Compare(LPARAM data1, LPARAM data2, bool descending) const {
    const std::u16string a = ListItemText(m_list, ItemOf(m_list, data1), m_column);
    const std::u16string b = ListItemText(m_list, ItemOf(m_list, data2), m_column);
    const int c = std::clamp(m_plain ? std::u16string_view(a).compare(b) : CompareNumberedName(a, b), -1, 1);
    return descending ? -c : c;
}

void SortColumnToggle(HWND list, int column, unsigned* sortMask, bool plain) {
    const unsigned bit = column >= 0 && column < 32 ? 1u << column : 0u;
    const ColumnTextCompare compare(list, column, plain);
    SortRun run{&compare, (*sortMask & bit) != 0};
    if (SendMessage(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&run),
                    reinterpret_cast<LPARAM>(&SortCallback)) != 0)
        *sortMask ^= bit;
}

void SortListByColumn(HWND list, int column, unsigned* sortMask, bool plain) {
    {
        ReportsHeld held;
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SortColumnToggle(list, column, sortMask, plain);
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
    }
    InvalidateRect(list, nullptr, TRUE);
}

} // namespace olza::formkit
