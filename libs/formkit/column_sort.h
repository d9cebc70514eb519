#pragma once
// Sorting a report list by a column on a header tap: the column's texts in numbered-name order
// (or as plain text, or read as numbers), one direction bit per column in the screen's sort word that turns
// after each sort, so a second tap on the same column reverses the order. Every list screen of the suite
// sorts through here.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

#include <string>
#include <string_view>

namespace olza::formkit {

// The text of one cell of a report list (at most 259 characters).
FORMKIT_API std::u16string ListItemText(HWND list, int item, int column);

// How a column's texts are ordered: numbered names (2 before 10, A before A-1), plain code-unit
// order, or as numbers read with "%lf" (a text that is no number counts as 0.0).
enum class ColumnOrder { Named, Plain, Number };

// A cell text read as a number the way the number columns sort it: "%lf", else 0.0.
FORMKIT_API double ColumnNumber(std::u16string_view text);

// Compares two rows by their item data: the texts of one column in the column's order; -1, 0 or
// 1, negated when descending. Item data must be unique per row.
class FORMKIT_API ColumnTextCompare {
public:
    ColumnTextCompare(HWND list, int column, bool plain)
        : ColumnTextCompare(list, column, plain ? ColumnOrder::Plain : ColumnOrder::Named) {}
    ColumnTextCompare(HWND list, int column, ColumnOrder order)
        : m_list(list), m_column(column), m_order(order) {}
    int Compare(LPARAM data1, LPARAM data2, bool descending) const;

private:
    HWND m_list;
    int m_column;
    ColumnOrder m_order;
};

// Sorts the rows by the column, descending when the column's bit of *sortMask is set (columns
// from 32 on have none and sort ascending), and turns the bit when the sort ran. Nothing else.
FORMKIT_API void SortColumnToggle(HWND list, int column, unsigned* sortMask, ColumnOrder order);
inline void SortColumnToggle(HWND list, int column, unsigned* sortMask, bool plain = false) {
    SortColumnToggle(list, column, sortMask, plain ? ColumnOrder::Plain : ColumnOrder::Named);
}

// The column tap of a list screen: SortColumnToggle with the instrument's reports held, the wait
// cursor shown and the list's redraw off meanwhile, then the list repainted.
FORMKIT_API void SortListByColumn(HWND list, int column, unsigned* sortMask, ColumnOrder order);
inline void SortListByColumn(HWND list, int column, unsigned* sortMask, bool plain = false) {
    SortListByColumn(list, column, sortMask, plain ? ColumnOrder::Plain : ColumnOrder::Named);
}

} // namespace olza::formkit
