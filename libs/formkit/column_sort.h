#pragma once
// Sorting a report list by a column on a header tap: the column's texts in numbered-name order
// (or as plain text), one direction bit per column in the screen's sort word that turns after
// each sort, so a second tap on the same column reverses the order. Every list screen of the
// suite sorts through here.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

#include <string>

namespace olza::formkit {

// The text of one cell of a report list (at most 259 characters).
FORMKIT_API std::u16string ListItemText(HWND list, int item, int column);

// Compares two rows by their item data: the texts of one column, numbered-name order unless
// plain; -1, 0 or 1, negated when descending. Item data must be unique per row.
class FORMKIT_API ColumnTextCompare {
public:
    ColumnTextCompare(HWND list, int column, bool plain) : m_list(list), m_column(column), m_plain(plain) {}
    int Compare(LPARAM data1, LPARAM data2, bool descending) const;

private:
    HWND m_list;
    int m_column;
    bool m_plain;
};

// Sorts the rows by the column, descending when the column's bit of *sortMask is set (columns
// from 32 on have none and sort ascending), and turns the bit when the sort ran. Nothing else.
FORMKIT_API void SortColumnToggle(HWND list, int column, unsigned* sortMask, bool plain = false);

// The column tap of a list screen: SortColumnToggle with the instrument's reports held, the wait
// cursor shown and the list's redraw off meanwhile, then the list repainted.
FORMKIT_API void SortListByColumn(HWND list, int column, unsigned* sortMask, bool plain = false);

} // namespace olza::formkit
