// The "Button" control.

#include "platform/user/controls/button.h"

#include "platform/core/constants.h"
#include "platform/user/controls/control_base.h"
#include "platform/user/controls/control_order.h"
#include "platform/user/controls/icon.h"
#include "platform/user/controls/registration.h"
#include "platform/user/controls/text_place.h"

#include <algorithm>

namespace olza::controls {
namespace {

// State of one button window, reached through Slot. button_proc holds it by shared_ptr for the
// length of a message, so the code may still touch it after a notification has destroyed the
// window.
struct Button {
    // Unchecked, checked or indeterminate; set_check clamps it to what the button's type allows.
    UINT check = BST_UNCHECKED;
    bool pushed = false;   // drawn pressed
    bool tracking = false; // the stylus went down on it; capture held
    bool space = false;    // Space is held down on it
    bool focused = false;
    HFONT font = nullptr;
    HANDLE image = nullptr;
    // Says how to read `image`: as an HBITMAP for IMAGE_BITMAP, as an HICON for IMAGE_ICON.
    UINT image_type = IMAGE_BITMAP;
    bool moved = false; // a group box that went to the bottom of its siblings
    // Means something only while `moved` is set: the sibling that came next before the first move.
    HWND logical_next = nullptr;
    // A negative cx means not measured yet; WM_SETTEXT and WM_SETFONT put it back to that.
    SIZE label{-1, -1}; // a group box's label, measured once per text and font
};
using Slot = StateSlot<Button>;

constexpr int kBoxSize = 13;
constexpr int kTextGap = 4;

// The masked bits form one number, not a set of flags, so the result has to be compared whole.
UINT type_of(DWORD style) {
    return style & BS_TYPEMASK;
}

bool is_check_box(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool is_radio(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// BS_PUSHLIKE counts only for check boxes and radio buttons. Group boxes and owner-drawn buttons
// give false; paint() deals with both before it asks here.
bool draws_as_push(DWORD style) {
    UINT type = type_of(style);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON ||
           ((is_check_box(type) || is_radio(type)) && (style & BS_PUSHLIKE));
}

// Besides the dialog manager, click() depends on this answer: it looks for DLGC_RADIOBUTTON to
// find the radio buttons among the windows of its group.
LRESULT dialog_code(DWORD style) {
    switch (type_of(style)) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_PUSHBOX:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// Text colour for the state: the parent's (already in the DC), grey when disabled.
void text_colour(HDC dc, HWND hwnd) {
    if (!enabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
}

// The area comes by value because DrawText takes a pointer it may write through. DT_NOPREFIX keeps
// an ampersand in the text as a plain character.
void draw_label(HWND hwnd, HDC dc, const Button& b, RECT area, UINT format) {
    std::u16string text = window_text(hwnd);
    DcSelect font(dc, font_or_system(b.font));
    text_colour(dc, hwnd);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_NOPREFIX);
}

UINT label_format(DWORD style, UINT horizontal_default) {
    // DT_VCENTER works only together with DT_SINGLELINE, so a multi-line label starts at the top
    // of its area.
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    // BS_CENTER is the bits of BS_LEFT and BS_RIGHT together, so the masked value is compared
    // whole. Zero means the style names no side, and the caller's default holds.
    DWORD h = style & BS_CENTER;
    if (h == BS_LEFT)
        format |= DT_LEFT;
    else if (h == BS_RIGHT)
        format |= DT_RIGHT;
    else if (h == BS_CENTER)
        format |= DT_CENTER;
    else
        format |= horizontal_default;
    return format;
}

// Centres the image without scaling: one 16 wide in an area 20 wide starts 2 pixels in. An image
// larger than the area gets a negative offset and sticks out on both sides.
void draw_image(HDC dc, const Button& b, const RECT& area) {
    int w = area.right - area.left;
    int h = area.bottom - area.top;
    if (b.image_type == IMAGE_ICON) {
        SIZE s = icon_size(static_cast<HICON>(b.image));
        DrawIcon(dc, area.left + (w - s.cx) / 2, area.top + (h - s.cy) / 2, static_cast<HICON>(b.image));
        return;
    }
    auto bitmap = static_cast<HBITMAP>(b.image);
    BITMAP bm{};
    // Without the bitmap's size there is nothing to centre or copy, so a handle that GetObject
    // refuses draws nothing.
    if (!GetObject(bitmap, sizeof bm, &bm))
        return;
    UniqueDc mem(CreateCompatibleDC(dc));
    // Declared after the memory DC, so the bitmap's selection ends before that DC is deleted.
    DcSelect sel(mem, bitmap);
    BitBlt(dc, area.left + (w - bm.bmWidth) / 2, area.top + (h - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
           mem, 0, 0, SRCCOPY);
}

// Inside the frame.
RECT push_label_area(const RECT& r) {
    // button_label_place gives out this same rectangle, so a change here moves both the drawn
    // label and the reported place.
    return RECT{r.left + 3, r.top + 2, r.right - 3, r.bottom - 2};
}

// The box, square at the label's height at most, centred on the control's height; and the
// label beside it.
RECT box_of(const RECT& r, DWORD style) {
    // In a control 20 high the box is 13 square with its top at 3; in one 9 high it shrinks to 9
    // and starts at 0.
    const int size = std::min<int>(kBoxSize, r.bottom - r.top);
    const int top = r.top + (r.bottom - r.top - size) / 2;
    return (style & BS_LEFTTEXT) ? RECT{r.right - size, top, r.right, top + size}
                                 : RECT{r.left, top, r.left + size, top + size};
}

RECT box_label_area(const RECT& r, DWORD style) {
    // In a client area 100 by 20 the box takes 0 to 13 and the label 17 to 100. With BS_LEFTTEXT
    // the box takes 87 to 100 and the label 0 to 83.
    const RECT box = box_of(r, style);
    return (style & BS_LEFTTEXT) ? RECT{r.left, r.top, box.left - kTextGap, r.bottom}
                                 : RECT{box.right + kTextGap, r.top, r.right, r.bottom};
}

// A group box's title starts this far from its left end and leaves this much at its right.
constexpr int kTitleLeft = 8 + 2;
constexpr int kTitleRight = 2;

// Paints from back to front: the face, the frame, a second frame inside it for the default button,
// the image or label, and last the focus rectangle.
void paint_push(HWND hwnd, HDC dc, const Button& b, DWORD style) {
    RECT r = client_rect(hwnd);
    // Asked for even when the pressed face will not use the brush: the parent may also set the
    // text colour in this DC, and draw_label relies on that.
    HBRUSH brush = parent_brush(hwnd, dc, WM_CTLCOLORBTN);
    // A push-like check box or radio button stays down while it is checked. The indeterminate
    // state does not count as down.
    bool pressed = b.pushed || ((style & BS_PUSHLIKE) && b.check == BST_CHECKED);
    if (pressed)
        fill(dc, r, GetSysColor(COLOR_BTNSHADOW));
    else
        FillRect(dc, &r, brush);
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    frame(dc, r, line);
    if (type_of(style) == BS_DEFPUSHBUTTON) {
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        frame(dc, inner, line);
    }
    RECT label = push_label_area(r);
    if (pressed)
        label = offset(label, 1, 1);
    // The style alone is not enough: until BM_SETIMAGE has supplied an image, the text is drawn
    // instead.
    if (b.image && (style & (BS_BITMAP | BS_ICON)))
        draw_image(dc, b, label);
    else
        draw_label(hwnd, dc, b, label, label_format(style, DT_CENTER));
    if (b.focused) {
        RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        DrawFocusRect(dc, &focus);
    }
}

// For a 13 pixel box at the origin the stroke starts at (3, 6), turns at (5, 9) and runs up to
// (10, 3).
void draw_check_mark(HDC dc, const RECT& box, COLORREF colour) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, colour));
    DcSelect sel(dc, pen.get());
    int x = box.left + 3;
    int y = box.top + (box.bottom - box.top) / 2;
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + 2, y + 3);
    LineTo(dc, box.right - 3, box.top + 3);
}

void paint_check_or_radio(HWND hwnd, HDC dc, const Button& b, DWORD style) {
    RECT r = client_rect(hwnd);
    HBRUSH brush = parent_brush(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, brush);
    bool right = (style & BS_LEFTTEXT) != 0;
    RECT box = box_of(r, style);
    // A press and the disabled state share the grey face; the ink below tells them apart, since it
    // turns grey only when disabled.
    COLORREF face = GetSysColor(b.pushed || !enabled(hwnd) ? COLOR_BTNFACE : COLOR_WINDOW);
    COLORREF ink = GetSysColor(enabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (is_radio(type_of(style))) {
        GdiObject<HBRUSH> fill_brush(CreateSolidBrush(face));
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME)));
        DcSelect sb(dc, fill_brush.get());
        DcSelect sp(dc, pen.get());
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (b.check == BST_CHECKED) {
            GdiObject<HBRUSH> dot(CreateSolidBrush(ink));
            GdiObject<HPEN> dot_pen(CreatePen(PS_SOLID, 1, ink));
            // These inner selections end with the block, before the dot's brush and pen are
            // deleted and before the outer selections end.
            DcSelect db(dc, dot.get());
            DcSelect dp(dc, dot_pen.get());
            Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
        }
    } else {
        fill(dc, box, face);
        frame(dc, box, GetSysColor(COLOR_WINDOWFRAME));
        // The box has been filled afresh, so the unchecked state needs no drawing. The
        // indeterminate square is 7 by 7 in a 13 pixel box.
        if (b.check == BST_CHECKED)
            draw_check_mark(dc, box, ink);
        else if (b.check == BST_INDETERMINATE)
            fill(dc, RECT{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3},
                 GetSysColor(COLOR_BTNSHADOW));
    }
    RECT label = box_label_area(r, style);
    draw_label(hwnd, dc, b, label, label_format(style, right ? DT_RIGHT : DT_LEFT));
    if (b.focused) {
        RECT focus = inset(label, -1, 0);
        DrawFocusRect(dc, &focus);
    }
}

// Draws the frame first and then lays the title over it: a patch of background breaks the top edge
// where the text goes.
void paint_group_box(HWND hwnd, HDC dc, Button& b) {
    RECT r = client_rect(hwnd);
    HBRUSH brush = parent_brush(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, brush);
    std::u16string text = window_text(hwnd);
    DcSelect font(dc, font_or_system(b.font));
    // Measured with the font selected just above, so the stored size holds until the text or the
    // font changes.
    if (b.label.cx < 0)
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &b.label);
    SIZE extent = b.label;
    // The top edge runs through the middle of the title: a title 16 high puts it 8 pixels down.
    RECT line{r.left, r.top + extent.cy / 2, r.right, r.bottom};
    frame(dc, line, GetSysColor(COLOR_BTNSHADOW));
    if (text.empty())
        return;
    // The patch reaches 2 pixels past the text on both sides. A text 50 wide gets a patch from 8
    // to 62 and starts at 10, the left edge that group_box_title_place reports. A long title is
    // cut off before the frame's right edge.
    RECT label{r.left + kTitleLeft - 2, r.top,
               std::min<LONG>(r.left + kTitleLeft + extent.cx + 2, r.right - kTitleRight), r.top + extent.cy};
    FillRect(dc, &label, brush);
    label.left += 2;
    text_colour(dc, hwnd);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
}

UINT owner_state(HWND hwnd, const Button& b) {
    UINT state = 0;
    if (b.pushed)
        state |= ODS_SELECTED;
    if (b.focused)
        state |= ODS_FOCUS;
    if (!enabled(hwnd))
        state |= ODS_DISABLED;
    return state;
}

void owner_draw(HWND hwnd, HDC dc, const Button& b, UINT action) {
    RECT r = client_rect(hwnd);
    // Only a full drawing clears the background. For a selection or focus change the parent draws
    // over what is already there.
    if (action == ODA_DRAWENTIRE) {
        HBRUSH brush = parent_brush(hwnd, dc, WM_CTLCOLORBTN);
        FillRect(dc, &r, brush);
    }
    auto id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // A button has no items, so the item number and item data are 0. The struct can live on the
    // stack because SendMessage returns only after the parent has handled it.
    DRAWITEMSTRUCT dis{ODT_BUTTON, id, 0, action, owner_state(hwnd, b), hwnd, dc, r, 0};
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
}

// An owner-drawn button shows a press or the focus at once, as a selection or focus drawing.
void changed_look(HWND hwnd, const Button& b, UINT action) {
    if (type_of(style_of(hwnd)) != BS_OWNERDRAW) {
        redraw(hwnd);
        return;
    }
    // This path draws outside WM_PAINT, so a hidden button has to be left out here; its next
    // WM_PAINT draws the current state whole.
    if (!IsWindowVisible(hwnd))
        return;
    HDC dc = GetDC(hwnd);
    owner_draw(hwnd, dc, b, action);
    ReleaseDC(hwnd, dc);
}

bool is_group_box(HWND hwnd) {
    // The class is tested first, since other classes give the same low style bits their own
    // meanings.
    return is_class(hwnd, WC_BUTTON) && type_of(style_of(hwnd)) == BS_GROUPBOX;
}

// A group box above a sibling it overlaps would hide it: it goes to the bottom once it is
// painted, remembering where it stood for the dialog manager's walk. Other group boxes do not
// count: two that touch would otherwise keep sinking below each other, each move repainting
// both and what lies across them, for ever. A sibling that holds the whole box (a picture
// behind the window's controls) is its background: the box sinks only down to it, not under it.
void sink_group_box(HWND hwnd, Button& b) {
    RECT mine{};
    GetWindowRect(hwnd, &mine);
    bool covers = false;
    HWND background = nullptr;
    // Walks down the z-order and stops at the first visible sibling that holds the box whole.
    // Siblings below that background do not matter, as the box will not go under it.
    for (HWND s = GetWindow(hwnd, GW_HWNDNEXT); s && !background; s = GetWindow(s, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(s, &r);
        if (!IsWindowVisible(s) || is_group_box(s) || !intersects(mine, r))
            continue;
        if (r.left <= mine.left && r.top <= mine.top && r.right >= mine.right && r.bottom >= mine.bottom)
            background = s;
        else
            covers = true;
    }
    // This also ends the sinking: once no overlapping sibling is left between the box and its
    // background, a repaint moves nothing.
    if (!covers)
        return;
    // Only the first move records the neighbour. A later one would record a place the box had
    // already sunk to.
    if (!b.moved) {
        b.moved = true;
        b.logical_next = GetWindow(hwnd, GW_HWNDNEXT);
    }
    // Just above the background: below the sibling that lies on it.
    SetWindowPos(hwnd, background ? GetWindow(background, GW_HWNDPREV) : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void paint(HWND hwnd, Button& b) {
    DWORD style = style_of(hwnd);
    UINT type = type_of(style);
    // The z-order is settled before PaintDc begins painting, so the DC is taken with the siblings
    // in their new order.
    if (type == BS_GROUPBOX)
        sink_group_box(hwnd, b);
    PaintDc dc(hwnd);
    if (type == BS_OWNERDRAW)
        owner_draw(hwnd, dc, b, ODA_DRAWENTIRE);
    else if (type == BS_GROUPBOX)
        paint_group_box(hwnd, dc, b);
    else if (draws_as_push(style))
        paint_push(hwnd, dc, b, style);
    else
        paint_check_or_radio(hwnd, dc, b, style);
}

// The stylus calls this for each move while it tracks; the test for a real change keeps those
// moves from redrawing the button again and again.
void set_pushed(HWND hwnd, Button& b, bool pushed) {
    if (b.pushed == pushed)
        return;
    b.pushed = pushed;
    changed_look(hwnd, b, ODA_SELECT);
}

LRESULT set_check(HWND hwnd, Button& b, WPARAM state) {
    DWORD style = style_of(hwnd);
    UINT type = type_of(style);
    if (!is_check_box(type) && !is_radio(type))
        return 0;
    // A state above the highest one allowed is lowered to it: 2 checks a two-state box and makes a
    // three-state box indeterminate.
    UINT most = (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
    auto check = static_cast<UINT>(std::min<WPARAM>(state, most));
    if (is_radio(type)) {
        // The tab stop is put right even if the check does not change, so a repeated BM_SETCHECK
        // restores a lost WS_TABSTOP.
        DWORD tab = check == BST_CHECKED ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        if (tab != style)
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(tab));
    }
    // No notification goes out here. BN_CLICKED comes from click(), so a program that sets the
    // check itself does not hear of it.
    if (check != b.check) {
        b.check = check;
        redraw(hwnd);
    }
    return 0;
}

// The state changes before the parent gets BN_CLICKED, so its handler reads the new one. The
// change goes out as BM_SETCHECK, which lets a subclass procedure see it. Types without AUTO keep
// their state and leave it to the parent.
void click(HWND hwnd, Button& b) {
    switch (type_of(style_of(hwnd))) {
    case BS_AUTOCHECKBOX:
        SendMessage(hwnd, BM_SETCHECK, b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Steps through 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
        SendMessage(hwnd, BM_SETCHECK, (b.check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        // The messages sent in this loop can destroy windows, so IsWindow is asked again for each
        // one. The dialog code is tested before the type, because the type bits say nothing about
        // a window of another class.
        for (HWND other : group_of(hwnd))
            if (other != hwnd && IsWindow(other) &&
                (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
                type_of(style_of(other)) == BS_AUTORADIOBUTTON)
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        break;
    default:
        break;
    }
    // The messages above may have run code that destroyed this button.
    if (IsWindow(hwnd))
        notify_parent(hwnd, BN_CLICKED);
}

void stylus_down(HWND hwnd, Button& b) {
    if (type_of(style_of(hwnd)) == BS_GROUPBOX)
        return;
    SetFocus(hwnd);
    // A handler of the old focus may have run a modal loop that took the stylus release.
    if (!IsWindow(hwnd) || !(GetKeyState(VK_LBUTTON) & 0x8000))
        return;
    // A press lasts from here until stylus_up, a lost capture or stop_tracking, whichever comes
    // first.
    b.tracking = true;
    SetCapture(hwnd);
    set_pushed(hwnd, b, true);
}

void stylus_up(HWND hwnd, Button& b, LPARAM lparam) {
    if (!b.tracking)
        return;
    // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED it causes is not taken for a
    // capture lost to another window.
    b.tracking = false;
    ReleaseCapture();
    set_pushed(hwnd, b, false);
    // The click comes last because the parent's handler may destroy the button. A release outside
    // the client area only ends the press.
    if (contains(client_rect(hwnd), point_of(lparam)))
        click(hwnd, b);
}

// Ends a press without a click, for a button that loses the focus or is disabled. Clearing `space`
// makes the later release of the key do nothing.
void stop_tracking(HWND hwnd, Button& b) {
    b.space = false;
    if (b.tracking) {
        b.tracking = false;
        // The capture may already belong to another window, which must keep it.
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    set_pushed(hwnd, b, false);
}

LRESULT set_image(HWND hwnd, Button& b, WPARAM type, LPARAM image) {
    if (type != IMAGE_BITMAP && type != IMAGE_ICON)
        return 0;
    // The button has room for one image. The old handle goes back to the caller only if it is of
    // the type being set; putting an icon over a bitmap returns 0. Neither image is deleted here.
    HANDLE old = b.image_type == type ? b.image : nullptr;
    b.image = reinterpret_cast<HANDLE>(image);
    b.image_type = static_cast<UINT>(type);
    redraw(hwnd);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    std::shared_ptr<Button> b = Slot::for_message(hwnd, message);
    // A window without state, such as one whose slot is already destroyed, gets the default
    // handling.
    if (!b)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_GETDLGCODE:
        return dialog_code(style_of(hwnd));
    case WM_NCHITTEST:
        if (type_of(style_of(hwnd)) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself, so erasing it first would only paint it
        // twice.
        return 1;
    case WM_PAINT:
        paint(hwnd, *b);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair counts as an ordinary one, so two fast taps give two
    // clicks.
    case WM_LBUTTONDBLCLK:
        stylus_down(hwnd, *b);
        return 0;
    case WM_MOUSEMOVE:
        // Sliding off the button lifts it and sliding back presses it again; tracking goes on
        // either way until the stylus is lifted.
        if (b->tracking)
            set_pushed(hwnd, *b, contains(client_rect(hwnd), point_of(lparam)));
        return 0;
    case WM_LBUTTONUP:
        stylus_up(hwnd, *b, lparam);
        return 0;
    case WM_CAPTURECHANGED:
        if (b->tracking && reinterpret_cast<HWND>(lparam) != hwnd) {
            b->tracking = false;
            set_pushed(hwnd, *b, false);
        }
        return 0;
    case WM_KEYDOWN:
        // A held key repeats this message; set_pushed ignores the repeats. Space is ignored while
        // the stylus holds the button, so the two presses cannot mix.
        if (wparam == VK_SPACE && !b->tracking && type_of(style_of(hwnd)) != BS_GROUPBOX) {
            b->space = true;
            set_pushed(hwnd, *b, true);
        }
        return 0;
    case WM_KEYUP:
        // A release counts only if the key went down here, not when the focus arrived with Space
        // already held.
        if (wparam == VK_SPACE && b->space) {
            b->space = false;
            set_pushed(hwnd, *b, false);
            click(hwnd, *b);
        }
        return 0;
    case WM_SETFOCUS:
        b->focused = true;
        changed_look(hwnd, *b, ODA_FOCUS);
        if (style_of(hwnd) & BS_NOTIFY)
            notify_parent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Cleared first, so that an owner-drawn button lifted by stop_tracking is already drawn
        // without the focus. That drawing reaches the parent, hence the IsWindow tests that
        // follow.
        b->focused = false;
        stop_tracking(hwnd, *b);
        if (IsWindow(hwnd))
            changed_look(hwnd, *b, ODA_FOCUS);
        if (IsWindow(hwnd) && (style_of(hwnd) & BS_NOTIFY))
            notify_parent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wparam)
            stop_tracking(hwnd, *b);
        redraw(hwnd);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wparam, lparam);
        // The new text has another width, so the group box has to measure its title again.
        b->label = SIZE{-1, -1};
        redraw(hwnd);
        return r;
    }
    case WM_SETFONT:
        b->font = reinterpret_cast<HFONT>(wparam);
        b->label = SIZE{-1, -1};
        if (lparam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(b->font);
    case BM_GETCHECK:
        return b->check;
    case BM_SETCHECK:
        return set_check(hwnd, *b, wparam);
    case BM_GETSTATE:
        // The check takes the two low bits, so the flags can be added: checked with the focus
        // reads 0x0009.
        return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes the look alone: no capture is taken and no click follows when it is switched
        // off.
        set_pushed(hwnd, *b, wparam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = style_of(hwnd);
        // Only the low half, which holds the button's own styles, is replaced; the WS_ flags above
        // it stay. Style 0x50010000 with wparam 1 becomes 0x50010001.
        DWORD changed = (style & 0xFFFF0000u) | (static_cast<DWORD>(wparam) & 0xFFFFu);
        if (changed != style)
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
        if (lparam)
            redraw(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (enabled(hwnd))
            click(hwnd, *b);
        return 0;
    case BM_GETIMAGE:
        return b->image_type == wparam ? reinterpret_cast<LRESULT>(b->image) : 0;
    case BM_SETIMAGE:
        return set_image(hwnd, *b, wparam, lparam);
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

// Tells where a group box stood before it sank. On false *logical_next is left untouched, and the
// window's real neighbour holds.
bool moved_group_box(HWND child, HWND* logical_next) {
    if (!is_class(child, WC_BUTTON))
        return false;
    std::shared_ptr<Button> b = Slot::get(child);
    if (!b || !b->moved)
        return false;
    *logical_next = b->logical_next;
    return true;
}

WNDPROC button_procedure() {
    return button_proc;
}

} // namespace olza::controls

// Uses the same areas and formats as the painting code, for the button in its unpressed state.
// Image buttons, group boxes and owner-drawn buttons give nullopt.
std::optional<olza::TextPlace> olza::button_label_place(HWND control) {
    const DWORD style = controls::style_of(control);
    const UINT type = controls::type_of(style);
    if (style & (BS_BITMAP | BS_ICON))
        return std::nullopt;
    const RECT r = controls::client_rect(control);
    if (controls::draws_as_push(style))
        return TextPlace{controls::push_label_area(r),
                         controls::label_format(style, DT_CENTER) | DT_NOPREFIX};
    if (controls::is_check_box(type) || controls::is_radio(type))
        return TextPlace{controls::box_label_area(r, style),
                         controls::label_format(style, (style & BS_LEFTTEXT) ? DT_RIGHT : DT_LEFT) |
                             DT_NOPREFIX};
    return std::nullopt;
}

std::optional<olza::TextPlace> olza::group_box_title_place(HWND control) {
    if (controls::type_of(controls::style_of(control)) != BS_GROUPBOX)
        return std::nullopt;
    const RECT r = controls::client_rect(control);
    // The rectangle runs down to the bottom of the box, but without DT_VCENTER the text sits at
    // its top, where it is painted.
    return TextPlace{RECT{r.left + controls::kTitleLeft, r.top, r.right - controls::kTitleRight, r.bottom},
                     DT_SINGLELINE | DT_LEFT | DT_NOPREFIX};
}
