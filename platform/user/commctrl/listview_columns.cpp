// The list view's columns and the widths measured in its font.

#include "platform/user/commctrl/listview_internal.h"

#include <algorithm>

namespace olza::commctrl::lv {
namespace {

// Keeps the columns and the items' texts in step by position, and measures texts to size the
// columns. Column data from a caller passes through set_fields, which takes just the fields named
// in the mask and raises a negative width to 0. Inserting, changing or deleting a column ends with
// clamp_scroll and redraw, because the content width may have changed. Measuring a cell can ask
// the parent for a callback text, and the parent may change the list while answering, so column
// indexes are tested again afterwards.
void set_fields(Column& c, const LVCOLUMNW& in) {
    if (in.mask & LVCF_FMT)
        c.fmt = in.fmt;
    if (in.mask & LVCF_WIDTH)
        c.width = std::max(0, in.cx);
    if ((in.mask & LVCF_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACK)
        c.text = in.pszText;
    if (in.mask & LVCF_SUBITEM)
        c.subitem = in.iSubItem;
}

// The width a text needs in a cell: the text and its inset on both sides.
int cell_width(const ListView& l, const std::u16string& text) {
    // With an inset of 3, a text 40 pixels wide needs 46, and an empty one still needs 6.
    return string_width(l, text.c_str(), text.size()) + 2 * kTextPad;
}

} // namespace

int string_width(const ListView& l, const char16_t* text, size_t n) {
    if (!text || n == 0)
        return 0;
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect f(dc, l.font ? l.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    SIZE size{};
    GetTextExtentPoint32(dc, text, static_cast<int>(n), &size);
    return size.cx;
}

LRESULT insert_column(HWND hwnd, ListView& l, int index, const LVCOLUMNW* in) {
    if (!in || index < 0)
        return -1;
    // An index past the end appends: with 3 columns, 9 becomes 3, and 3 is what the caller gets
    // back.
    index = std::min(index, static_cast<int>(l.columns.size()));
    Column c;
    // Set before set_fields so that LVCF_SUBITEM can replace this default.
    c.subitem = index;
    set_fields(c, *in);
    // The size test below counts the new column, so adding the very first one shifts nothing and
    // texts the items already hold stay in column 0. Items with too few texts are skipped, as a
    // missing text reads as empty.
    l.columns.insert(l.columns.begin() + index, std::move(c));
    // Subitem texts belong to their column's place: those at and after it move right.
    if (l.columns.size() > 1)
        for (Item& item : l.items)
            if (item.texts.size() > static_cast<size_t>(index))
                item.texts.insert(item.texts.begin() + index, Text{});
    clamp_scroll(hwnd, l);
    redraw(hwnd);
    return index;
}

LRESULT set_column(HWND hwnd, ListView& l, int index, const LVCOLUMNW* in) {
    if (!in || index < 0 || index >= static_cast<int>(l.columns.size()))
        return FALSE;
    set_fields(l.columns[static_cast<size_t>(index)], *in);
    clamp_scroll(hwnd, l);
    redraw(hwnd);
    return TRUE;
}

LRESULT get_column(const ListView& l, int index, LVCOLUMNW* out) {
    if (!out || index < 0 || index >= static_cast<int>(l.columns.size()))
        return FALSE;
    const Column& c = l.columns[static_cast<size_t>(index)];
    if (out->mask & LVCF_FMT)
        out->fmt = c.fmt;
    if (out->mask & LVCF_WIDTH)
        out->cx = c.width;
    if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
        // cchTextMax includes the terminator: a buffer of 10 takes at most 9 characters and the
        // zero.
        size_t n = std::min(c.text.size(), static_cast<size_t>(out->cchTextMax - 1));
        std::copy_n(c.text.begin(), n, out->pszText);
        out->pszText[n] = 0;
    }
    if (out->mask & LVCF_SUBITEM)
        out->iSubItem = c.subitem;
    return TRUE;
}

LRESULT delete_column(HWND hwnd, ListView& l, int index) {
    if (index < 0 || index >= static_cast<int>(l.columns.size()))
        return FALSE;
    l.columns.erase(l.columns.begin() + index);
    // Texts must leave with their column, or the later ones would show one column too far right.
    // Deleting column 0 makes the next column's texts the labels.
    for (Item& item : l.items)
        if (item.texts.size() > static_cast<size_t>(index))
            item.texts.erase(item.texts.begin() + index);
    clamp_scroll(hwnd, l);
    redraw(hwnd);
    return TRUE;
}

void fit_values(HWND hwnd, ListView& l, int first, int last) {
    bool grew = false;
    // Column 0 is left out, as are hidden and left-aligned columns. Widths here only grow.
    for (size_t c = 1; c < l.columns.size(); ++c) {
        if (l.columns[c].width <= 0 || (l.columns[c].fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_LEFT)
            continue;
        for (int i = first; i < last && i < count(l); ++i) {
            // A callback text goes to the parent, which may change the list meanwhile.
            const int need = cell_width(l, item_text(hwnd, l, i, static_cast<int>(c)));
            // Tested before l.columns[c] is touched again, since the parent may have deleted
            // columns while giving the text.
            if (c >= l.columns.size())
                return;
            if (need > l.columns[c].width) {
                l.columns[c].width = need;
                grew = true;
            }
        }
    }
    if (grew)
        clamp_scroll(hwnd, l);
}

LRESULT column_width(HWND hwnd, const ListView& l, int index) {
    // Outside report view there is one width for all columns, so the index is not looked at.
    if (!is_report(hwnd))
        return layout(hwnd, l).col_w;
    if (index < 0 || index >= static_cast<int>(l.columns.size()))
        return 0;
    return l.columns[static_cast<size_t>(index)].width;
}

LRESULT set_column_width(HWND hwnd, ListView& l, int index, int cx) {
    if (!is_report(hwnd)) {
        // The list view's one column width; the automatic widths fall back to the font's.
        if (index != 0 && index != -1)
            return FALSE;
        l.list_width = std::max(0, cx);
        clamp_scroll(hwnd, l);
        redraw(hwnd);
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(l.columns.size()))
        return FALSE;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int width = 0;
        // The count is read again on each pass because item_text may let the parent remove items;
        // the column index is tested after the loop for the same reason.
        for (int i = 0; i < count(l); ++i)
            width = std::max(width, cell_width(l, item_text(hwnd, l, i, index)));
        if (index >= static_cast<int>(l.columns.size()))
            return FALSE;
        if (index == 0) {
            Layout lay = layout(hwnd, l);
            ItemRects parts = item_rects(lay, l, 0);
            // Column 0 also holds what stands before the label. If the label starts 20 pixels into
            // the row, a text cell of 46 makes the column 66.
            width += parts.label.left - parts.bounds.left;
        }
        if (cx == LVSCW_AUTOSIZE_USEHEADER) {
            width = std::max(width, cell_width(l, l.columns[static_cast<size_t>(index)].text));
            // The last column reaches the right edge.
            if (index + 1 == static_cast<int>(l.columns.size())) {
                Layout lay = layout(hwnd, l);
                // Adding scroll_x undoes the scrolling: a column drawn at 70 with the view
                // scrolled by 30 starts at 100, so with rows ending at 240 it gets at least 140.
                int left = header_rect(lay, l, index).left + l.scroll_x;
                width = std::max(width, static_cast<int>(lay.rows.right) - left);
            }
        }
        cx = width;
    }
    l.columns[static_cast<size_t>(index)].width = std::max(0, cx);
    clamp_scroll(hwnd, l);
    redraw(hwnd);
    return TRUE;
}

} // namespace olza::commctrl::lv
