// The "SysTabControl32" control.

#include "platform/user/commctrl/tab.h"

#include "platform/core/constants.h"
#include "platform/user/commctrl/ctl_base.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/procedures.h"
#include "platform/user/controls/text_place.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::commctrl {
namespace {

// Keeps a row of tabs for each window, measures and paints it, and moves the selection for the
// user or the program. Nothing measured is stored: row_of works out the tab rectangles anew from
// the font, images and texts, and layout shifts them by the first shown tab, so painting and hit
// testing agree. The selected index is -1 or a valid tab, and inserting and deleting adjust it.
// User selection asks and tells the parent, while TCM_SETCURSEL changes it silently.
constexpr int kPadX = 6; // text inset on each side of a tab
constexpr int kPadY = 4;
constexpr int kBorder = 2; // between the display area's border and the page inside

// An image of -1 means the tab has none and gets no space for one.
struct TabItem {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

// The font and the image list are borrowed handles: they are kept and handed back, and nothing
// here deletes them.
struct Tab {
    std::vector<TabItem> items;
    int selected = -1;
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
    int item_cx = 0; // TCM_SETITEMSIZE; 0: from the text
    int item_cy = 0;
    int first = 0; // the leftmost tab shown when the row is wider than the control
};
using Slot = StateSlot<Tab>;

int count_of(const Tab& t) {
    return static_cast<int>(t.items.size());
}

HFONT font_of(const Tab& t) {
    return t.font ? t.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The icon's width plus a gap of half the pad: a 16 pixel icon takes 19. Without a list, or if its
// size can't be read, no space is taken.
int image_width(const Tab& t) {
    int cx = 0, cy = 0;
    return t.images && ImageList_GetIconSize(t.images, &cx, &cy) ? cx + kPadX / 2 : 0;
}

// A height set by TCM_SETITEMSIZE wins. Otherwise the taller of font and icon counts, with a pad
// above and below: 16 pixels of text give 24.
int row_height(const Tab& t) {
    if (t.item_cy > 0)
        return t.item_cy;
    // A memory DC is enough for measuring, so this works outside painting too.
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect f(dc, font_of(t));
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    int icon_cx = 0, icon_cy = 0;
    if (t.images)
        ImageList_GetIconSize(t.images, &icon_cx, &icon_cy);
    return std::max<int>(tm.tmHeight, icon_cy) + 2 * kPadY;
}

// Every tab's rectangle, left to right, from the row's start; tabs run along the top
// (TCS_BOTTOM: the bottom).
std::vector<RECT> row_of(HWND hwnd, const Tab& t) {
    std::vector<RECT> rects;
    int h = row_height(t);
    RECT client = client_rect(hwnd);
    int top = (style_of(hwnd) & TCS_BOTTOM) ? client.bottom - h : 0;
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect f(dc, font_of(t));
    int x = 0;
    for (const TabItem& item : t.items) {
        int w = t.item_cx;
        // The fixed width needs both the style and a size set by TCM_SETITEMSIZE; with either
        // missing, the tab is measured from its text.
        bool fixed = (style_of(hwnd) & TCS_FIXEDWIDTH) && t.item_cx > 0;
        if (!fixed) {
            SIZE size{};
            GetTextExtentPoint32(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
            // A text 40 pixels wide with a 16 pixel icon gives 40 + 12 + 19 = 71.
            w = size.cx + 2 * kPadX + (item.image >= 0 ? image_width(t) : 0);
        }
        rects.push_back(RECT{x, top, x + w, top + h});
        x += w;
    }
    return rects;
}

// A tab's label, right of its image, in the tab's rectangle.
RECT label_area(const Tab& t, const TabItem& item, RECT r) {
    r.left += kPadX + (t.images && item.image >= 0 ? image_width(t) : 0);
    return r;
}
constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;

// A row wider than the control scrolls: two arrow buttons at its right end, each as wide as the
// row is high, move it by a tab; without them a tab past the edge could never be seen whole.
bool scrolls(HWND hwnd, const Tab& t) {
    const std::vector<RECT> row = row_of(hwnd, t);
    // Compared with the whole client width and not with row_limit, which itself depends on this
    // answer.
    return !row.empty() && row.back().right > client_rect(hwnd).right;
}

RECT arrows_rect(HWND hwnd, const Tab& t) {
    const RECT client = client_rect(hwnd);
    const int h = row_height(t);
    const int top = (style_of(hwnd) & TCS_BOTTOM) ? client.bottom - h : 0;
    // Two squares side by side: a row 24 high gives a strip 48 wide.
    return RECT{client.right - 2 * h, top, client.right, top + h};
}

// Where the tabs may show whole: the control's width, less the arrows when the row scrolls.
int row_limit(HWND hwnd, const Tab& t) {
    return scrolls(hwnd, t) ? arrows_rect(hwnd, t).left : client_rect(hwnd).right;
}

// The first tab shown: the row moves no further left than its last tab needs.
int clamp_first(HWND hwnd, const Tab& t, int first) {
    if (!scrolls(hwnd, t))
        return 0;
    const std::vector<RECT> row = row_of(hwnd, t);
    const int limit = row_limit(hwnd, t);
    int most = 0;
    // Five tabs of 100 in a client 300 wide with a row 24 high leave a limit of 252. From tab 2
    // the rest still needs 300, from tab 3 only 200, so most becomes 3. The count test stops at
    // the last tab even when that one alone is wider than the room.
    while (most + 1 < count_of(t) && row.back().right - row[static_cast<size_t>(most)].left > limit)
        ++most;
    return std::clamp(first, 0, most);
}

// The tabs where they show: the row moved left past the tabs before the first shown.
std::vector<RECT> layout(HWND hwnd, const Tab& t) {
    std::vector<RECT> rects = row_of(hwnd, t);
    if (rects.empty() || !scrolls(hwnd, t))
        return rects;
    // Clamped again here because the stored first may be out of date after tabs were deleted or
    // the window was resized.
    const int first = clamp_first(hwnd, t, t.first);
    // Tabs before the first shown end up with negative positions; they stay in the result so that
    // indexes still match the items.
    const int shift = rects[static_cast<size_t>(first)].left;
    for (RECT& r : rects) {
        r.left -= shift;
        r.right -= shift;
    }
    return rects;
}

// Moves the row so that the tab shows whole (or starts the row when it is wider than the room).
void show_tab(HWND hwnd, Tab& t, int index) {
    // When everything fits, or the index is not a tab, the row goes back to its start.
    if (index < 0 || index >= count_of(t) || !scrolls(hwnd, t)) {
        t.first = 0;
        return;
    }
    const std::vector<RECT> row = row_of(hwnd, t);
    const int limit = row_limit(hwnd, t);
    // A tab left of the view becomes the first one shown; one further right leaves the start where
    // it is for now.
    int first = std::min(clamp_first(hwnd, t, t.first), index);
    // Drops tabs from the left until this one's right edge fits. With tabs of 100 and a limit of
    // 252, showing tab 4 from a start of 0 stops at 3.
    while (first < index &&
           row[static_cast<size_t>(index)].right - row[static_cast<size_t>(first)].left > limit)
        ++first;
    t.first = clamp_first(hwnd, t, first);
}

int hit(HWND hwnd, const Tab& t, POINT pt) {
    // Checked before the rectangles, because a tab may reach under the arrows and a click there
    // belongs to them.
    if (pt.x >= row_limit(hwnd, t))
        return -1;
    std::vector<RECT> rects = layout(hwnd, t);
    for (size_t i = 0; i < rects.size(); ++i)
        if (contains(rects[i], pt))
            return static_cast<int>(i);
    return -1;
}

// A tap on the arrows moves the row by a tab; false when the point is not on them.
bool scroll_by_arrows(HWND hwnd, Tab& t, POINT pt) {
    if (!scrolls(hwnd, t))
        return false;
    const RECT arrows = arrows_rect(hwnd, t);
    if (!contains(arrows, pt))
        return true; // beside the tabs: nothing
    // The left half of the strip steps back and the right half steps forward.
    const bool right = pt.x >= (arrows.left + arrows.right) / 2;
    // The clamp makes a step past either end leave the row where it is.
    t.first = clamp_first(hwnd, t, t.first + (right ? 1 : -1));
    redraw(hwnd);
    return true;
}

// TCM_ADJUSTRECT: larger FALSE turns a window rectangle into the display area, TRUE the
// other way.
void adjust(HWND hwnd, const Tab& t, bool larger, RECT* r) {
    int h = row_height(t);
    // One formula serves both directions. With a row 24 high on top, a window of 0,0,200,100 gives
    // a display area of 2,26,198,98, and TRUE turns that back into the window.
    int sign = larger ? -1 : 1;
    if (style_of(hwnd) & TCS_BOTTOM)
        r->bottom -= sign * h;
    else
        r->top += sign * h;
    r->left += sign * kBorder;
    r->right -= sign * kBorder;
    r->top += sign * kBorder;
    r->bottom -= sign * kBorder;
}

// A move of the selection by the user: the parent may refuse it.
void select_by_user(HWND hwnd, Tab& t, int index) {
    // Covers the arrow keys at the ends of the row as well as a click on the tab already selected;
    // none of these notify.
    if (index < 0 || index >= count_of(t) || index == t.selected)
        return;
    NMHDR header{};
    // A nonzero answer from the parent keeps the old selection.
    if (send_notify(hwnd, TCN_SELCHANGING, &header) != 0)
        return;
    // The handler may have destroyed the window or removed tabs.
    if (!IsWindow(hwnd) || index >= count_of(t))
        return;
    // Set before TCN_SELCHANGE goes out, so a parent that asks for the selection in its handler
    // gets the new tab.
    t.selected = index;
    show_tab(hwnd, t, index);
    redraw(hwnd);
    send_notify(hwnd, TCN_SELCHANGE, &header);
}

void paint(HWND hwnd, const Tab& t) {
    PaintDc dc(hwnd);
    RECT client = client_rect(hwnd);
    RECT area = client;
    // Uses the same calculation as TCM_ADJUSTRECT, so the painted border surrounds the area the
    // parent is given for its pages.
    adjust(hwnd, t, false, &area);
    // One pixel out from the display area on each side, which keeps the line clear of the page
    // inside.
    RECT border{area.left - kBorder + 1, area.top - kBorder + 1, area.right + kBorder - 1,
                area.bottom + kBorder - 1};
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    frame(dc, border, line);
    DcSelect f(dc, font_of(t));
    SetBkMode(dc, TRANSPARENT);
    std::vector<RECT> rects = layout(hwnd, t);
    bool bottom = (style_of(hwnd) & TCS_BOTTOM) != 0;
    const bool arrows = scrolls(hwnd, t);
    for (size_t i = 0; i < rects.size(); ++i) {
        const TabItem& item = t.items[i];
        RECT r = rects[i];
        // A tab the arrows would cut is left out: half a label under them is not read, and the
        // arrows bring it into the row whole.
        if (r.right <= 0 || (arrows && r.right > arrows_rect(hwnd, t).left))
            continue;
        bool selected = static_cast<int>(i) == t.selected;
        bool highlighted = (item.state & TCIS_HIGHLIGHTED) != 0;
        // Highlighting takes precedence over the selected colour.
        COLORREF face =
            highlighted ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(selected ? COLOR_WINDOW : COLOR_BTNFACE);
        fill(dc, r, face);
        frame(dc, r, line);
        // The selected tab opens into the display area.
        if (selected) {
            // Paints over the one-pixel frame line on the side facing the page. It stops a pixel
            // short at both ends so that the side lines stay.
            RECT gap = bottom ? RECT{r.left + 1, r.top, r.right - 1, r.top + 1}
                              : RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom};
            fill(dc, gap, face);
        }
        if (t.images && item.image >= 0) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(t.images, &cx, &cy);
            // Centred in the row: an icon 16 high in a row from 0 to 24 starts at 4.
            ImageList_Draw(t.images, item.image, dc, r.left + kPadX, (r.top + r.bottom - cy) / 2,
                           ILD_TRANSPARENT);
        }
        RECT text = label_area(t, item, r);
        SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, kLabelFormat);
    }
    if (arrows) {
        const RECT box = arrows_rect(hwnd, t);
        const int middle = (box.left + box.right) / 2;
        const RECT halves[2] = {{box.left, box.top, middle, box.bottom},
                                {middle, box.top, box.right, box.bottom}};
        for (int k = 0; k < 2; ++k) {
            fill(dc, halves[k], GetSysColor(COLOR_BTNFACE));
            frame(dc, halves[k], line);
            draw_arrow(dc, halves[k], k == 0 ? Arrow::left : Arrow::right, GetSysColor(COLOR_BTNTEXT));
        }
    }
}

// Only fields named in the mask change, so this serves both a new item and an update. A null text
// leaves the old one in place.
void set_fields(TabItem& item, const TCITEM& in) {
    if ((in.mask & TCIF_TEXT) && in.pszText)
        item.text = in.pszText;
    if (in.mask & TCIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & TCIF_PARAM)
        item.param = in.lParam;
    // Only the bits in dwStateMask are replaced; the item's other state bits stay.
    if (in.mask & TCIF_STATE)
        item.state = (item.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

LRESULT get_item(const Tab& t, int index, TCITEM* out) {
    if (!out || index < 0 || index >= count_of(t))
        return FALSE;
    const TabItem& item = t.items[static_cast<size_t>(index)];
    if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        // One unit is kept for the terminator: with cchTextMax 4, "General" comes back as "Gen".
        size_t n = std::min(item.text.size(), static_cast<size_t>(out->cchTextMax - 1));
        std::copy_n(item.text.begin(), n, out->pszText);
        out->pszText[n] = 0;
    }
    if (out->mask & TCIF_IMAGE)
        out->iImage = item.image;
    if (out->mask & TCIF_PARAM)
        out->lParam = item.param;
    // The caller sees only the state bits it asked for in dwStateMask.
    if (out->mask & TCIF_STATE)
        out->dwState = item.state & out->dwStateMask;
    return TRUE;
}

LRESULT procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto state = Slot::for_message(hwnd, message);
    // Messages that come when the window has no state go straight to the default handling.
    if (!state)
        return DefWindowProc(hwnd, message, wparam, lparam);
    Tab& t = *state;
    // Many of the tab messages carry the tab index here; the others ignore it.
    int index = static_cast<int>(wparam);
    switch (message) {
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        break;
    case WM_PAINT:
        paint(hwnd, t);
        return 0;
    case WM_SETFONT:
        t.font = reinterpret_cast<HFONT>(wparam);
        if (lparam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(t.font);
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move between its controls, and
        // WM_KEYDOWN below would not see them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int i = hit(hwnd, t, point_of(lparam));
        // No tab was hit, so the press can only matter to the arrows. It takes no focus and
        // selects nothing.
        if (i < 0) {
            scroll_by_arrows(hwnd, t, point_of(lparam));
            return 0;
        }
        // Clicking takes the keyboard focus only if the control is a tab stop.
        if (style_of(hwnd) & WS_TABSTOP)
            SetFocus(hwnd);
        select_by_user(hwnd, t, i);
        return 0;
    }
    case WM_KEYDOWN:
        // With nothing selected, the left key does nothing and the right key selects tab 0, since
        // -1 + 1 is 0.
        if (wparam == VK_LEFT && t.selected > 0)
            select_by_user(hwnd, t, t.selected - 1);
        else if (wparam == VK_RIGHT)
            select_by_user(hwnd, t, t.selected + 1);
        return 0;
    case TCM_GETITEMCOUNT:
        return count_of(t);
    case TCM_INSERTITEMW: {
        const auto* in = reinterpret_cast<const TCITEM*>(lparam);
        if (!in || index < 0)
            return -1;
        // An index past the end appends the tab, and the answer is the place it really got.
        index = std::min(index, count_of(t));
        TabItem item;
        set_fields(item, *in);
        t.items.insert(t.items.begin() + index, std::move(item));
        // The first tab put into an empty control becomes selected without a notification.
        // Otherwise the selection follows its tab: with tab 2 selected, inserting at 1 makes it 3.
        if (t.selected < 0 && count_of(t) == 1)
            t.selected = 0;
        else if (t.selected >= index)
            ++t.selected;
        redraw(hwnd);
        return index;
    }
    case TCM_SETITEMW: {
        const auto* in = reinterpret_cast<const TCITEM*>(lparam);
        if (!in || index < 0 || index >= count_of(t))
            return FALSE;
        set_fields(t.items[static_cast<size_t>(index)], *in);
        redraw(hwnd);
        return TRUE;
    }
    case TCM_GETITEMW:
        return get_item(t, index, reinterpret_cast<TCITEM*>(lparam));
    case TCM_DELETEITEM:
        if (index < 0 || index >= count_of(t))
            return FALSE;
        t.items.erase(t.items.begin() + index);
        // Deleting the selected tab leaves none selected, and the parent has to choose another. A
        // selection further right moves down by one to stay on its tab.
        if (t.selected == index)
            t.selected = -1;
        else if (t.selected > index)
            --t.selected;
        redraw(hwnd);
        return TRUE;
    case TCM_DELETEALLITEMS:
        t.items.clear();
        t.selected = -1;
        redraw(hwnd);
        return TRUE;
    case TCM_GETCURSEL:
        return t.selected;
    case TCM_SETCURSEL: {
        // An index out of range answers -1 and leaves the selection as it was.
        if (index < 0 || index >= count_of(t))
            return -1;
        int old = t.selected;
        t.selected = index;
        // Brings the tab into view, as a user's selection does, but without TCN_SELCHANGING or
        // TCN_SELCHANGE.
        show_tab(hwnd, t, index);
        redraw(hwnd);
        return old;
    }
    case TCM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lparam);
        // The index has to be checked before layout's result is indexed below.
        if (!out || index < 0 || index >= count_of(t))
            return FALSE;
        *out = layout(hwnd, t)[static_cast<size_t>(index)];
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lparam);
        if (!info)
            return -1;
        int i = hit(hwnd, t, info->pt);
        // A hit anywhere in the tab's rectangle counts as on the label; icon and padding are not
        // told apart.
        info->flags = i < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
        return i;
    }
    case TCM_HIGHLIGHTITEM:
        if (index < 0 || index >= count_of(t))
            return FALSE;
        if (LOWORD(lparam))
            t.items[static_cast<size_t>(index)].state |= TCIS_HIGHLIGHTED;
        else
            t.items[static_cast<size_t>(index)].state &= ~TCIS_HIGHLIGHTED;
        redraw(hwnd);
        return TRUE;
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lparam);
        if (r)
            adjust(hwnd, t, wparam != 0, r);
        return 0;
    }
    case TCM_SETITEMSIZE: {
        // The old height is the one in effect, measured if none was set, while the old width is
        // the stored value and may be 0. It must be read before the new size is stored.
        int old_cx = t.item_cx, old_cy = row_height(t);
        // A zero in either half brings back measuring for that direction.
        t.item_cx = LOWORD(lparam);
        t.item_cy = HIWORD(lparam);
        redraw(hwnd);
        return MAKELONG(old_cx, old_cy);
    }
    case TCM_SETIMAGELIST: {
        // The previous list goes back to the caller and is not destroyed here.
        HIMAGELIST old = t.images;
        t.images = reinterpret_cast<HIMAGELIST>(lparam);
        redraw(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(t.images);
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

WNDPROC tab_procedure() {
    return guarded<procedure>;
}

} // namespace olza::commctrl

// Answers nothing for a window without tab state or an index outside the tabs.
std::optional<olza::TextPlace> olza::tab_label_place(HWND control, int item) {
    // Holding the shared pointer keeps the state alive while it is being measured.
    const std::shared_ptr<commctrl::Tab> t = commctrl::Slot::get(control);
    if (!t || item < 0 || item >= commctrl::count_of(*t))
        return std::nullopt;
    const std::vector<RECT> row = commctrl::row_of(control, *t);
    const auto i = static_cast<size_t>(item);
    // The label area and format are the ones paint uses, so a change to the inset or alignment
    // reaches both.
    return TextPlace{commctrl::label_area(*t, t->items[i], row[i]), commctrl::kLabelFormat};
}
