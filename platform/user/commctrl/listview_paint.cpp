// Painting the list view: the header, the rows that show (only those, so long lists paint as
// fast as short ones) and the scroll bars.

#include "platform/user/commctrl/listview_internal.h"

#include "platform/user/commctrl/imagelist.h"

#include <algorithm>

namespace olza::commctrl::lv {
namespace {

// Paints the list view from its state and a freshly computed layout: header first, then the rows
// clipped to their own area, then the scroll bars. Drawing an item can call out to the parent, for
// owner drawing or for callback texts, and the parent may change the list or destroy the window.
// The loops therefore test the window and the index again before each step. The clip and DC state
// set for one part is restored before the next part is drawn.
COLORREF colour_or(COLORREF c, int system) {
    return (c == CLR_DEFAULT || c == CLR_NONE) ? GetSysColor(system) : c;
}

// Column 0 is left-aligned whatever its format says, and so is an index past the columns. That
// also covers a column the parent removed while its text was being asked for.
UINT align_of(const ListView& l, int column) {
    if (column <= 0 || column >= static_cast<int>(l.columns.size()))
        return DT_LEFT;
    switch (l.columns[static_cast<size_t>(column)].fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// DT_NOPREFIX keeps an ampersand in the text as a plain character. A cell no wider than its two
// pads has no room for text and is skipped.
void draw_text(HDC dc, const std::u16string& text, RECT cell, UINT align) {
    if (text.empty() || cell.right - cell.left <= 2 * kTextPad)
        return;
    RECT t{cell.left + kTextPad, cell.top, cell.right - kTextPad, cell.bottom};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
}

// Without the focus, a selection shows only under LVS_SHOWSELALWAYS; the item's state itself is
// not touched.
bool selection_shown(HWND hwnd, const ListView& l, UINT state) {
    return (state & LVIS_SELECTED) && (l.has_focus || (style_of(hwnd) & LVS_SHOWSELALWAYS));
}

void owner_draw(HWND hwnd, HDC dc, const ListView& l, int index, const ItemRects& r) {
    const Item& item = l.items[static_cast<size_t>(index)];
    UINT state = 0;
    if (selection_shown(hwnd, l, item.state))
        state |= ODS_SELECTED;
    if (l.has_focus && index == l.focus)
        state |= ODS_FOCUS;
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    DRAWITEMSTRUCT dis{ODT_LISTVIEW, id,       static_cast<UINT>(index),          ODA_DRAWENTIRE, state, hwnd,
                       dc,           r.bounds, static_cast<ULONG_PTR>(item.param)};
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The parent may select its own font, colours or clip into the DC; restoring it keeps them out
    // of the rows drawn after this one.
    int saved = SaveDC(dc);
    SendMessage(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
}

void draw_item(HWND hwnd, HDC dc, ListView& l, const Layout& lay, int index, const RECT& clip) {
    ItemRects r = item_rects(lay, l, index);
    RECT row = r.bounds;
    // In report view the row counts as the full width of the row area, so a clip that touches only
    // a later column still draws it.
    if (lay.report) {
        row.left = lay.rows.left;
        row.right = lay.rows.right;
    }
    if (row.bottom <= clip.top || row.top >= clip.bottom || row.right <= clip.left || row.left >= clip.right)
        return;
    if (lay.report && (style_of(hwnd) & LVS_OWNERDRAWFIXED)) {
        owner_draw(hwnd, dc, l, index, r);
        return;
    }
    // Callback texts go to the parent, which may change the list: take what is needed first.
    const Item& item = l.items[static_cast<size_t>(index)];
    // These are copies because item may dangle once item_text has called the parent below.
    UINT state = item.state;
    int image = item.image;
    bool full = lay.report && (l.ex_style & LVS_EX_FULLROWSELECT);
    // With full-row select the mark runs from the label to the end of the row, which leaves the
    // icons outside it; otherwise it covers the label alone.
    RECT mark = full ? RECT{r.label.left, r.bounds.top, r.bounds.right, r.bounds.bottom} : r.label;
    COLORREF normal = colour_or(l.text_colour, COLOR_WINDOWTEXT);
    COLORREF marked = normal;
    // A selection without the focus is drawn in the button colours, so it can be told from the
    // active one.
    if (selection_shown(hwnd, l, state)) {
        fill(dc, mark, GetSysColor(l.has_focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        marked = GetSysColor(l.has_focus ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    } else if (l.text_bk != CLR_DEFAULT && l.text_bk != CLR_NONE) {
        fill(dc, mark, l.text_bk);
    }
    // The state image number sits in bits 12 to 15 and counts from one, with 0 for none: a state
    // of 0x2000 gives 2 and draws image 1 of the list.
    int state_image = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
    if (l.state_images && state_image > 0)
        ImageList_Draw(l.state_images, state_image - 1, dc, r.state.left, r.state.top, ILD_TRANSPARENT);
    if (l.small_images && image >= 0)
        ImageList_Draw(l.small_images, image, dc, r.icon.left, r.icon.top, ILD_TRANSPARENT);
    int columns = lay.report ? static_cast<int>(l.columns.size()) : 1;
    // item_text may run the parent's handler, so the window and the item are checked before each
    // column.
    for (int c = 0; c < columns && IsWindow(hwnd) && valid(l, index); ++c) {
        RECT cell = c == 0 ? r.label : cell_rect(lay, l, index, c);
        if (cell.right <= clip.left || cell.left >= clip.right || cell.right <= cell.left)
            continue;
        SetTextColor(dc, (c == 0 || full) ? marked : normal);
        draw_text(dc, item_text(hwnd, l, index, c), cell, align_of(l, c));
    }
    // Drawn last so that no fill or text covers it.
    if (l.has_focus && index == l.focus)
        DrawFocusRect(dc, &mark);
}

void draw_header(HDC dc, const ListView& l, const Layout& lay) {
    if (lay.header.bottom <= lay.header.top)
        return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, lay.header.left, lay.header.top, lay.header.right, lay.header.bottom);
    fill(dc, lay.header, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int c = 0; c < static_cast<int>(l.columns.size()); ++c) {
        RECT h = header_rect(lay, l, c);
        if (h.right <= h.left || h.right <= lay.header.left || h.left >= lay.header.right)
            continue;
        // The head looks pressed only while the pointer is still inside it; dragging off raises it
        // again.
        bool pressed = l.press == Press::header && l.press_column == c && l.press_inside;
        RECT edge = h;
        DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        if (pressed)
            h = RECT{h.left + 1, h.top + 1, h.right + 1, h.bottom + 1};
        const std::u16string& head = l.columns[static_cast<size_t>(c)].text;
        const UINT align = align_of(l, c);
        // A right-aligned head keeps clear of its raised edge where its column leaves room:
        // flush against the divider it reads as one word with the next column's head.
        if (align == DT_RIGHT && !head.empty()) {
            // The room left after both pads and the text. If the text already fills the column
            // this is negative, and the clamp then moves nothing.
            const int spare = static_cast<int>(h.right - h.left) - 2 * kTextPad -
                              string_width(l, head.c_str(), head.size());
            h.right -= std::clamp(spare, 0, kHeadEdge);
        }
        draw_text(dc, head, h, align);
    }
    RestoreDC(dc, saved);
}

void draw_bars(HWND hwnd, HDC dc, const ListView& l, const Layout& lay) {
    HBRUSH track = GetSysColorBrush(COLOR_SCROLLBAR);
    bool on = enabled(hwnd);
    if (lay.vbar) {
        // A part is shown pressed only on the bar that holds the press, since bar_part serves both
        // bars.
        ScrollPart pressed = l.press == Press::vbar ? l.bar_part : ScrollPart::none;
        controls::draw_scroll_bar(dc, controls::scroll_geometry(lay.vbar_rect, true, vbar_state(lay, l)),
                                  track, pressed, on);
    }
    if (lay.hbar) {
        ScrollPart pressed = l.press == Press::hbar ? l.bar_part : ScrollPart::none;
        controls::draw_scroll_bar(dc, controls::scroll_geometry(lay.hbar_rect, false, hbar_state(lay, l)),
                                  track, pressed, on);
    }
    // With both bars showing, neither covers the corner where they meet.
    if (lay.vbar && lay.hbar)
        fill(dc, RECT{lay.rows.right, lay.rows.bottom, lay.client.right, lay.client.bottom},
             GetSysColor(COLOR_BTNFACE));
}

} // namespace

void paint(HWND hwnd, ListView& l) {
    if (is_report(hwnd) && !(style_of(hwnd) & LVS_OWNERDRAWFIXED)) {
        // The rows about to show widen the columns whose values they would cut.
        const Layout before = layout(hwnd, l);
        fit_values(hwnd, l, l.top, l.top + before.per_page + 1);
    }
    PaintDc dc(hwnd);
    // Taken again because fit_values may have changed the column widths since the first layout.
    Layout lay = layout(hwnd, l);
    RECT clip{};
    GetClipBox(dc, &clip);
    DcSelect font(dc, l.font ? l.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    SetBkMode(dc, TRANSPARENT);
    draw_header(dc, l, lay);
    int saved = SaveDC(dc);
    // Keeps partly visible rows from painting over the header or the scroll bars.
    IntersectClipRect(dc, lay.rows.left, lay.rows.top, lay.rows.right, lay.rows.bottom);
    fill(dc, lay.rows, colour_or(l.bk, COLOR_WINDOW));
    int first = 0, last = 0;
    if (lay.report) {
        first = l.top;
        // One row past the full page, for the row cut by the bottom edge.
        last = l.top + lay.per_page + 1;
    } else {
        // Outside report view top counts columns of items. With 10 items to a column, top 2 and 3
        // columns to a page, items 20 to 59 are drawn: three full columns and the one cut by the
        // edge.
        first = l.top * lay.per_col;
        last = (l.top + lay.per_page + 1) * lay.per_col;
    }
    for (int i = first; i < last && i < count(l) && IsWindow(hwnd); ++i)
        draw_item(hwnd, dc, l, lay, i, clip);
    RestoreDC(dc, saved);
    draw_bars(hwnd, dc, l, lay);
}

void invalidate_item(HWND hwnd, const ListView& l, int index) {
    // Turning redrawing back on invalidates the whole list.
    if (l.redraw_off || !valid(l, index))
        return;
    Layout lay = layout(hwnd, l);
    RECT r = item_rects(lay, l, index).bounds;
    // Widened to the row area, as in draw_item, so that the cells of all columns are repainted.
    if (lay.report) {
        r.left = lay.rows.left;
        r.right = lay.rows.right;
    }
    // No erase is needed, since paint fills the row area before it draws the rows.
    InvalidateRect(hwnd, &r, FALSE);
}

} // namespace olza::commctrl::lv
