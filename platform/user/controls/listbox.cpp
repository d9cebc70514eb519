// The "ListBox" control, and "ComboLBox", the drop-down list of a combo box.

#include "platform/user/controls/listbox.h"

#include "platform/core/constants.h"
#include "platform/core/text.h"
#include "platform/user/controls/combo_list.h"
#include "platform/user/controls/control_base.h"
#include "platform/user/controls/registration.h"
#include "platform/user/controls/scroll_geometry.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace olza::controls {
namespace {

// Runs a list box as a window procedure over a ListBox state held in a StateSlot, both as a
// control of its own and as a combo box's drop-down. Messages reach small functions that change
// the items, selection, caret or top row, scroll through set_top and ask for a repaint; paint
// works the row positions out afresh from top and the row heights. When combo is set, the list
// highlights hot instead of selection, sends no notifications, and reports its outcome through
// combo_list_done. The combo box drives that mode with the list_ functions at the end, which need
// list_open to take the capture and list_close to give it up.
struct Item {
    std::u16string text;
    ULONG_PTR data = 0;
    bool selected = false; // lists with several selected items
    int height = 0;        // LBS_OWNERDRAWVARIABLE
};

struct ListBox {
    std::vector<Item> items;
    // The chosen row, or -1 for none. Lists with several selected items keep their state in
    // Item::selected instead.
    int selection = -1;
    // The row with the focus rectangle, from which the keys move in lists with several selected
    // items; -1 for none.
    int caret = -1;
    // Index of the first row shown. Scrolling goes by whole rows, so this row starts at y = 0.
    int top = 0;
    // The height shared by the rows, unless a row has its own under LBS_OWNERDRAWVARIABLE.
    int row_height = 0;
    int line_height = 0;     // the font's
    bool height_set = false; // by LB_SETITEMHEIGHT or WM_MEASUREITEM, not by the font
    HFONT font = nullptr;
    bool focused = false;
    // The stylus went down on a row of a single-selection list and is choosing by dragging; the
    // capture is held meanwhile.
    bool tracking = false;
    ScrollPart bar_pressed = ScrollPart::none;
    // Distance from the top of the thumb to the point where it was seized.
    int bar_grab = 0;
    // The drop-down list of a combo box.
    HWND combo = nullptr;
    bool open = false;
    // The highlighted row while the drop-down is open. It becomes the combo box's choice only when
    // confirmed.
    int hot = -1;
    // The stylus went down inside the drop-down. Without this, lifting the tap that opened the
    // list could choose a row.
    bool pressed_inside = false;
};
using Slot = StateSlot<ListBox>;

// Where owner drawing, measuring, colours and notifications go, and in whose name.
struct Owner {
    HWND to = nullptr;
    UINT id = 0;
    HWND item = nullptr;
    UINT type = ODT_LISTBOX;
};

// The drop-down speaks in the combo box's name: the combo's parent is the one asked, with the
// combo's id and window and the type ODT_COMBOBOX.
Owner owner_of(HWND hwnd, const ListBox& l) {
    if (l.combo)
        return Owner{GetParent(l.combo), static_cast<UINT>(GetDlgCtrlID(l.combo)), l.combo, ODT_COMBOBOX};
    return Owner{GetParent(hwnd), static_cast<UINT>(GetDlgCtrlID(hwnd)), hwnd, ODT_LISTBOX};
}

bool multi_select(DWORD style) {
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool owner_drawn(DWORD style) {
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Owner-drawn lists without LBS_HASSTRINGS hold a bare value per item, so the text parameter of
// their messages is data and must not be read as a pointer.
bool has_strings(DWORD style) {
    return !owner_drawn(style) || (style & LBS_HASSTRINGS);
}

int count(const ListBox& l) {
    return static_cast<int>(l.items.size());
}

// The cast to a signed type makes an index of -1 passed in a WPARAM negative, so it fails the
// first test.
bool valid(const ListBox& l, WPARAM index) {
    return static_cast<intptr_t>(index) >= 0 && static_cast<intptr_t>(index) < count(l);
}

// Falls back to the common height for an index outside the list or a row not measured yet. The
// result is at least 1, so loops that add up heights move on.
int height_of(const ListBox& l, DWORD style, int index) {
    if ((style & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < count(l) &&
        l.items[static_cast<size_t>(index)].height > 0)
        return l.items[static_cast<size_t>(index)].height;
    return std::max(1, l.row_height);
}

void notify(HWND hwnd, const ListBox& l, WORD code) {
    if (l.combo)
        return;
    // The focus codes are sent even without LBS_NOTIFY; the others need the style.
    if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS || (style_of(hwnd) & LBS_NOTIFY))
        notify_parent(hwnd, code);
}

void measure_font_height(ListBox& l) {
    l.line_height = font_height(l.font);
    // A height set by the owner or by message outlives a change of font.
    if (!l.height_set)
        l.row_height = l.line_height;
}

// Asks the owner for a row's height: once for a fixed-height list (row 0), per row for a
// variable one.
int measure(HWND hwnd, const ListBox& l, int index, ULONG_PTR data) {
    Owner o = owner_of(hwnd, l);
    // The height is preset to the font's, so an owner that leaves the structure alone still gets a
    // usable row.
    MEASUREITEMSTRUCT mis{o.type,
                          o.id,
                          static_cast<UINT>(index),
                          static_cast<UINT>(client_rect(hwnd).right),
                          static_cast<UINT>(font_height(l.font)),
                          data};
    if (o.to)
        SendMessage(o.to, WM_MEASUREITEM, o.id, reinterpret_cast<LPARAM>(&mis));
    return static_cast<int>(std::max<UINT>(1, mis.itemHeight));
}

RECT rows_area(HWND hwnd, const ListBox& l);

// The bar shows when WS_VSCROLL is set and the rows do not all fit.
bool bar_shown(HWND hwnd, const ListBox& l) {
    DWORD style = style_of(hwnd);
    if (!(style & WS_VSCROLL))
        return false;
    RECT c = client_rect(hwnd);
    int total = 0;
    // Stops adding as soon as the rows exceed the client height, so a long list costs no more than
    // about a screenful of rows.
    for (int i = 0; i < count(l) && total <= c.bottom; ++i)
        total += height_of(l, style, i);
    return total > c.bottom;
}

RECT rows_area(HWND hwnd, const ListBox& l) {
    RECT c = client_rect(hwnd);
    if (bar_shown(hwnd, l))
        c.right = std::max(c.left, c.right - GetSystemMetrics(SM_CXVSCROLL));
    return c;
}

// Without LBS_NOINTEGRALHEIGHT the list is as high as a whole number of its rows, as the device's
// list box makes itself: the foot shrinks by the part of a row that would show cut. A list lower
// than one row, one of rows of their own heights and a combo box's drop-down are left as they are.
void fit_whole_rows(HWND hwnd, const ListBox& l) {
    const DWORD style = style_of(hwnd);
    if (l.combo || (style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || l.row_height <= 0)
        return;
    const int client = client_rect(hwnd).bottom;
    // With a client height of 105 and rows of 20, cut is 5 and the window becomes 5 lower. The
    // WM_SIZE this causes comes back here, finds cut 0 and stops.
    const int cut = client % l.row_height;
    if (client < l.row_height || cut == 0)
        return;
    RECT window{};
    GetWindowRect(hwnd, &window);
    // The cut is taken off the window's height and not the client's, so the borders keep their
    // size.
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - cut,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Rows that fit wholly from the top row on (at least one).
int page_rows(HWND hwnd, const ListBox& l) {
    DWORD style = style_of(hwnd);
    int h = client_rect(hwnd).bottom;
    int n = 0;
    for (int i = l.top, y = 0; i < count(l); ++i) {
        y += height_of(l, style, i);
        if (y > h)
            break;
        ++n;
    }
    return std::max(1, n);
}

ScrollState bar_state(HWND hwnd, const ListBox& l) {
    // Positions are row indexes and not pixels: 0 to count - 1, with a page of as many rows as fit
    // from the present top.
    return ScrollState{0, std::max(0, count(l) - 1), page_rows(hwnd, l), l.top};
}

ScrollGeometry bar_geometry(HWND hwnd, const ListBox& l) {
    RECT c = client_rect(hwnd);
    RECT bar{c.right - GetSystemMetrics(SM_CXVSCROLL), c.top, c.right, c.bottom};
    return scroll_geometry(bar, true, bar_state(hwnd, l));
}

// Position in client coordinates, counted from the top row at y = 0. Rows above top get negative
// positions: with rows of 20 and top 3, row 1 starts at -40.
RECT row_rect(HWND hwnd, const ListBox& l, int index) {
    DWORD style = style_of(hwnd);
    RECT area = rows_area(hwnd, l);
    int y = 0;
    if (index >= l.top)
        for (int i = l.top; i < index; ++i)
            y += height_of(l, style, i);
    else
        for (int i = index; i < l.top; ++i)
            y -= height_of(l, style, i);
    return RECT{area.left, y, area.right, y + height_of(l, style, index)};
}

int row_at(HWND hwnd, const ListBox& l, POINT pt) {
    DWORD style = style_of(hwnd);
    RECT area = rows_area(hwnd, l);
    // Points on the scroll bar lie outside rows_area and hit no row.
    if (pt.x < area.left || pt.x >= area.right || pt.y < 0)
        return -1;
    for (int i = l.top, y = 0; i < count(l); ++i) {
        y += height_of(l, style, i);
        // The foot of the client area is not checked here, so a point below it can still hit a row
        // that is out of sight; stylus_up tests for that itself.
        if (pt.y < y)
            return i;
    }
    return -1;
}

// The one place where scrolling limits top, so callers may pass values out of range. Call it again
// after a change of size, heights or items, when the old top may have become too large.
void set_top(HWND hwnd, ListBox& l, int top) {
    int last = std::max(0, count(l) - 1);
    // The last rows fill the list rather than leaving it half empty.
    int first_full = last;
    DWORD style = style_of(hwnd);
    // Walks up from the last row while rows still fit. With 10 rows of 20 in 100 pixels, rows 9 to
    // 5 fit and row 4 does not, so first_full ends at 4 and the largest top is 5. If the whole
    // list fits, it ends at -1 and the largest top is 0.
    for (int y = client_rect(hwnd).bottom; first_full >= 0; --first_full) {
        y -= height_of(l, style, first_full);
        if (y < 0)
            break;
    }
    top = std::clamp(top, 0, std::clamp(first_full + 1, 0, last));
    if (top != l.top) {
        l.top = top;
        redraw(hwnd);
    }
}

void ensure_visible(HWND hwnd, ListBox& l, int index) {
    if (index < 0 || index >= count(l))
        return;
    if (index < l.top) {
        set_top(hwnd, l, index);
        return;
    }
    // Moves one row at a time because rows can differ in height, so the number that fits changes
    // with top. The second test stops it at a row taller than the list.
    while (index >= l.top + page_rows(hwnd, l) && l.top < index)
        set_top(hwnd, l, l.top + 1);
}

UINT row_state(HWND hwnd, const ListBox& l, int i) {
    UINT state = 0;
    // A drop-down highlights its hot row, a list with several selected items goes by each item's
    // flag, and any other by the single selection.
    bool selected = l.combo ? i == l.hot
                            : (multi_select(style_of(hwnd)) ? l.items[static_cast<size_t>(i)].selected
                                                            : i == l.selection);
    if (selected)
        state |= ODS_SELECTED;
    if (!l.combo && l.focused && i == l.caret)
        state |= ODS_FOCUS;
    if (!enabled(hwnd))
        state |= ODS_DISABLED;
    return state;
}

void draw_row(HWND hwnd, HDC dc, const ListBox& l, int i, const RECT& r) {
    DWORD style = style_of(hwnd);
    UINT state = row_state(hwnd, l, i);
    const Item& item = l.items[static_cast<size_t>(i)];
    if (owner_drawn(style)) {
        Owner o = owner_of(hwnd, l);
        // The owner gets ODA_DRAWENTIRE whatever changed, and paints the row completely, its
        // selection and focus included.
        DRAWITEMSTRUCT dis{o.type, o.id,     static_cast<UINT>(i), ODA_DRAWENTIRE, state, o.item, dc,
                           r,      item.data};
        if (o.to)
            SendMessage(o.to, WM_DRAWITEM, o.id, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    COLORREF text = GetTextColor(dc);
    if (state & ODS_SELECTED) {
        fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (state & ODS_DISABLED) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    RECT t{r.left + 2, r.top, r.right - 2, r.bottom};
    DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &t,
             DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The text colour goes back to what it was on entry, because the next row is drawn with the
    // same DC.
    SetTextColor(dc, text);
    if (state & ODS_FOCUS)
        DrawFocusRect(dc, &r);
}

HBRUSH list_brush(HWND hwnd, const ListBox& l, HDC dc) {
    if (!l.combo)
        return parent_brush(hwnd, dc, WM_CTLCOLORLISTBOX);
    return parent_brush(l.combo, dc, WM_CTLCOLORLISTBOX);
}

// Rows of text exactly as high as the font's lines, which can be drawn as one text.
bool plain_row(const ListBox& l, DWORD style, int i) {
    if (owner_drawn(style) || l.row_height != l.line_height)
        return false;
    // A line break inside an item would push the rows after it down by a line when several are
    // drawn as one text.
    const std::u16string& t = l.items[static_cast<size_t>(i)].text;
    return t.find_first_of(u"\r\n") == std::u16string::npos;
}

// Consecutive plain rows in the same state go out as one multi-line text, each line on its
// row: one text layout instead of one per row.
int draw_run(HWND hwnd, HDC dc, const ListBox& l, int first, const RECT& area) {
    DWORD style = style_of(hwnd);
    UINT state = row_state(hwnd, l, first);
    // Just rows without selection, focus or disabled state qualify, since the run is drawn in one
    // colour with no background of its own.
    if (state != 0 || !plain_row(l, style, first))
        return 0;
    std::u16string lines;
    int last = first;
    for (int i = first; i < count(l) && row_rect(hwnd, l, i).top < area.bottom; ++i) {
        if (row_state(hwnd, l, i) != state || !plain_row(l, style, i))
            break;
        // The break goes between rows and not after the last, so the text has exactly as many
        // lines as the run has rows.
        if (i > first)
            lines += u'\n';
        lines += l.items[static_cast<size_t>(i)].text;
        last = i;
    }
    RECT r = row_rect(hwnd, l, first);
    RECT t{r.left + 2, r.top, r.right - 2, row_rect(hwnd, l, last).bottom};
    DrawText(dc, lines.c_str(), static_cast<int>(lines.size()), &t, DT_LEFT | DT_NOPREFIX);
    return last - first + 1;
}

void paint(HWND hwnd, ListBox& l) {
    PaintDc dc(hwnd);
    RECT c = client_rect(hwnd);
    // Asked for before any text is drawn, as the parent may set the DC's colours in reply;
    // draw_row and draw_run then use what the DC holds.
    HBRUSH brush = list_brush(hwnd, l, dc);
    // The scroll bar and the selected rows are painted over whole: the background goes around.
    std::vector<RECT> covered;
    const bool bar = bar_shown(hwnd, l);
    const ScrollGeometry g = bar ? bar_geometry(hwnd, l) : ScrollGeometry{};
    if (bar)
        covered = {g.back, g.track, g.forward};
    // Owner-drawn rows are left out of covered, so the background is filled beneath them even when
    // they are selected.
    if (!owner_drawn(style_of(hwnd)))
        for (int i = l.top; i < count(l); ++i) {
            RECT r = row_rect(hwnd, l, i);
            if (r.top >= c.bottom)
                break;
            if (row_state(hwnd, l, i) & ODS_SELECTED)
                covered.push_back(r);
        }
    fill_around(dc, c, covered, brush);
    DcSelect font(dc, font_or_system(l.font));
    int mode = SetBkMode(dc, TRANSPARENT);
    for (int i = l.top; i < count(l);) {
        RECT r = row_rect(hwnd, l, i);
        if (r.top >= c.bottom)
            break;
        if (int drawn = draw_run(hwnd, dc, l, i, c)) {
            i += drawn;
            continue;
        }
        draw_row(hwnd, dc, l, i, r);
        ++i;
    }
    SetBkMode(dc, mode);
    if (bar)
        draw_scroll_bar(dc, g, GetSysColorBrush(COLOR_SCROLLBAR), l.bar_pressed, enabled(hwnd));
}

// Returns the new item's index, or LB_ERR for a bad position. LB_ADDSTRING passes sorted with -1,
// which falls through to appending when the list has no LBS_SORT; LB_INSERTSTRING keeps the
// position it was given even in a sorted list.
int insert_at(HWND hwnd, ListBox& l, int index, LPARAM lparam, bool sorted) {
    DWORD style = style_of(hwnd);
    Item item;
    if (has_strings(style)) {
        const auto* text = reinterpret_cast<LPCWSTR>(lparam);
        item.text = text ? text : u"";
    } else {
        item.data = static_cast<ULONG_PTR>(lparam);
    }
    if (sorted && (style & LBS_SORT) && has_strings(style)) {
        index = 0;
        while (index < count(l) &&
               _wcsicmp(l.items[static_cast<size_t>(index)].text.c_str(), item.text.c_str()) <= 0)
            ++index;
    } else if (index < 0 || index > count(l)) {
        // -1 means the end; other positions outside 0 to count are refused before the list is
        // touched.
        if (index != -1)
            return LB_ERR;
        index = count(l);
    }
    l.items.insert(l.items.begin() + index, std::move(item));
    // Keeps the selection on the same item: with selection 2, inserting at 2 or before makes it 3.
    // The value -1 stays, as it is below every index.
    if (l.selection >= index)
        ++l.selection;
    if (l.caret >= index)
        ++l.caret;
    if (style & LBS_OWNERDRAWVARIABLE) {
        Item& it = l.items[static_cast<size_t>(index)];
        // Measured after the item is in the list, so an owner that looks the index up while
        // answering finds it.
        it.height = measure(hwnd, l, index, it.data);
    }
    redraw(hwnd);
    return index;
}

LRESULT delete_at(HWND hwnd, ListBox& l, WPARAM index) {
    if (!valid(l, index))
        return LB_ERR;
    int i = static_cast<int>(index);
    l.items.erase(l.items.begin() + i);
    // Deleting the selected row leaves nothing selected; deleting one above it moves the index
    // down with its item. No notification is sent.
    if (l.selection == i)
        l.selection = -1;
    else if (l.selection > i)
        --l.selection;
    if (l.caret >= count(l))
        l.caret = count(l) - 1;
    if (l.hot >= count(l))
        l.hot = count(l) - 1;
    // Fewer rows can make the present top too large, so it is passed through the limits again.
    set_top(hwnd, l, l.top);
    redraw(hwnd);
    return count(l);
}

int find(const ListBox& l, WPARAM start, LPCWSTR text, bool exact) {
    if (!text || l.items.empty())
        return LB_ERR;
    size_t n = wcslen(text);
    auto from = static_cast<intptr_t>(start);
    // The search starts after start and wraps round to end on start itself: with 5 items and start
    // 2 the order is 3, 4, 0, 1, 2. A start of -1 or beyond the list begins at 0.
    int first = (from < 0 || from >= count(l)) ? 0 : static_cast<int>(from) + 1;
    for (int k = 0; k < count(l); ++k) {
        int i = (first + k) % count(l);
        const std::u16string& t = l.items[static_cast<size_t>(i)].text;
        bool match =
            exact ? _wcsicmp(t.c_str(), text) == 0 : (t.size() >= n && _wcsnicmp(t.c_str(), text, n) == 0);
        if (match)
            return i;
    }
    return LB_ERR;
}

// A selection made by the user: LBN_SELCHANGE when it changed.
void user_select(HWND hwnd, ListBox& l, int index) {
    // Also takes the LB_ERR of a failed search from WM_CHAR: it is negative, so nothing changes.
    if (index < 0 || index >= count(l))
        return;
    l.caret = index;
    bool changed = index != l.selection;
    l.selection = index;
    ensure_visible(hwnd, l, index);
    redraw(hwnd);
    // Sent last, when caret, selection and scrolling are in place, because the owner may query the
    // list or destroy it while handling the code.
    if (changed)
        notify(hwnd, l, LBN_SELCHANGE);
}

void user_toggle(HWND hwnd, ListBox& l, int index) {
    if (index < 0 || index >= count(l))
        return;
    l.caret = index;
    Item& it = l.items[static_cast<size_t>(index)];
    it.selected = !it.selected;
    redraw(hwnd);
    notify(hwnd, l, LBN_SELCHANGE);
}

// Starts after the given row, so typing the same letter again steps through the items that begin
// with it and then wraps.
int next_by_char(const ListBox& l, int after, char16_t ch) {
    char16_t s[2] = {ch, 0};
    return find(l, static_cast<WPARAM>(static_cast<intptr_t>(after)), s, false);
}

void key_down(HWND hwnd, ListBox& l, WPARAM vk) {
    DWORD style = style_of(hwnd);
    // at can be -1 when nothing is chosen; the clamp below then turns Up as well as Down into row
    // 0.
    int at = multi_select(style) ? l.caret : l.selection;
    int page = page_rows(hwnd, l);
    int to = at;
    switch (vk) {
    case VK_UP:
        to = at - 1;
        break;
    case VK_DOWN:
        to = at + 1;
        break;
    case VK_PRIOR:
        to = at - page;
        break;
    case VK_NEXT:
        to = at + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count(l) - 1;
        break;
    case VK_SPACE:
        if (multi_select(style))
            user_toggle(hwnd, l, l.caret);
        return;
    default:
        return;
    }
    if (l.items.empty())
        return;
    to = std::clamp(to, 0, count(l) - 1);
    // In a list with several selected items the arrows move just the caret, and Space toggles the
    // row there.
    if (multi_select(style)) {
        l.caret = to;
        ensure_visible(hwnd, l, to);
        redraw(hwnd);
    } else {
        user_select(hwnd, l, to);
    }
}

// Taps on the list's own scroll bar.
void bar_down(HWND hwnd, ListBox& l, POINT pt) {
    ScrollGeometry g = bar_geometry(hwnd, l);
    ScrollPart part = scroll_hit(g, pt);
    int page = page_rows(hwnd, l);
    switch (part) {
    case ScrollPart::arrow_back:
        set_top(hwnd, l, l.top - 1);
        break;
    case ScrollPart::arrow_forward:
        set_top(hwnd, l, l.top + 1);
        break;
    case ScrollPart::page_back:
        set_top(hwnd, l, l.top - page);
        break;
    case ScrollPart::page_forward:
        set_top(hwnd, l, l.top + page);
        break;
    case ScrollPart::thumb:
        // A tap at y = 37 on a thumb starting at 30 stores 7; dragging to 57 then asks for a thumb
        // top of 50, so the thumb does not jump under the stylus.
        l.bar_grab = pt.y - g.thumb.top;
        break;
    default:
        return;
    }
    l.bar_pressed = part;
    // An open drop-down already holds the capture from list_open, so it is taken just when
    // missing.
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
    redraw(hwnd);
}

void bar_move(HWND hwnd, ListBox& l, POINT pt) {
    // The arrows and page areas act once on the press; moving the stylus matters for the thumb
    // alone.
    if (l.bar_pressed != ScrollPart::thumb)
        return;
    ScrollGeometry g = bar_geometry(hwnd, l);
    set_top(hwnd, l, scroll_position_at(g, bar_state(hwnd, l), pt.y - l.bar_grab));
}

// Ends a press on the scroll bar; true when there was one.
bool bar_up(HWND hwnd, ListBox& l) {
    if (l.bar_pressed == ScrollPart::none)
        return false;
    l.bar_pressed = ScrollPart::none;
    // The drop-down keeps its capture after a scroll. Releasing it would arrive as
    // WM_CAPTURECHANGED and close the list.
    if (!l.combo && GetCapture() == hwnd)
        ReleaseCapture();
    redraw(hwnd);
    return true;
}

void stylus_down(HWND hwnd, ListBox& l, POINT pt, bool double_tap) {
    if (l.combo) {
        // The open drop-down holds the capture, so taps elsewhere arrive here too; one outside the
        // list dismisses it without a choice.
        if (!contains(client_rect(hwnd), pt)) {
            combo_list_done(l.combo, false, -1);
            return;
        }
        if (bar_shown(hwnd, l) && !contains(rows_area(hwnd, l), pt)) {
            bar_down(hwnd, l, pt);
            return;
        }
        l.pressed_inside = true;
        int row = row_at(hwnd, l, pt);
        if (row >= 0 && row != l.hot) {
            l.hot = row;
            redraw(hwnd);
        }
        return;
    }
    if (!l.focused)
        SetFocus(hwnd);
    // SetFocus runs handlers of both windows, which may destroy this one or last until the stylus
    // is lifted. Going on without a press would take a capture that no button-up ends.
    if (!IsWindow(hwnd) || !(GetKeyState(VK_LBUTTON) & 0x8000))
        return;
    if (bar_shown(hwnd, l) && !contains(rows_area(hwnd, l), pt)) {
        bar_down(hwnd, l, pt);
        return;
    }
    int row = row_at(hwnd, l, pt);
    if (row < 0)
        return;
    if (multi_select(style_of(hwnd))) {
        user_toggle(hwnd, l, row);
    } else {
        // The press is held before the owner hears of the choice: a modal screen it opens there
        // ends the press (disabling the owner or moving the focus releases the capture), where a
        // capture taken after the screen closed would outlive the lifted stylus.
        l.tracking = true;
        SetCapture(hwnd);
        user_select(hwnd, l, row);
        // The owner may have destroyed the window in LBN_SELCHANGE. The state itself lives on
        // through the shared_ptr in listbox_proc.
        if (!IsWindow(hwnd))
            return;
    }
    if (double_tap && IsWindow(hwnd))
        notify(hwnd, l, LBN_DBLCLK);
}

void stylus_move(HWND hwnd, ListBox& l, POINT pt) {
    if (l.bar_pressed != ScrollPart::none) {
        bar_move(hwnd, l, pt);
        return;
    }
    if (l.combo) {
        // With no press begun inside, the stylus may still be dragging from elsewhere, and the
        // highlight stays put.
        int row = l.pressed_inside ? row_at(hwnd, l, pt) : -1;
        if (row >= 0 && row != l.hot) {
            l.hot = row;
            redraw(hwnd);
        }
        return;
    }
    if (l.tracking) {
        // Off the rows the last choice stays; dragging back onto a row goes on selecting.
        int row = row_at(hwnd, l, pt);
        if (row >= 0)
            user_select(hwnd, l, row);
    }
}

void stylus_up(HWND hwnd, ListBox& l, POINT pt) {
    if (bar_up(hwnd, l))
        return;
    if (l.combo) {
        // Cleared for the next press in any case. Lifting off the rows leaves the drop-down open,
        // with no choice made.
        bool was_inside = std::exchange(l.pressed_inside, false);
        int row = row_at(hwnd, l, pt);
        // The client test is needed because row_at can return a row below the foot of the list.
        if (was_inside && row >= 0 && contains(client_rect(hwnd), pt))
            combo_list_done(l.combo, true, row);
        return;
    }
    if (l.tracking) {
        // Cleared first, so that the WM_CAPTURECHANGED caused by the release finds the drag
        // already over.
        l.tracking = false;
        ReleaseCapture();
    }
}

// Returns the length without the terminator; a null buffer asks for the length alone. The caller
// must provide room for the text and its 0, or for a ULONG_PTR in a list without strings.
LRESULT get_text(const ListBox& l, DWORD style, WPARAM index, LPARAM buffer) {
    if (!valid(l, index))
        return LB_ERR;
    const Item& it = l.items[index];
    if (!has_strings(style)) {
        if (buffer)
            std::memcpy(reinterpret_cast<void*>(buffer), &it.data, sizeof it.data);
        return sizeof it.data;
    }
    if (buffer) {
        auto* out = reinterpret_cast<char16_t*>(buffer);
        std::copy(it.text.begin(), it.text.end(), out);
        out[it.text.size()] = 0;
    }
    return static_cast<LRESULT>(it.text.size());
}

LRESULT set_cur_sel(HWND hwnd, ListBox& l, WPARAM index) {
    if (multi_select(style_of(hwnd)))
        return LB_ERR;
    auto i = static_cast<intptr_t>(index);
    // An index outside the list clears the selection as well as failing. -1 is the regular way to
    // clear it and returns LB_ERR too. As the change comes from the program, LBN_SELCHANGE is not
    // sent.
    if (i < -1 || i >= count(l)) {
        l.selection = -1;
        redraw(hwnd);
        return LB_ERR;
    }
    l.selection = static_cast<int>(i);
    if (i >= 0) {
        l.caret = l.selection;
        ensure_visible(hwnd, l, l.selection);
    }
    redraw(hwnd);
    return i < 0 ? LB_ERR : i;
}

LRESULT set_sel(HWND hwnd, ListBox& l, WPARAM on, LPARAM index) {
    if (!multi_select(style_of(hwnd)))
        return LB_ERR;
    // -1 applies the state to the whole list.
    if (index == -1) {
        for (Item& it : l.items)
            it.selected = on != 0;
    } else if (valid(l, static_cast<WPARAM>(index))) {
        l.items[static_cast<size_t>(index)].selected = on != 0;
    } else {
        return LB_ERR;
    }
    redraw(hwnd);
    return LB_OKAY;
}

// Writes at most `most` indexes in rising order and returns their number; with no buffer it just
// counts, which is how LB_GETSELCOUNT uses it. With rows 1, 4 and 6 selected and room for 2, it
// stores 1 and 4 and returns 2.
LRESULT get_sel_items(const ListBox& l, WPARAM most, LPARAM out) {
    auto* indexes = reinterpret_cast<int*>(out);
    int n = 0;
    for (int i = 0; i < count(l) && static_cast<WPARAM>(n) < most; ++i)
        if (l.items[static_cast<size_t>(i)].selected) {
            if (indexes)
                indexes[n] = i;
            ++n;
        }
    return n;
}

LRESULT set_item_height(HWND hwnd, ListBox& l, WPARAM index, LPARAM height) {
    if (height <= 0 || height > 255)
        return LB_ERR;
    // The index matters just for rows of their own heights; otherwise the height applies to the
    // whole list and a later font change leaves it alone.
    if (style_of(hwnd) & LBS_OWNERDRAWVARIABLE) {
        if (!valid(l, index))
            return LB_ERR;
        l.items[index].height = static_cast<int>(height);
    } else {
        l.row_height = static_cast<int>(height);
        l.height_set = true;
    }
    // The window is fitted to the new row height before the top is limited, since the limit
    // depends on the client height.
    fit_whole_rows(hwnd, l);
    set_top(hwnd, l, l.top);
    redraw(hwnd);
    return LB_OKAY;
}

LRESULT listbox_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // This reference keeps the state alive to the end of the message, even if a handler destroys
    // the window on the way.
    std::shared_ptr<ListBox> l = Slot::for_message(hwnd, message);
    if (!l)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        // A drop-down receives its combo box's window as the creation parameter. It is stored at
        // this first stage because owner_of needs it when WM_CREATE asks for the row height.
        if (static_cast<DWORD>(cs->style) & LBS_COMBOBOX)
            l->combo = static_cast<HWND>(cs->lpCreateParams);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    case WM_CREATE:
        measure_font_height(*l);
        if (style_of(hwnd) & LBS_OWNERDRAWFIXED) {
            l->row_height = measure(hwnd, *l, 0, 0);
            l->height_set = true;
        }
        return 0;
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        // paint fills the background itself, around the parts it covers anyway; erasing here first
        // would make the list flicker.
        return 1;
    case WM_PAINT:
        paint(hwnd, *l);
        return 0;
    case WM_SIZE:
        fit_whole_rows(hwnd, *l);
        set_top(hwnd, *l, l->top);
        redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        stylus_down(hwnd, *l, point_of(lparam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        stylus_move(hwnd, *l, point_of(lparam));
        return 0;
    case WM_LBUTTONUP:
        stylus_up(hwnd, *l, point_of(lparam));
        return 0;
    case WM_CAPTURECHANGED:
        l->tracking = false;
        l->bar_pressed = ScrollPart::none;
        // Losing the capture to another window dismisses an open drop-down. list_close clears open
        // before it releases, so a regular close does not report a second time.
        if (l->combo && l->open && reinterpret_cast<HWND>(lparam) != hwnd)
            combo_list_done(l->combo, false, -1);
        return 0;
    case WM_KEYDOWN:
        key_down(hwnd, *l, wparam);
        return 0;
    case WM_CHAR:
        // Space is left out because WM_KEYDOWN handles it as the toggle key.
        if (wparam > u' ')
            user_select(hwnd, *l, next_by_char(*l, l->caret, static_cast<char16_t>(wparam)));
        return 0;
    case WM_SETFOCUS:
        l->focused = true;
        // Gives the focus rectangle a row to stand on: the selected one, or the first.
        if (l->caret < 0 && !l->items.empty())
            l->caret = std::max(0, l->selection);
        redraw(hwnd);
        notify(hwnd, *l, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        l->focused = false;
        if (l->tracking) {
            l->tracking = false;
            ReleaseCapture();
        }
        redraw(hwnd);
        notify(hwnd, *l, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_SETFONT:
        l->font = reinterpret_cast<HFONT>(wparam);
        measure_font_height(*l);
        fit_whole_rows(hwnd, *l);
        if (lparam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(l->font);
    case LB_ADDSTRING:
        return insert_at(hwnd, *l, -1, lparam, true);
    case LB_INSERTSTRING:
        return insert_at(hwnd, *l, static_cast<int>(static_cast<intptr_t>(wparam)), lparam, false);
    case LB_DELETESTRING:
        return delete_at(hwnd, *l, wparam);
    case LB_RESETCONTENT:
        l->items.clear();
        l->selection = l->caret = l->hot = -1;
        l->top = 0;
        redraw(hwnd);
        return 0;
    case LB_GETCOUNT:
        return count(*l);
    case LB_SETCURSEL:
        return set_cur_sel(hwnd, *l, wparam);
    case LB_GETCURSEL:
        // With several selected items there is no single selection, so the caret row is the
        // answer.
        return multi_select(style_of(hwnd)) ? l->caret : l->selection;
    case LB_SETSEL:
        return set_sel(hwnd, *l, wparam, lparam);
    case LB_GETSEL:
        if (!valid(*l, wparam))
            return LB_ERR;
        return multi_select(style_of(hwnd)) ? l->items[wparam].selected
                                            : static_cast<int>(wparam) == l->selection;
    case LB_GETSELCOUNT:
        return multi_select(style_of(hwnd)) ? get_sel_items(*l, static_cast<WPARAM>(count(*l)), 0) : LB_ERR;
    case LB_GETSELITEMS:
        return multi_select(style_of(hwnd)) ? get_sel_items(*l, wparam, lparam) : LB_ERR;
    case LB_GETTEXT:
        return get_text(*l, style_of(hwnd), wparam, lparam);
    case LB_GETTEXTLEN:
        if (!valid(*l, wparam))
            return LB_ERR;
        return has_strings(style_of(hwnd)) ? static_cast<LRESULT>(l->items[wparam].text.size())
                                           : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETITEMDATA:
        return valid(*l, wparam) ? static_cast<LRESULT>(l->items[wparam].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(*l, wparam))
            return LB_ERR;
        l->items[wparam].data = static_cast<ULONG_PTR>(lparam);
        return TRUE;
    case LB_FINDSTRING:
        return find(*l, wparam, reinterpret_cast<LPCWSTR>(lparam), false);
    case LB_FINDSTRINGEXACT:
        return find(*l, wparam, reinterpret_cast<LPCWSTR>(lparam), true);
    case LB_SELECTSTRING: {
        int i = find(*l, wparam, reinterpret_cast<LPCWSTR>(lparam), false);
        return i == LB_ERR ? LB_ERR : set_cur_sel(hwnd, *l, static_cast<WPARAM>(i));
    }
    case LB_GETTOPINDEX:
        return l->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list, though no item has that index.
        if (!valid(*l, wparam) && !(wparam == 0 && l->items.empty()))
            return LB_ERR;
        set_top(hwnd, *l, static_cast<int>(wparam));
        return LB_OKAY;
    case LB_GETITEMRECT:
        if (!valid(*l, wparam) || !lparam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lparam) = row_rect(hwnd, *l, static_cast<int>(wparam));
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        POINT pt = point_of(lparam);
        int row = row_at(hwnd, *l, pt);
        if (row >= 0)
            return MAKELRESULT(row, 0);
        // The high word 1 says that no row was hit, and the low word is then the last index, or 0
        // for an empty list. With 5 items, a miss gives 4 and 1.
        return MAKELRESULT(std::max(0, count(*l) - 1), 1);
    }
    case LB_SETCARETINDEX:
        if (!valid(*l, wparam))
            return LB_ERR;
        l->caret = static_cast<int>(wparam);
        ensure_visible(hwnd, *l, l->caret);
        redraw(hwnd);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return l->caret;
    case LB_SETITEMHEIGHT:
        return set_item_height(hwnd, *l, wparam, lparam);
    case LB_GETITEMHEIGHT:
        if ((style_of(hwnd) & LBS_OWNERDRAWVARIABLE) && !valid(*l, wparam))
            return LB_ERR;
        return height_of(*l, style_of(hwnd), static_cast<int>(wparam));
    case LB_INITSTORAGE:
        // Reserves room for wparam further items. The byte count in lparam is not used, as the
        // strings manage their own memory.
        l->items.reserve(l->items.size() + wparam);
        return count(*l);
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

void list_open(HWND list) {
    std::shared_ptr<ListBox> l = Slot::get(list);
    if (!l)
        return;
    l->open = true;
    // The highlight starts at the present choice; with none it is -1, which ensure_visible
    // ignores.
    l->hot = l->selection;
    l->pressed_inside = false;
    ensure_visible(list, *l, l->hot);
    redraw(list);
    // Capture brings taps outside the list here, so that stylus_down can dismiss it.
    SetCapture(list);
}

void list_close(HWND list) {
    std::shared_ptr<ListBox> l = Slot::get(list);
    if (!l)
        return;
    // Must come before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise report a cancelled
    // choice to the combo box.
    l->open = false;
    l->pressed_inside = false;
    l->bar_pressed = ScrollPart::none;
    if (GetCapture() == list)
        ReleaseCapture();
}

int list_hot(HWND list) {
    std::shared_ptr<ListBox> l = Slot::get(list);
    return l ? l->hot : -1;
}

void list_move_hot(HWND list, int delta) {
    std::shared_ptr<ListBox> l = Slot::get(list);
    if (!l || l->items.empty())
        return;
    // With nothing highlighted, moving down starts before the first row and moving up after the
    // last: in 5 rows, +1 gives 0 and -1 gives 4. The clamp stops at the ends without wrapping.
    int from = l->hot < 0 ? (delta > 0 ? -1 : count(*l)) : l->hot;
    l->hot = std::clamp(from + delta, 0, count(*l) - 1);
    ensure_visible(list, *l, l->hot);
    redraw(list);
}

void list_hot_by_char(HWND list, char16_t ch) {
    std::shared_ptr<ListBox> l = Slot::get(list);
    if (!l)
        return;
    int i = next_by_char(*l, l->hot, ch);
    if (i >= 0) {
        l->hot = i;
        ensure_visible(list, *l, i);
        redraw(list);
    }
}

// The window height that shows the rows without scrolling: their heights plus a border above and
// below. Limiting it is up to the caller.
int list_full_height(HWND list) {
    std::shared_ptr<ListBox> l = Slot::get(list);
    if (!l)
        return 0;
    DWORD style = style_of(list);
    int h = 0;
    for (int i = 0; i < count(*l); ++i)
        h += height_of(*l, style, i);
    return h + 2 * GetSystemMetrics(SM_CYBORDER);
}

int list_row_height(HWND list) {
    std::shared_ptr<ListBox> l = Slot::get(list);
    // Row 0 stands for the list; when the list is empty, height_of falls back to the common
    // height.
    return l ? height_of(*l, style_of(list), 0) : 0;
}

WNDPROC listbox_procedure() {
    return listbox_proc;
}

} // namespace olza::controls
