#pragma once
// The report lists of the two programs' pick screens: a column added, a cell's text set.

#include "platform/user/commctrl/listview.h"
#include "platform/user/window.h"

#include <string>

namespace olza::setobs {

inline void AddListColumn(HWND list, int index, const char16_t* head, int format, int width) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<LPWSTR>(head);
    ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

inline void SetListCell(HWND list, int row, int column, const std::u16string& text) {
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

} // namespace olza::setobs
