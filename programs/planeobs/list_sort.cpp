/*
 * Sorts a list control by the text of one column, with the direction of each column kept by the
 * caller. SortByColumn hands the list a SortRun, and Callback passes each pair of item data to
 * ListSortCompare, which looks up the rows and compares their texts.
 */
#include "programs/planeobs/list_sort.h"

#include "programs/planeobs/point_compare.h"

#include "libs/tslink/tslink.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/cursor.h"

#include <algorithm>

namespace olza::planeobs {

namespace {

struct SortRun {
    const ListSortCompare* compare;
    bool descending;
};

int Callback(LPARAM a, LPARAM b, LPARAM run) {
    const SortRun* r = reinterpret_cast<const SortRun*>(run);
    return r->compare->Compare(a, b, r->descending);
}

} // namespace

int ListSortCompare::Compare(LPARAM data1, LPARAM data2, bool descending) const {
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = data1;
    const int item1 = m_list.FindItem(&find);
    find.lParam = data2;
    const int item2 = m_list.FindItem(&find);
    const CString a = m_list.GetItemText(item1, m_column), b = m_list.GetItemText(item2, m_column);
    const std::u16string_view va(a.GetString()), vb(b.GetString());
    // The comparison result is cut to -1, 0 or 1, so a 7 becomes 1, or -1 when descending.
    const int c = std::clamp(m_plain ? va.compare(vb) : PointCompare(va, vb), -1, 1);
    return descending ? -c : c;
}

void SortByColumn(CListCtrl& list, int column, unsigned* directions) {
    const unsigned bit = 1u << column;
    const ListSortCompare compare(list, column, false);
    // The direction is taken before the bit turns: column 2 with *directions at 0 sorts ascending
    // and leaves 4, so the next tap sorts descending.
    SortRun run{&compare, (*directions & bit) != 0};
    *directions ^= bit;
    TSLINKProcessEnable(0);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    list.SetRedraw(FALSE);
    list.SortItems(Callback, reinterpret_cast<DWORD_PTR>(&run));
    list.SetRedraw(TRUE);
    list.Invalidate();
    SetCursor(previous);
    TSLINKProcessEnable(1);
}

} // namespace olza::planeobs
