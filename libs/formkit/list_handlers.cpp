/*
 * Shared handling for list views: sorting by column, adding columns, finding and showing rows, and
 * answering clicks and double taps. The click handlers set the notification's result to 0 and then
 * act on the list through window messages. Sorting from a column click runs while a ReportsHeld
 * object lives, and the tap handlers first turn the tapped point into a row.
 */
#include "libs/formkit/list_handlers.h"

#include "libs/formkit/column_sort.h"

#include "platform/core/constants.h"
#include "platform/user/focus.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>
#include <string>

namespace olza::formkit {

namespace {

void ToggleCheck(HWND list, int item) {
    const UINT state = static_cast<UINT>(
        SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK));
    // The state image index sits in bits 12 to 15: 0x2000 gives 2, a ticked row, which is set to
    // 1. Any other index, including 0 for no image, becomes 2.
    const UINT image = (state & LVIS_STATEIMAGEMASK) >> 12;
    LVITEM lv{};
    lv.stateMask = LVIS_STATEIMAGEMASK;
    lv.state = INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2);
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
}

// Gives -1 when the point lies on no row; callers must test for it before using the row.
int HitRow(const NMITEMACTIVATE* notify) {
    LVHITTESTINFO hit{};
    hit.pt = notify->ptAction;
    return static_cast<int>(
        SendMessage(notify->hdr.hwndFrom, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

} // namespace

int PointNumberComparator::Compare(LPARAM data1, LPARAM data2, bool descending) const {
    return ColumnTextCompare(m_list, m_column, false).Compare(data1, data2, descending);
}

int ListSortCallback(LPARAM data1, LPARAM data2, LPARAM sort) {
    const ListSortParam* p = reinterpret_cast<const ListSortParam*>(sort);
    // The parameter is a bare pointer, so the ListSortParam and its comparator must outlive the
    // sort call.
    return p->comparator->Compare(data1, data2, p->descending);
}

void ListSortToggle(HWND list, int column, unsigned* sortMask) {
    SortColumnToggle(list, column, sortMask, false);
}

void AddListColumn(HWND list, int column, int align, std::u16string_view sample, const char16_t* title) {
    // Copied because a string_view need not end in a null character, which LVM_GETSTRINGWIDTH
    // relies on.
    const std::u16string text(sample);
    LVCOLUMN lv{};
    lv.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // Any alignment other than 1 or 2 falls back to left.
    lv.fmt = align == 1 ? LVCFMT_RIGHT : align == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
    lv.pszText = const_cast<LPWSTR>(title);
    lv.cx =
        static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text.c_str())));
    lv.iSubItem = column;
    SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lv));
}

int ListSelectedRow(HWND list) {
    return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListShowRow(HWND list, int row) {
    if (row < 0 || row >= static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)))
        return;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    SetFocus(list);
}

// Gathers the digits of the first column and skips other characters: "12" gives 11. A text without
// digits gives 0 - 1 = -1, the same answer as for no row.
int ListSeqOfRow(HWND list, int row) {
    if (row < 0)
        return -1;
    int n = 0;
    for (char16_t c : ListItemText(list, row, 0))
        if (c >= u'0' && c <= u'9')
            n = n * 10 + (c - u'0');
    return n - 1;
}

void ListDblClkOk(HWND dialog, const NMHDR* notify, LRESULT* result) {
    *result = 0;
    // A double tap that leaves no row selected does nothing, so OK does not run without a choice.
    if (SendMessage(notify->hwndFrom, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) >= 0)
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

void ListColumnClick(HWND list, const NMLISTVIEW* notify, LRESULT* result,
                     const std::function<void(int)>& sort) {
    {
        // The block ends the hold before the list is invalidated, so it covers just the sort and
        // the two redraw switches.
        ReportsHeld held;
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        sort(notify->iSubItem);
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
    }
    // Changes made while redraw was off were not painted, so the whole list is marked for painting
    // once redraw is on again.
    InvalidateRect(list, nullptr, TRUE);
    *result = 0;
}

void ListColumnClickWait(HWND dialog, const NMLISTVIEW* notify, LRESULT* result, unsigned* sortMask) {
    ReportsHeld held;
    // The list is found by the control id in the notification, which lets one handler and one mask
    // type serve several lists of a dialog.
    ListSortToggle(GetDlgItem(dialog, static_cast<int>(notify->hdr.idFrom)), notify->iSubItem, sortMask);
    *result = 0;
}

void CheckListTap(const NMITEMACTIVATE* notify, LRESULT* result) {
    *result = 0;
    const int row = HitRow(notify);
    if (row < 0)
        return;
    RECT icon{};
    // LVM_GETITEMRECT reads the wanted part of the row from left and then overwrites it with the
    // rectangle, so this must be set before the call.
    icon.left = LVIR_ICON;
    // With an icon starting at x = 20 a tap at 8 turns the check, while one at 20 or beyond leaves
    // it. If the rectangle cannot be had, nothing is turned.
    if (SendMessage(notify->hdr.hwndFrom, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&icon)) &&
        notify->ptAction.x < icon.left)
        ToggleCheck(notify->hdr.hwndFrom, row);
}

void CheckListDblTap(const NMITEMACTIVATE* notify, LRESULT* result) {
    *result = 0;
    const int row = HitRow(notify);
    // Unlike the single tap, the position within the row does not matter here; only a miss, row
    // -1, is ignored.
    if (row >= 0)
        ToggleCheck(notify->hdr.hwndFrom, row);
}

} // namespace olza::formkit
