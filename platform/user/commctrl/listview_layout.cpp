// Where the list view's header, rows, columns and scroll bars are, and scrolling.

#include "platform/user/commctrl/listview_internal.h"

#include "platform/user/commctrl/imagelist.h"

#include <algorithm>
#include <cstdlib>

namespace olza::commctrl::lv {
namespace {

// Computes where everything in the list view is from the window's size, the fonts, the images and
// the columns, and turns points back into items. layout does the main work and the other geometry
// functions take its result, so a Layout must be fetched anew after a change in size, items or
// columns. The scroll position has two parts: top counts rows in report view and columns
// otherwise, while scroll_x is in pixels and stays 0 outside report view. scroll_to is the path
// for user scrolling, and clamp_scroll only pulls the position back into range.
constexpr int kHeaderPad = 6; // header height beyond the font's
// Pixels to either side of a column's right edge that still grab it: an edge at 100 reacts from 96
// to 104.
constexpr int kDividerReach = 4;
constexpr int kListChars = 16; // LVS_LIST column width in average characters

int width_of(const RECT& r) {
    return r.right - r.left;
}
int height_of(const RECT& r) {
    return r.bottom - r.top;
}

int content_width(const ListView& l) {
    int w = 0;
    for (const Column& c : l.columns)
        w += c.width;
    return w;
}

// A width that has been set wins. Otherwise there is room for both images and 16 average
// characters, which is 112 pixels of text when char_w is 7.
int list_column_width(const ListView& l) {
    if (l.list_width > 0)
        return l.list_width;
    return kMargin + image_size(l.state_images).cx + image_size(l.small_images).cx + kListChars * l.char_w +
           2 * kTextPad;
}

// The item's parts in a box whose column 0 ends at label_right.
ItemRects parts_in(const ListView& l, RECT bounds, int label_right, int indent) {
    ItemRects r;
    r.bounds = bounds;
    int top = bounds.top, bottom = bounds.bottom;
    // One indent step is the width of a small image, so indent 2 with 16-pixel images moves the
    // parts by 32, and without small images it has no effect.
    int x = bounds.left + kMargin + indent * image_size(l.small_images).cx;
    SIZE s = image_size(l.state_images);
    if (l.state_images) {
        // Centred in the row: a 16-pixel image in a 20-pixel row starts 2 pixels down.
        int y = top + (bottom - top - s.cy) / 2;
        r.state = RECT{x, y, x + s.cx, y + s.cy};
        x += s.cx;
    } else {
        // A missing image gets an empty box at the current x, so code that compares against its
        // edges needs no special case.
        r.state = RECT{x, top, x, bottom};
    }
    SIZE i = image_size(l.small_images);
    if (l.small_images) {
        int y = top + (bottom - top - i.cy) / 2;
        r.icon = RECT{x, y, x + i.cx, y + i.cy};
        x += i.cx;
    } else {
        r.icon = RECT{x, top, x, bottom};
    }
    // When the column is narrower than its images the label shrinks to nothing instead of turning
    // inside out.
    r.label = RECT{x, top, std::max(x, label_right), bottom};
    return r;
}

} // namespace

bool is_report(HWND hwnd) {
    return (style_of(hwnd) & LVS_TYPEMASK) == LVS_REPORT;
}

// No list, or a failed query, counts as 0 by 0, so callers can add or compare sizes without
// checking first.
SIZE image_size(HIMAGELIST list) {
    int cx = 0, cy = 0;
    if (!list || !ImageList_GetIconSize(list, &cx, &cy))
        return SIZE{0, 0};
    return SIZE{cx, cy};
}

void measure_font(ListView& l) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect f(dc, l.font ? l.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    // At least 1, which also covers a failed GetTextMetrics, where tm stays zero. Row heights and
    // column widths are built on these values.
    l.line_h = std::max<int>(1, tm.tmHeight);
    l.char_w = std::max<int>(1, tm.tmAveCharWidth);
}

void measure_rows(HWND hwnd, ListView& l) {
    if (!is_report(hwnd) || !(style_of(hwnd) & LVS_OWNERDRAWFIXED))
        return;
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // Cleared before asking, so that row_height below offers the parent the default height and not
    // its previous answer.
    l.measured = 0;
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    MEASUREITEMSTRUCT mis{ODT_LISTVIEW,
                          id,
                          0,
                          static_cast<UINT>(width_of(client_rect(hwnd))),
                          static_cast<UINT>(row_height(l, hwnd)),
                          0};
    SendMessage(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&mis));
    // The parent may write anything here: 0 becomes 1, and a huge value is cut to 32767. A parent
    // that leaves the field alone gets the default height.
    l.measured = static_cast<int>(std::clamp<UINT>(mis.itemHeight, 1, 0x7FFF));
}

// Never returns less than 1, because layout and hit_test divide by it. A measured height is used
// only while the list is an owner-drawn report.
int row_height(const ListView& l, HWND hwnd) {
    if (l.measured > 0 && is_report(hwnd) && (style_of(hwnd) & LVS_OWNERDRAWFIXED))
        return l.measured;
    // Text with 2 spare pixels, or the tallest image if that is more: a line of 16 gives 18, but
    // 32-pixel icons give 32.
    int h = l.line_h + 2;
    h = std::max<int>(h, image_size(l.small_images).cy);
    h = std::max<int>(h, image_size(l.state_images).cy);
    return std::max(1, h);
}

Layout layout(HWND hwnd, const ListView& l) {
    Layout lay;
    lay.report = is_report(hwnd);
    lay.client = client_rect(hwnd);
    lay.row_h = row_height(l, hwnd);
    int sb_w = GetSystemMetrics(SM_CXVSCROLL);
    int sb_h = GetSystemMetrics(SM_CYHSCROLL);
    int cw = width_of(lay.client), ch = height_of(lay.client);
    // Wide enough that the row count times the row height below does not overflow an int.
    long long n = count(l);
    if (lay.report) {
        int header_h = (style_of(hwnd) & LVS_NOCOLUMNHEADER) ? 0 : l.line_h + kHeaderPad;
        lay.content_w = content_width(l);
        // Each bar takes room from the other direction, so decide twice.
        for (int pass = 0; pass < 2; ++pass) {
            // Say ch = 200, a header of 20, ten rows of 18 and sb_h = 17. The rows just fit in
            // 180, but if the columns are too wide the second pass has only 163 left and turns the
            // vertical bar on as well.
            int avail_h = ch - header_h - (lay.hbar ? sb_h : 0);
            lay.vbar = n * lay.row_h > avail_h;
            lay.hbar = lay.content_w > cw - (lay.vbar ? sb_w : 0);
        }
        lay.rows = RECT{0, header_h, std::max(0, cw - (lay.vbar ? sb_w : 0)),
                        std::max(header_h, ch - (lay.hbar ? sb_h : 0))};
        if (header_h > 0)
            lay.header = RECT{0, 0, lay.rows.right, header_h};
        // Only whole rows count; a row cut off at the bottom is not part of the page.
        lay.per_page = height_of(lay.rows) / lay.row_h;
        // 100 rows with 8 to a page give 92, so the last page is full. If not even one row fits,
        // the last row can still be scrolled to the top.
        lay.max_top = static_cast<int>(std::max<long long>(0, n - std::max(1, lay.per_page)));
        lay.max_scroll_x = std::max(0, lay.content_w - width_of(lay.rows));
    } else {
        lay.col_w = std::max(1, list_column_width(l));
        for (int pass = 0; pass < 2; ++pass) {
            int avail_h = ch - (lay.hbar ? sb_h : 0);
            // At least one row per column, since item positions are worked out by dividing by
            // this.
            lay.per_col = std::max(1, avail_h / lay.row_h);
            // Rounded up: 25 items at 10 per column need 3 columns.
            lay.columns = static_cast<int>((n + lay.per_col - 1) / lay.per_col);
            // The bar takes height, which can lower per_col and add columns, so this too is
            // decided twice.
            lay.hbar = static_cast<long long>(lay.columns) * lay.col_w > cw;
        }
        lay.rows = RECT{0, 0, cw, std::max(0, ch - (lay.hbar ? sb_h : 0))};
        lay.per_page = width_of(lay.rows) / lay.col_w;
        lay.max_top = std::max(0, lay.columns - std::max(1, lay.per_page));
    }
    // The bars get what the rows leave of the client area, so a bar that is not shown has an empty
    // rectangle.
    lay.vbar_rect = RECT{lay.rows.right, 0, lay.client.right, lay.rows.bottom};
    lay.hbar_rect = RECT{0, lay.rows.bottom, lay.rows.right, lay.client.bottom};
    return lay;
}

// The index may lie outside the visible part; the boxes then simply fall outside lay.rows.
ItemRects item_rects(const Layout& lay, const ListView& l, int index) {
    int indent = valid(l, index) ? l.items[static_cast<size_t>(index)].indent : 0;
    if (lay.report) {
        int x0 = lay.rows.left - l.scroll_x;
        int y = lay.rows.top + (index - l.top) * lay.row_h;
        RECT bounds{x0, y, x0 + lay.content_w, y + lay.row_h};
        int col0 = l.columns.empty() ? 0 : l.columns.front().width;
        return parts_in(l, bounds, x0 + col0, indent);
    }
    // Items run down each column first: with 10 per column, item 23 is in column 2, row 3. The
    // subtraction of top below is in columns.
    int col = index / lay.per_col, row = index % lay.per_col;
    int x0 = lay.rows.left + (col - l.top) * lay.col_w;
    int y = lay.rows.top + row * lay.row_h;
    RECT bounds{x0, y, x0 + lay.col_w, y + lay.row_h};
    return parts_in(l, bounds, bounds.right, indent);
}

// A column past the last gives an empty box at the right end of the header.
RECT header_rect(const Layout& lay, const ListView& l, int column) {
    int x = lay.rows.left - l.scroll_x;
    for (int c = 0; c < column && c < static_cast<int>(l.columns.size()); ++c)
        x += l.columns[static_cast<size_t>(c)].width;
    int w = column < static_cast<int>(l.columns.size()) ? l.columns[static_cast<size_t>(column)].width : 0;
    return RECT{x, lay.header.top, x + w, lay.header.bottom};
}

// Valid for report view only, since it takes top as a row number.
RECT cell_rect(const Layout& lay, const ListView& l, int index, int column) {
    RECT h = header_rect(lay, l, column);
    int y = lay.rows.top + (index - l.top) * lay.row_h;
    return RECT{h.left, y, h.right, y + lay.row_h};
}

int header_column_at(const Layout& lay, const ListView& l, int x) {
    for (int c = 0; c < static_cast<int>(l.columns.size()); ++c) {
        RECT r = header_rect(lay, l, c);
        // The right edge belongs to the next column, so neighbours never overlap and a column of
        // width 0 is never hit.
        if (x >= r.left && x < r.right)
            return c;
    }
    return -1;
}

int divider_at(const Layout& lay, const ListView& l, int x) {
    // The last of several dividers at one place wins, so a column shrunk to nothing can be
    // pulled open again.
    int found = -1;
    // With widths 100 and 0 both dividers are at 100, and x = 98 gives column 1.
    for (int c = 0; c < static_cast<int>(l.columns.size()); ++c)
        if (std::abs(x - static_cast<int>(header_rect(lay, l, c).right)) <= kDividerReach)
            found = c;
    return found;
}

int hit_test(const Layout& lay, const ListView& l, LVHITTESTINFO* info) {
    POINT p = info->pt;
    info->flags = 0;
    // Set before any return, so each miss leaves -1 here as well as in the result.
    info->iItem = -1;
    info->iSubItem = 0;
    // These flags can combine, for instance above and to the left.
    if (p.x < lay.client.left)
        info->flags |= LVHT_TOLEFT;
    if (p.x >= lay.client.right)
        info->flags |= LVHT_TORIGHT;
    if (p.y < lay.client.top)
        info->flags |= LVHT_ABOVE;
    if (p.y >= lay.client.bottom)
        info->flags |= LVHT_BELOW;
    if (info->flags)
        return -1;
    info->flags = LVHT_NOWHERE;
    // The header and the scroll bars are inside the client area but hold no items.
    if (!contains(lay.rows, p))
        return -1;
    int index = -1;
    if (lay.report) {
        index = l.top + (p.y - lay.rows.top) / lay.row_h;
    } else {
        int row = (p.y - lay.rows.top) / lay.row_h;
        // The strip below the last whole row has to be rejected. With 10 rows of 18 in 190 pixels,
        // y = 185 gives row 10, which the formula below would take for the first item of the next
        // column.
        if (row >= lay.per_col)
            return -1;
        index = (l.top + (p.x - lay.rows.left) / lay.col_w) * lay.per_col + row;
    }
    if (!valid(l, index))
        return -1;
    ItemRects r = item_rects(lay, l, index);
    if (lay.report) {
        int column = header_column_at(lay, l, p.x);
        if (column < 0)
            return -1;
        if (column > 0) {
            // Without full-row selection only column 0 belongs to the item, and a point over a
            // subitem is a miss.
            if (!(l.ex_style & LVS_EX_FULLROWSELECT))
                return -1;
            info->flags = LVHT_ONITEMLABEL;
            info->iItem = index;
            info->iSubItem = column;
            return index;
        }
    } else if (p.x >= r.bounds.right) {
        return -1;
    }
    // The margin and the indent count as part of the first image, so a click just left of it still
    // reaches the item.
    if (p.x < r.icon.left)
        info->flags = l.state_images ? LVHT_ONITEMSTATEICON : LVHT_ONITEMICON;
    else if (p.x < r.icon.right)
        info->flags = LVHT_ONITEMICON;
    else
        info->flags = LVHT_ONITEMLABEL;
    info->iItem = index;
    return index;
}

// Neither redraws nor ends an edit; the caller has to redraw.
void clamp_scroll(HWND hwnd, ListView& l) {
    Layout lay = layout(hwnd, l);
    l.top = std::clamp(l.top, 0, lay.max_top);
    l.scroll_x = lay.report ? std::clamp(l.scroll_x, 0, lay.max_scroll_x) : 0;
}

void scroll_to(HWND hwnd, ListView& l, int top, int scroll_x) {
    Layout lay = layout(hwnd, l);
    top = std::clamp(top, 0, lay.max_top);
    scroll_x = lay.report ? std::clamp(scroll_x, 0, lay.max_scroll_x) : 0;
    // Measured after clamping, so scrolling on at either end neither redraws nor closes the edit
    // box.
    if (top == l.top && scroll_x == l.scroll_x)
        return;
    // The edit box stays over its label only while nothing moves.
    if (l.edit)
        end_edit(hwnd, l, true);
    l.top = top;
    l.scroll_x = scroll_x;
    redraw(hwnd);
}

bool ensure_visible(HWND hwnd, ListView& l, int index, bool partial_ok) {
    if (!valid(l, index))
        return false;
    Layout lay = layout(hwnd, l);
    int page = std::max(1, lay.per_page);
    // Report view scrolls by rows, the other views by whole columns of items.
    int unit = lay.report ? index : index / lay.per_col;
    int room = lay.report ? height_of(lay.rows) : width_of(lay.rows);
    int step = lay.report ? lay.row_h : lay.col_w;
    // True when a cut-off row or column shows after the last whole one. It counts as visible only
    // if the caller accepts that.
    bool partly = room % step != 0 && lay.per_page > 0;
    int top = l.top;
    // Moves no further than needed. With top = 0 and a page of 8, index 10 gives top = 3, which
    // shows 3 to 10; an item above the top becomes the first row.
    if (unit < top)
        top = unit;
    else if (unit >= top + page && !(partial_ok && partly && unit == top + page))
        top = unit - page + 1;
    scroll_to(hwnd, l, top, l.scroll_x);
    return true;
}

controls::ScrollState vbar_state(const Layout& lay, const ListView& l) {
    // The upper end is the last row, not the last position. For 100 rows and a page of 8, the
    // usual Win32 rule gives 99 - 8 + 1 = 92, the same as max_top.
    return controls::ScrollState{0, std::max(0, count(l) - 1), std::max(1, lay.per_page), l.top};
}

controls::ScrollState hbar_state(const Layout& lay, const ListView& l) {
    if (lay.report)
        return controls::ScrollState{0, std::max(0, lay.content_w - 1), std::max(1, width_of(lay.rows)),
                                     l.scroll_x};
    // Counted in columns here, so the position is top and not scroll_x.
    return controls::ScrollState{0, std::max(0, lay.columns - 1), std::max(1, lay.per_page), l.top};
}

void scroll_by_code(HWND hwnd, ListView& l, bool vertical, int code, int pos) {
    Layout lay = layout(hwnd, l);
    bool by_pixels = lay.report && !vertical;
    // Outside report view the items fill columns and there is nothing to scroll vertically.
    if (!lay.report && vertical)
        return;
    int now = by_pixels ? l.scroll_x : l.top;
    int line = by_pixels ? std::max(8, l.char_w) : 1;
    int page = by_pixels ? std::max(1, width_of(lay.rows)) : std::max(1, lay.per_page);
    int limit = by_pixels ? lay.max_scroll_x : lay.max_top;
    int to = now;
    // The target may go out of range here, such as -1 for a line up from 0; scroll_to clamps it.
    switch (code) {
    case SB_LINEUP:
        to = now - line;
        break;
    case SB_LINEDOWN:
        to = now + line;
        break;
    case SB_PAGEUP:
        to = now - page;
        break;
    case SB_PAGEDOWN:
        to = now + page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The only codes that use pos; the others work from the current position or the limits.
        to = pos;
        break;
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        to = limit;
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, move nothing.
        return;
    }
    // The direction not being scrolled is passed on unchanged.
    if (by_pixels)
        scroll_to(hwnd, l, l.top, to);
    else
        scroll_to(hwnd, l, to, l.scroll_x);
}

} // namespace olza::commctrl::lv
