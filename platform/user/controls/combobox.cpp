// The "ComboBox" control: the field, the button and the pop-up list it drives.

#include "platform/user/controls/combobox.h"

#include "platform/core/constants.h"
#include "platform/user/controls/combo_list.h"
#include "platform/user/controls/control_base.h"
#include "platform/user/controls/edit.h"
#include "platform/user/controls/registration.h"
#include "platform/user/controls/text_place.h"

#include <algorithm>

namespace olza::controls {
namespace {

constexpr int kFieldPadding = 3; // frame and space above and below the field's item

// State of one combo box. The items and the selection live in the list and are not copied here, so
// the list is asked whenever they are needed. `edit` stays null for CBS_DROPDOWNLIST, and many
// steps below turn on that.
struct Combo {
    HWND list = nullptr;
    HWND edit = nullptr;
    // Set by drop() once the list is shown; close() clears it before it notifies the parent.
    bool dropped = false;
    bool focused = false;
    HFONT font = nullptr;
    // Height of the item in the field, without the padding. It is 0 until create() has measured
    // it, and till then WM_WINDOWPOSCHANGING leaves heights alone.
    int field_height = 0;
    // Set by CB_SETITEMHEIGHT for the field; after that a new font no longer changes the height.
    bool field_height_set = false;
    int dropped_height = 0; // the height with the list, as created or moved
    int quiet = 0;          // changes of the edit text made by the combo box itself
};
using Slot = StateSlot<Combo>;

// Decides what the parent hears from close(). `chosen` sends CBN_SELENDOK, CBN_CLOSEUP and, if the
// item changed, CBN_SELCHANGE; `cancelled` sends CBN_SELENDCANCEL and CBN_CLOSEUP; `quietly` sends
// CBN_CLOSEUP alone.
enum class Close { chosen, cancelled, quietly };

bool is_list_type(DWORD style) {
    // The two low bits are a number from 1 to 3, and CBS_DROPDOWNLIST has both of them set, so
    // testing a single bit would mix the types up.
    return (style & 3) == CBS_DROPDOWNLIST;
}

int closed_height(const Combo& c) {
    // A field height of 16 gives a box 22 high.
    return c.field_height + 2 * kFieldPadding;
}

RECT button_rect(HWND hwnd) {
    RECT r = client_rect(hwnd);
    // The button is as wide as a scroll bar; in a box narrower than that it takes the whole width.
    int w = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), r.right - r.left);
    return RECT{r.right - w, r.top, r.right, r.bottom};
}

RECT field_rect(HWND hwnd) {
    RECT r = client_rect(hwnd);
    return RECT{r.left + 1, r.top + 1, button_rect(hwnd).left, r.bottom - 1};
}

// Where the field shows the chosen item.
RECT item_area(HWND hwnd) {
    // paint() and combo_field_text_place both use this area, so the reported place is the one
    // drawn into.
    const RECT f = inset(field_rect(hwnd), 1, 1);
    return RECT{f.left + 2, f.top, f.right - 1, f.bottom};
}
// DT_VCENTER needs DT_SINGLELINE to work, and DT_NOPREFIX keeps an ampersand in an item as a plain
// character.
constexpr UINT kItemFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;

LRESULT list_send(const Combo& c, UINT message, WPARAM wparam, LPARAM lparam) {
    // After WM_DESTROY the list handle is null. The CB_ERR given then is negative, and the callers
    // take that for no item.
    return c.list ? SendMessage(c.list, message, wparam, lparam) : CB_ERR;
}

std::u16string item_text(const Combo& c, int index) {
    // The list reports no selection as a negative index; the field is then empty.
    if (index < 0)
        return {};
    LRESULT n = list_send(c, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0)
        return {};
    // One character more than the length, for the terminating null that LB_GETTEXT writes; the
    // resize below cuts it off again.
    std::u16string text(static_cast<size_t>(n) + 1, u'\0');
    list_send(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

int selection(const Combo& c) {
    return static_cast<int>(list_send(c, LB_GETCURSEL, 0, 0));
}

// The edit text, changed by the combo box without CBN_EDITCHANGE.
void set_edit_text(Combo& c, const std::u16string& text) {
    // The edit sends its notices while SetWindowText runs. edit_notice finds the count above zero
    // and does not pass them on. Being a count, it also survives nested calls.
    ++c.quiet;
    SetWindowText(c.edit, text.c_str());
    --c.quiet;
}

// The field follows the selection: the edit shows the item's text, and the stored window text
// (what GetWindowText reads) is the field's text.
void update_field(HWND hwnd, Combo& c) {
    std::u16string text = item_text(c, selection(c));
    if (c.edit) {
        set_edit_text(c, text);
        // From 0 to -1 selects the whole text, so that typing replaces it.
        SendMessage(c.edit, EM_SETSEL, 0, -1);
    }
    // Stored directly, because WM_SETTEXT would come back to set_text and search the list or write
    // the edit once more.
    store_window_text(hwnd, text);
    redraw(hwnd);
}

void resize_closed(HWND hwnd, const Combo& c) {
    RECT w{};
    GetWindowRect(hwnd, &w);
    // The height asked for is exactly closed_height, so WM_WINDOWPOSCHANGING does not mistake it
    // for a new height with the list and dropped_height survives.
    SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, closed_height(c),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void place_edit(HWND hwnd, const Combo& c) {
    if (!c.edit)
        return;
    RECT f = field_rect(hwnd);
    // In a box 22 high with a field height of 16 the room between the frame lines is 20, so the
    // edit starts at 1 + 2 = 3. A box too narrow for the margins gets an edit of width 0, not a
    // negative one.
    int h = std::min<int>(c.field_height, f.bottom - f.top);
    int y = f.top + (f.bottom - f.top - h) / 2;
    MoveWindow(c.edit, f.left + 2, y, std::max<int>(0, f.right - f.left - 4), h, TRUE);
}

int measure_field(HWND hwnd, const Combo& c) {
    DWORD style = style_of(hwnd);
    int height = font_height(c.font) + 2;
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        auto id = static_cast<UINT>(GetDlgCtrlID(hwnd));
        // Item number -1 asks about the field and not about a row of the list. The font's height
        // is filled in beforehand and stands if the parent does not answer.
        MEASUREITEMSTRUCT mis{ODT_COMBOBOX,
                              id,
                              static_cast<UINT>(-1),
                              static_cast<UINT>(client_rect(hwnd).right),
                              static_cast<UINT>(height),
                              0};
        if (HWND parent = GetParent(hwnd))
            SendMessage(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&mis));
        // The parent may answer 0. At least 1 keeps field_height above zero, which
        // WM_WINDOWPOSCHANGING takes as the sign that it has been measured.
        height = static_cast<int>(std::max<UINT>(1, mis.itemHeight));
    }
    return height;
}

// Makes the list, then the edit if the type has one, and only then measures the field and sizes
// the box. The -1 returned when either window cannot be made lets WM_CREATE fail, and with it the
// creation of the box.
LRESULT create(HWND hwnd, Combo& c, const CREATESTRUCT& cs) {
    DWORD style = static_cast<DWORD>(cs.style);
    // The owner-draw, string and sorting styles are carried over below, since the list does the
    // storing, sorting and drawing of the items.
    DWORD list_style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX;
    if (style & CBS_OWNERDRAWFIXED)
        list_style |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        list_style |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        list_style |= LBS_HASSTRINGS;
    if (style & CBS_SORT)
        list_style |= LBS_SORT;
    // The list is nobody's owned window: owned windows go before their owner's WM_DESTROY, and
    // screens read their combo boxes' items there. The box destroys its list itself.
    c.list = CreateWindowEx(WS_EX_NOACTIVATE, WC_COMBOLBOX, u"", list_style, 0, 0, std::max(cs.cx, 1), 1,
                            nullptr, nullptr, cs.hInstance, hwnd);
    if (!c.list)
        return -1;
    // The edit is a child and goes with the box, unlike the list, which WM_DESTROY has to destroy.
    if (!is_list_type(style)) {
        DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_COMBOBOX;
        if (style & CBS_AUTOHSCROLL)
            edit_style |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            edit_style |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            edit_style |= ES_LOWERCASE;
        c.edit = CreateWindowEx(0, WC_EDIT, u"", edit_style, 0, 0, 0, 0, hwnd,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(IDC_COMBO_EDIT)), cs.hInstance,
                                nullptr);
        if (!c.edit)
            return -1;
    }
    // From here on WM_WINDOWPOSCHANGING holds the box to its closed height, while dropped_height
    // keeps the height taken in WM_NCCREATE.
    c.field_height = measure_field(hwnd, c);
    resize_closed(hwnd, c);
    place_edit(hwnd, c);
    return 0;
}

void drop(HWND hwnd, Combo& c) {
    if (c.dropped || !c.list)
        return;
    // Sent before the list is measured, so that a parent can still fill it in its handler. That
    // handler may also destroy the box or open the list itself, so both are tested again.
    notify_parent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd) || c.dropped)
        return;
    RECT w{};
    GetWindowRect(hwnd, &w);
    int row = list_row_height(c.list) + 2 * GetSystemMetrics(SM_CYBORDER);
    // With dropped_height 120 and a closed height of 22, 98 is left for the list: one that wants
    // 50 gets 50, one that wants 322 gets 98. `most` is never below `row`, as std::clamp needs its
    // bounds in order.
    int most = std::max(row, c.dropped_height - closed_height(c));
    int height = std::clamp(list_full_height(c.list), row, most);
    int y = w.bottom;
    // The list goes above the box only if it runs off the screen below and fits whole above;
    // otherwise it stays below.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && w.top - height >= 0)
        y = w.top - height;
    // Shown without being activated, so the focus and the keys stay with the box or its edit.
    SetWindowPos(c.list, HWND_TOP, w.left, y, w.right - w.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    c.dropped = true;
    list_open(c.list);
    redraw(hwnd);
}

void close(HWND hwnd, Combo& c, Close how, int index) {
    if (!c.dropped)
        return;
    // Cleared before anything else: the list calls and the parent's handlers below may lead back
    // here, and the second call must then do nothing.
    c.dropped = false;
    list_close(c.list);
    ShowWindow(c.list, SW_HIDE);
    redraw(hwnd);
    if (how == Close::quietly) {
        notify_parent(hwnd, CBN_CLOSEUP);
        return;
    }
    if (how == Close::cancelled) {
        notify_parent(hwnd, CBN_SELENDCANCEL);
        // A handler may destroy the box, so the window is tested again before the next
        // notification.
        if (IsWindow(hwnd))
            notify_parent(hwnd, CBN_CLOSEUP);
        return;
    }
    // Read before the new selection is set. Taking the item that was already selected sends
    // CBN_SELENDOK and CBN_CLOSEUP but no CBN_SELCHANGE.
    int old = selection(c);
    list_send(c, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The field and the window text are brought up to date first, so that the handlers read the
    // new choice.
    update_field(hwnd, c);
    notify_parent(hwnd, CBN_SELENDOK);
    if (IsWindow(hwnd))
        notify_parent(hwnd, CBN_CLOSEUP);
    if (IsWindow(hwnd) && index != old)
        notify_parent(hwnd, CBN_SELCHANGE);
}

// A selection the user made with the list closed.
void user_select(HWND hwnd, Combo& c, int index) {
    int n = static_cast<int>(list_send(c, LB_GETCOUNT, 0, 0));
    if (n <= 0)
        return;
    // key_down passes indexes one past either end. The clamp turns them into the item already
    // selected, and the test below then sends nothing.
    index = std::clamp(index, 0, n - 1);
    if (index == selection(c))
        return;
    list_send(c, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    update_field(hwnd, c);
    notify_parent(hwnd, CBN_SELCHANGE);
}

// F4 opens and closes the list. While it is open the other keys move the highlight and leave the
// selection alone until close(); while it is closed they select at once through user_select.
void key_down(HWND hwnd, Combo& c, WPARAM vk) {
    if (vk == VK_F4) {
        if (c.dropped)
            close(hwnd, c, Close::chosen, list_hot(c.list));
        else
            drop(hwnd, c);
        return;
    }
    if (c.dropped) {
        switch (vk) {
        case VK_UP:
            list_move_hot(c.list, -1);
            break;
        case VK_DOWN:
            list_move_hot(c.list, 1);
            break;
        case VK_PRIOR:
            list_move_hot(c.list, -8);
            break;
        case VK_NEXT:
            list_move_hot(c.list, 8);
            break;
        case VK_HOME:
        case VK_END: {
            // The first or the last item: a move past either end stops there.
            const int n = static_cast<int>(list_send(c, LB_GETCOUNT, 0, 0));
            list_move_hot(c.list, vk == VK_HOME ? -n : n);
            break;
        }
        case VK_RETURN: {
            int hot = list_hot(c.list);
            // With no row highlighted there is nothing to take, so Return cancels.
            close(hwnd, c, hot >= 0 ? Close::chosen : Close::cancelled, hot);
            break;
        }
        case VK_ESCAPE:
            close(hwnd, c, Close::cancelled, -1);
            break;
        default:
            break;
        }
        return;
    }
    int sel = selection(c);
    int n = static_cast<int>(list_send(c, LB_GETCOUNT, 0, 0));
    switch (vk) {
    case VK_UP:
        // With nothing selected Up takes the first item. Down does too, since -1 + 1 is 0.
        user_select(hwnd, c, sel < 0 ? 0 : sel - 1);
        break;
    case VK_DOWN:
        user_select(hwnd, c, sel + 1);
        break;
    case VK_HOME:
        // With an edit field the box leaves Home and End alone, as they move the caret there.
        if (!c.edit)
            user_select(hwnd, c, 0);
        break;
    case VK_END:
        if (!c.edit)
            user_select(hwnd, c, n - 1);
        break;
    default:
        break;
    }
}

void type_char(HWND hwnd, Combo& c, char16_t ch) {
    // Leaves out Space and the control characters, such as Return and Escape, that arrive as
    // WM_CHAR.
    if (ch <= u' ')
        return;
    if (c.dropped) {
        list_hot_by_char(c.list, ch);
        return;
    }
    char16_t s[2] = {ch, 0};
    // The search begins after the selected item, so typing the same letter again goes on to the
    // next item that starts with it.
    LRESULT i = list_send(c, LB_FINDSTRING, static_cast<WPARAM>(selection(c)), reinterpret_cast<LPARAM>(s));
    if (i >= 0)
        user_select(hwnd, c, static_cast<int>(i));
}

void paint(HWND hwnd, Combo& c) {
    DWORD style = style_of(hwnd);
    PaintDc dc(hwnd);
    RECT r = client_rect(hwnd);
    // A disabled box asks for the colours of static text, as a disabled edit field does.
    HBRUSH brush = parent_brush(hwnd, dc, enabled(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT b = button_rect(hwnd);
    RECT face{b.left, b.top + 1, b.right - 1, b.bottom - 1};
    // The frame and the button are painted over whole: the background goes around them.
    const RECT covered[] = {{r.left, r.top, r.right, r.top + 1},
                            {r.left, r.bottom - 1, r.right, r.bottom},
                            {r.left, r.top, r.left + 1, r.bottom},
                            {r.right - 1, r.top, r.right, r.bottom},
                            face,
                            {b.left, b.top, b.left + 1, b.bottom}};
    // A box thinner than 2 pixels has no room for two separate frame edges, so the background is
    // then filled whole.
    const bool framed = r.right - r.left >= 2 && r.bottom - r.top >= 2;
    fill_around(dc, r, framed ? std::span<const RECT>(covered) : std::span<const RECT>(), brush);
    frame(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    fill(dc, face, GetSysColor(c.dropped ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    // Painted after the face because it covers the face's left column.
    fill(dc, RECT{b.left, b.top, b.left + 1, b.bottom}, GetSysColor(COLOR_WINDOWFRAME));
    draw_arrow(dc, face, Arrow::down, GetSysColor(enabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // The edit paints the rest of the field itself.
    if (c.edit)
        return;
    RECT f = inset(field_rect(hwnd), 1, 1);
    int sel = selection(c);
    // While the list is open its own highlighted row shows where the user is, so the field gives
    // its highlight up.
    bool highlight = c.focused && !c.dropped;
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        auto id = static_cast<UINT>(GetDlgCtrlID(hwnd));
        UINT state = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                     (enabled(hwnd) ? 0 : ODS_DISABLED);
        auto data =
            static_cast<ULONG_PTR>(sel >= 0 ? list_send(c, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0) : 0);
        // With nothing selected the item number is -1 as a UINT and the data 0; the parent still
        // gets the message and can draw an empty field.
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, id, static_cast<UINT>(sel), ODA_DRAWENTIRE, state, hwnd, dc, f,
                           data};
        if (HWND parent = GetParent(hwnd))
            SendMessage(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (highlight) {
        fill(dc, f, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled(hwnd)) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    std::u16string text = item_text(c, sel);
    DcSelect font(dc, font_or_system(c.font));
    // Without this the text would paint the DC's background colour over the highlight.
    SetBkMode(dc, TRANSPARENT);
    RECT t = item_area(hwnd);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, kItemFormat);
}

void stylus_down(HWND hwnd, Combo& c, POINT pt) {
    HWND focus = GetFocus();
    if (focus != hwnd && focus != c.edit)
        SetFocus(hwnd);
    // The focus handlers may have destroyed the box or taken the stylus release in a modal loop;
    // the list must not open after the stylus has gone.
    if (!IsWindow(hwnd) || !(GetKeyState(VK_LBUTTON) & 0x8000))
        return;
    // Without an edit a tap anywhere on the box opens the list. With one only the button does,
    // since the rest belongs to the text.
    if (!c.edit || contains(button_rect(hwnd), pt))
        drop(hwnd, c);
}

// Notifications of the edit field become the combo box's own.
void edit_notice(HWND hwnd, Combo& c, WORD code) {
    switch (code) {
    case EN_SETFOCUS:
        // `focused` stands for the box and its edit together, so the parent hears of the focus
        // once.
        if (!c.focused) {
            c.focused = true;
            notify_parent(hwnd, CBN_SETFOCUS);
        }
        break;
    case EN_KILLFOCUS: {
        HWND now = GetFocus();
        // Focus passing between the edit and the box stays inside the control. Only a move
        // elsewhere closes the list, and that happens before CBN_KILLFOCUS goes out.
        if (c.focused && now != hwnd && now != c.edit) {
            c.focused = false;
            close(hwnd, c, Close::cancelled, -1);
            if (IsWindow(hwnd))
                notify_parent(hwnd, CBN_KILLFOCUS);
        }
        break;
    }
    case EN_UPDATE:
        if (!c.quiet)
            notify_parent(hwnd, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        // Done for the box's own changes too: the stored window text has to follow the edit
        // whoever changed it.
        store_window_text(hwnd, window_text(c.edit));
        if (!c.quiet)
            notify_parent(hwnd, CBN_EDITCHANGE);
        break;
    default:
        break;
    }
}

LRESULT set_text(HWND hwnd, Combo& c, LPCWSTR text) {
    // With an edit any text will do, null counts as empty, and the list's selection stays. Without
    // one the text has to match a whole item, which becomes selected; if none does, nothing
    // changes.
    if (c.edit) {
        std::u16string t = text ? text : u"";
        set_edit_text(c, t);
        store_window_text(hwnd, t);
        return TRUE;
    }
    LRESULT i = list_send(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (i < 0)
        return CB_ERR;
    list_send(c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    update_field(hwnd, c);
    return TRUE;
}

// The program's way to select: it sends no CBN_SELCHANGE, unlike user_select. Index -1 removes the
// selection and so empties the field.
LRESULT set_cur_sel(HWND hwnd, Combo& c, WPARAM index) {
    LRESULT r = list_send(c, LB_SETCURSEL, index, 0);
    update_field(hwnd, c);
    return r;
}

LRESULT set_item_height(HWND hwnd, Combo& c, WPARAM index, LPARAM height) {
    if (height <= 0 || height > 255)
        return CB_ERR;
    // WPARAM is unsigned, so it is cast before the comparison. Index -1 means the field: a height
    // of 20 there makes the box 26 high. Other indexes go to the list.
    if (static_cast<intptr_t>(index) != -1)
        return list_send(c, LB_SETITEMHEIGHT, index, height);
    c.field_height = static_cast<int>(height);
    c.field_height_set = true;
    resize_closed(hwnd, c);
    place_edit(hwnd, c);
    redraw(hwnd);
    return CB_OKAY;
}

LRESULT set_font(HWND hwnd, Combo& c, WPARAM wparam, LPARAM lparam) {
    c.font = reinterpret_cast<HFONT>(wparam);
    if (c.edit)
        SendMessage(c.edit, WM_SETFONT, wparam, lparam);
    if (c.list)
        SendMessage(c.list, WM_SETFONT, wparam, FALSE);
    // The height follows the font only while neither CB_SETITEMHEIGHT nor an owner-drawn style has
    // a say in it.
    if (!c.field_height_set && !(style_of(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
        c.field_height = font_height(c.font) + 2;
        resize_closed(hwnd, c);
        place_edit(hwnd, c);
    }
    if (lparam)
        redraw(hwnd);
    return 0;
}

// The shared_ptr keeps the Combo alive through the message even if a notification destroys the
// window; the handle is what needs the IsWindow tests.
LRESULT combobox_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    std::shared_ptr<Combo> c = Slot::for_message(hwnd, message);
    if (!c)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        // Taken from the creation height before create() shrinks the box, as this is where a
        // program says how tall the open list may be.
        c->dropped_height = cs->cy;
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    case WM_CREATE:
        return create(hwnd, *c, *reinterpret_cast<const CREATESTRUCT*>(lparam));
    case WM_DESTROY:
        // The list has no owner that would take it along. With the handle cleared, later CB_
        // messages get CB_ERR from list_send.
        if (c->list && IsWindow(c->list))
            DestroyWindow(c->list);
        c->list = nullptr;
        return 0;
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_WINDOWPOSCHANGING: {
        // A height asked of the box is the height with its list; the box keeps its field's.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
        // With a field height of 16, a request for 150 stores 150 as dropped_height and makes the
        // box 22 high. A request for exactly 22 is not stored, or the box's own resizing would
        // lose the room for the list.
        if (pos && !(pos->flags & SWP_NOSIZE) && c->field_height > 0 && pos->cy != closed_height(*c)) {
            c->dropped_height = pos->cy;
            pos->cy = closed_height(*c);
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    case WM_SIZE:
        place_edit(hwnd, *c);
        redraw(hwnd);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* msg = reinterpret_cast<const MSG*>(lparam);
        // While the list is open Return and Escape must come to key_down; otherwise the dialog
        // manager would use them to press the default button or cancel the dialog. The message
        // pointer can be null, when only the general code is wanted.
        if (c->dropped && msg && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(hwnd, *c);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        stylus_down(hwnd, *c, point_of(lparam));
        return 0;
    case WM_KEYDOWN:
        key_down(hwnd, *c, wparam);
        return 0;
    case WM_CHAR:
        if (!c->edit)
            type_char(hwnd, *c, static_cast<char16_t>(wparam));
        return 0;
    case WM_SETFOCUS:
        // The box hands the focus on to its edit, whose EN_SETFOCUS then sets `focused` and tells
        // the parent.
        if (c->edit) {
            SetFocus(c->edit);
            SendMessage(c->edit, EM_SETSEL, 0, -1);
            return 0;
        }
        c->focused = true;
        redraw(hwnd);
        notify_parent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (c->edit)
            return 0; // the edit field reports the combo box's focus
        c->focused = false;
        // The list closes before CBN_KILLFOCUS goes out, and its notifications may destroy the
        // box.
        close(hwnd, *c, Close::cancelled, -1);
        if (IsWindow(hwnd)) {
            redraw(hwnd);
            notify_parent(hwnd, CBN_KILLFOCUS);
        }
        return 0;
    case WM_COMMAND:
        if (c->edit && reinterpret_cast<HWND>(lparam) == c->edit)
            edit_notice(hwnd, *c, HIWORD(wparam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
        // A child's colour question is passed one level up, so the box's parent colours the edit
        // as if it were its own. A zero answer falls back to the default brush.
        HWND parent = GetParent(hwnd);
        LRESULT brush = parent ? SendMessage(parent, message, wparam, lparam) : 0;
        return brush ? brush : DefWindowProc(hwnd, message, wparam, lparam);
    }
    case WM_ENABLE:
        if (c->edit)
            EnableWindow(c->edit, static_cast<BOOL>(wparam));
        // A disabled box gets no more input to close its list with, so the list is closed now.
        if (!wparam)
            close(hwnd, *c, Close::cancelled, -1);
        redraw(hwnd);
        return 0;
    case WM_SETFONT:
        return set_font(hwnd, *c, wparam, lparam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(c->font);
    case WM_SETTEXT:
        return set_text(hwnd, *c, reinterpret_cast<LPCWSTR>(lparam));
    case CB_ADDSTRING:
        return list_send(*c, LB_ADDSTRING, wparam, lparam);
    case CB_INSERTSTRING:
        return list_send(*c, LB_INSERTSTRING, wparam, lparam);
    case CB_DELETESTRING: {
        int before = selection(*c);
        LRESULT r = list_send(*c, LB_DELETESTRING, wparam, lparam);
        // The selected item may be gone or its index may have shifted. Only a field without an
        // edit follows; text in an edit is left as the user has it.
        if (!c->edit && before >= 0 && selection(*c) != before)
            update_field(hwnd, *c);
        return r;
    }
    case CB_RESETCONTENT:
        list_send(*c, LB_RESETCONTENT, 0, 0);
        // Nothing is selected now, so this empties the field, the edit included.
        update_field(hwnd, *c);
        return CB_OKAY;
    case CB_GETCOUNT:
        return list_send(*c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return selection(*c);
    case CB_SETCURSEL:
        return set_cur_sel(hwnd, *c, wparam);
    case CB_SELECTSTRING: {
        LRESULT i = list_send(*c, LB_FINDSTRING, wparam, lparam);
        // When no item matches, the selection and the field stay as they were.
        return i < 0 ? CB_ERR : set_cur_sel(hwnd, *c, static_cast<WPARAM>(i));
    }
    case CB_GETLBTEXT:
        return list_send(*c, LB_GETTEXT, wparam, lparam);
    case CB_GETLBTEXTLEN:
        return list_send(*c, LB_GETTEXTLEN, wparam, lparam);
    case CB_GETITEMDATA:
        return list_send(*c, LB_GETITEMDATA, wparam, lparam);
    case CB_SETITEMDATA:
        return list_send(*c, LB_SETITEMDATA, wparam, lparam);
    case CB_FINDSTRING:
        return list_send(*c, LB_FINDSTRING, wparam, lparam);
    case CB_FINDSTRINGEXACT:
        return list_send(*c, LB_FINDSTRINGEXACT, wparam, lparam);
    case CB_GETTOPINDEX:
        return list_send(*c, LB_GETTOPINDEX, wparam, lparam);
    case CB_SETTOPINDEX:
        return list_send(*c, LB_SETTOPINDEX, wparam, lparam);
    case CB_INITSTORAGE:
        return list_send(*c, LB_INITSTORAGE, wparam, lparam);
    case CB_SHOWDROPDOWN:
        if (wparam)
            drop(hwnd, *c);
        else
            close(hwnd, *c, Close::quietly, -1);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<RECT*>(lparam);
        if (!out)
            return CB_ERR;
        GetWindowRect(hwnd, out);
        // Gives the height with the list whether it is open or not, measured down from the top of
        // the box even when drop() would place the list above it.
        out->bottom = out->top + std::max(c->dropped_height, closed_height(*c));
        return TRUE;
    }
    case CB_SETITEMHEIGHT:
        return set_item_height(hwnd, *c, wparam, lparam);
    case CB_GETITEMHEIGHT:
        return static_cast<intptr_t>(wparam) == -1 ? c->field_height
                                                   : list_send(*c, LB_GETITEMHEIGHT, wparam, 0);
    case CB_LIMITTEXT:
        if (c->edit)
            SendMessage(c->edit, EM_LIMITTEXT, wparam, 0);
        return TRUE;
    case CB_SETEDITSEL:
        if (!c->edit)
            return CB_ERR;
        // The two ends come as 16-bit halves. The casts through SHORT keep the sign, so 0xFFFF
        // arrives as -1, which EM_SETSEL understands.
        SendMessage(c->edit, EM_SETSEL,
                    static_cast<WPARAM>(static_cast<intptr_t>(static_cast<SHORT>(LOWORD(lparam)))),
                    static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lparam))));
        return TRUE;
    case CB_GETEDITSEL:
        return c->edit ? SendMessage(c->edit, EM_GETSEL, wparam, lparam) : CB_ERR;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

void combo_list_done(HWND combo, bool chosen, int index) {
    std::shared_ptr<Combo> c = Slot::get(combo);
    // The list calls this, so the box may be gone already, and then there is no state. If the box
    // has closed in the meantime, close() returns at once.
    if (c)
        close(combo, *c, chosen ? Close::chosen : Close::cancelled, index);
}

WNDPROC combobox_procedure() {
    return combobox_proc;
}

} // namespace olza::controls

std::optional<olza::TextPlace> olza::combo_field_text_place(HWND control) {
    // An owner-drawn field is painted by the parent, so this code cannot tell where its text goes.
    if (controls::style_of(control) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
        return std::nullopt;
    return TextPlace{controls::item_area(control), controls::kItemFormat};
}
