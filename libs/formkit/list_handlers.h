#pragma once
// List-view handling the observation and plane-table screens share: a double tap as OK, sorting
// by a column in point-number order with the direction turning on each sort, column-click
// handlers that hold the instrument and show the wait cursor meanwhile, and check-box rows
// toggled by a tap left of the row's icon or by a double tap.

#include "libs/formkit/formkit_export.h"

#include "libs/formkit/reports_held.h"
#include "platform/core/types.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/messages.h"

#include <functional>
#include <string>
#include <string_view>

namespace olza::formkit {

// Compares two rows of a list by their item data; the result is negated when descending.
class FORMKIT_API ListComparator {
public:
    virtual ~ListComparator() = default;
    virtual int Compare(LPARAM data1, LPARAM data2, bool descending) const = 0;
};

// The texts of one column in numbered-name order (2 before 10, 12-3 before 12-10).
class FORMKIT_API PointNumberComparator : public ListComparator {
public:
    PointNumberComparator(HWND list, int column) : m_list(list), m_column(column) {}
    int Compare(LPARAM data1, LPARAM data2, bool descending) const override;

private:
    HWND m_list;
    int m_column;
};

// What the list-view compare callback gets as its sort parameter.
struct ListSortParam {
    const ListComparator* comparator;
    bool descending;
};

// The list-view compare callback: sort points to a ListSortParam.
FORMKIT_API int ListSortCallback(LPARAM data1, LPARAM data2, LPARAM sort);

// Sorts the list by the column in point-number order, descending when the column's bit of
// *sortMask is set (columns from 32 on have none), and turns the bit when the sort ran.
FORMKIT_API void ListSortToggle(HWND list, int column, unsigned* sortMask);

// Adds a column with the title and the alignment (0 left, 1 right, 2 centre), as wide as the list
// measures the template text (a run of "O" or "9" as long as the widest cell).
FORMKIT_API void AddListColumn(HWND list, int column, int align, std::u16string_view sample,
                               const char16_t* title);

// The selected row, -1 without one.
FORMKIT_API int ListSelectedRow(HWND list);
// Selects a row, scrolls it into view and gives the list the focus (the row of a point picked in
// a figure beside the list); a row outside the list changes nothing.
FORMKIT_API void ListShowRow(HWND list, int row);
// The 0-based record a row of a search list stands for: the number in its first ("Seq") column
// less one, whatever order the rows are shown in; -1 for row -1.
FORMKIT_API int ListSeqOfRow(HWND list, int row);
// NM_DBLCLK: result 0; with a selected row the dialog's OK runs.
FORMKIT_API void ListDblClkOk(HWND dialog, const NMHDR* notify, LRESULT* result);
// LVN_COLUMNCLICK of a sortable list window: its own sort by the column, with the instrument's
// reports held, the wait cursor and the list's redraw off meanwhile; result 0.
FORMKIT_API void ListColumnClick(HWND list, const NMLISTVIEW* notify, LRESULT* result,
                                 const std::function<void(int column)>& sort);
// LVN_COLUMNCLICK of a dialog with several lists: ListSortToggle for the list the notification
// names, with the instrument's reports held and the wait cursor meanwhile; result 0.
FORMKIT_API void ListColumnClickWait(HWND dialog, const NMLISTVIEW* notify, LRESULT* result,
                                     unsigned* sortMask);
// NM_CLICK: a tap left of the hit row's icon turns its check (state image 1 unticked, 2 ticked).
FORMKIT_API void CheckListTap(const NMITEMACTIVATE* notify, LRESULT* result);
// NM_DBLCLK: turns the check of the row hit.
FORMKIT_API void CheckListDblTap(const NMITEMACTIVATE* notify, LRESULT* result);

} // namespace olza::formkit
