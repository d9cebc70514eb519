#pragma once
// Sorting the program's list screens by a column on a header tap: the texts of that column
// compared with PointCompare (or as plain text), one direction per column that turns on every
// sort, so a second tap on the same column reverses the order.

#include "platform/mfc/list_ctrl.h"

namespace olza::planeobs {

class ListSortCompare {
public:
    ListSortCompare(const CListCtrl& list, int column, bool plain)
        : m_list(list), m_column(column), m_plain(plain) {}
    // The two items by their item data: -1, 0 or 1, negated when descending.
    int Compare(LPARAM data1, LPARAM data2, bool descending) const;

private:
    const CListCtrl& m_list;
    int m_column;
    bool m_plain;
};

// Sorts by column, ascending when its bit in *directions is clear, then turns the bit; instrument
// processing is held and the list not redrawn meanwhile. Item data must be unique per row.
void SortByColumn(CListCtrl& list, int column, unsigned* directions);

} // namespace olza::planeobs
