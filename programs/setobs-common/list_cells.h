#pragma once
// The report lists of the two programs' pick screens: a column added, a row added with its item
// data, a cell's text set, a row selected and scrolled into view.

#include "libs/formkit/column_width.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/window.h"

#include <string>

namespace olza::setobs {

inline void AddListColumn(HWND list, int index, const char16_t* head, int format, int width) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = format;
    column.cx = formkit::ColumnWidth(width); // a width drawn for the 96-DPI screen
    column.pszText = const_cast<LPWSTR>(head);
    ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

inline void SetListCell(HWND list, int row, int column, const std::u16string& text) {
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The row's index, or -1.
inline int AddListRow(HWND list, int row, const std::u16string& text, LPARAM data, UINT state = 0) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | (state != 0 ? LVIF_STATE : 0);
    item.iItem = row;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.lParam = data;
    item.state = state;
    item.stateMask = state != 0 ? LVIS_STATEIMAGEMASK : 0;
    return static_cast<int>(::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

inline void SelectListRow(HWND list, int row) {
    LVITEM state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    ::SendMessage(list, LVM_SETSELECTIONMARK, 0, row);
    ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

inline void FullRowSelect(HWND list) {
    ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

} // namespace olza::setobs
