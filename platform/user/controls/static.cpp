// The "Static" control.

#include "platform/user/controls/static.h"

#include "platform/user/bitmap_resource.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/control_base.h"
#include "platform/user/controls/icon.h"
#include "platform/user/controls/registration.h"
#include "platform/user/controls/text_place.h"
#include "platform/user/resource.h"

namespace olza::controls {
namespace {

// Everything one control remembers between messages. The create function fills it from the
// template, set_image swaps pictures, and the paint functions read it. font, icon and bitmap are
// what is drawn and may be the caller's handles; the two own_ fields mark which of them the
// control must free. An own_ handle that is set is therefore the picture on show, never a second
// one.
struct Static {
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    // Pictures loaded from the template's resource name belong to the control.
    GdiObject<HBITMAP> own_bitmap;
    HICON own_icon = nullptr;
};
using Slot = StateSlot<Static>;

// The type is a number inside the mask, not a set of flags, so callers compare it with == after
// the other style bits are gone: SS_CENTER | SS_NOTIFY gives SS_CENTER.
DWORD type_of(DWORD style) {
    return style & SS_TYPEMASK;
}

bool is_text(DWORD type) {
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

// Gives 0 x 0 when there is no picture, when GetObject fails and for types that hold no picture.
// fit_to_picture takes that as a sign to leave the window alone.
SIZE picture_size(const Static& s, DWORD type) {
    if (type == SS_ICON)
        return s.icon ? icon_size(s.icon) : SIZE{0, 0};
    BITMAP bm{};
    if (type == SS_BITMAP && s.bitmap && GetObject(s.bitmap, sizeof bm, &bm))
        return SIZE{bm.bmWidth, bm.bmHeight};
    return SIZE{0, 0};
}

// A picture static takes the picture's size, unless it centres the picture in its own area.
void fit_to_picture(HWND hwnd, const Static& s) {
    DWORD style = style_of(hwnd);
    DWORD type = type_of(style);
    // With SS_CENTERIMAGE or SS_REALSIZECONTROL the control keeps the size it was made with.
    // Otherwise a 100 x 20 control given a 32 x 32 icon becomes 32 x 32, its top left corner
    // staying put because of SWP_NOMOVE.
    if ((type != SS_ICON && type != SS_BITMAP) || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)))
        return;
    SIZE size = picture_size(s, type);
    if (size.cx > 0 && size.cy > 0)
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The template names the picture by its resource name in place of the text.
LRESULT create(HWND hwnd, Static& s, LPARAM lparam) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
    DWORD type = type_of(static_cast<DWORD>(cs->style));
    // The IS_INTRESOURCE test has to come before the dereference: a numeric id such as 101 travels
    // in the pointer itself, and reading through it would fault.
    if ((type == SS_ICON || type == SS_BITMAP) && cs->lpszName &&
        (IS_INTRESOURCE(cs->lpszName) || *cs->lpszName)) {
        if (type == SS_ICON) {
            // A failed load leaves both handles null and does not stop the creation; the control
            // then has no picture and keeps its size.
            s.own_icon = LoadIcon(cs->hInstance, cs->lpszName);
            s.icon = s.own_icon;
        } else {
            s.own_bitmap.reset(LoadBitmap(cs->hInstance, cs->lpszName));
            s.bitmap = s.own_bitmap.get();
        }
        // A numeric id is not a string, so DefWindowProc must not be handed it as window text. The
        // change is made in a copy, which leaves the caller's CREATESTRUCT as it was.
        CREATESTRUCT copy = *cs;
        copy.lpszName = IS_INTRESOURCE(cs->lpszName) ? u"" : cs->lpszName;
        return DefWindowProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&copy));
    }
    return DefWindowProc(hwnd, WM_NCCREATE, 0, lparam);
}

UINT text_format(DWORD style) {
    // DT_NOPREFIX draws an ampersand as it stands instead of underlining the character after it.
    UINT format = DT_NOPREFIX;
    switch (type_of(style)) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        format |= DT_SINGLELINE;
        break;
    // With neither DT_WORDBREAK nor DT_SINGLELINE, lines end just at the line breaks in the text,
    // and long ones run past the edge.
    case SS_LEFTNOWORDWRAP:
        break;
    default:
        format |= DT_WORDBREAK;
        break;
    }
    // DrawText honours DT_VCENTER for a single line, so word breaking has to go. SS_CENTER |
    // SS_CENTERIMAGE ends as DT_NOPREFIX | DT_CENTER | DT_SINGLELINE | DT_VCENTER.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void paint_text(HWND hwnd, HDC dc, const Static& s, DWORD style) {
    RECT r = client_rect(hwnd);
    std::u16string text = window_text(hwnd);
    DcSelect font(dc, font_or_system(s.font));
    // This runs after paint has asked the parent for its colours, so on a disabled control the
    // grey wins over the parent's text colour.
    if (!enabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, text_format(style));
}

void paint_picture(HWND hwnd, HDC dc, const Static& s, DWORD style) {
    RECT r = client_rect(hwnd);
    SIZE size = picture_size(s, type_of(style));
    int x = 0;
    int y = 0;
    // A 32 pixel wide picture in a 100 pixel client area starts at x = 34. In one of 20 pixels it
    // starts at -6, so both sides are cut alike.
    if (style & SS_CENTERIMAGE) {
        x = (r.right - size.cx) / 2;
        y = (r.bottom - size.cy) / 2;
    }
    if (type_of(style) == SS_ICON) {
        if (s.icon)
            DrawIcon(dc, x, y, s.icon);
        return;
    }
    if (!s.bitmap)
        return;
    // BitBlt needs a DC as its source, so the bitmap is selected into a memory DC. sel is declared
    // after mem and is thus destroyed first, while that DC still exists.
    UniqueDc mem(CreateCompatibleDC(dc));
    DcSelect sel(mem, s.bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
}

void paint_shape(HWND hwnd, HDC dc, DWORD type) {
    RECT r = client_rect(hwnd);
    // The black types keep this default, so they follow the system's window frame colour rather
    // than a fixed black.
    int colour = COLOR_WINDOWFRAME;
    if (type == SS_GRAYRECT || type == SS_GRAYFRAME)
        colour = COLOR_BTNSHADOW;
    else if (type == SS_WHITERECT || type == SS_WHITEFRAME)
        colour = COLOR_WINDOW;
    if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
        fill(dc, r, GetSysColor(colour));
        return;
    }
    if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) {
        frame(dc, r, GetSysColor(colour));
        return;
    }
    // Whatever is neither a filled rectangle nor a plain frame gets here. The two line types draw
    // one side of the etched edge, any other type all four.
    UINT sides = type == SS_ETCHEDHORZ ? BF_TOP : type == SS_ETCHEDVERT ? BF_LEFT : BF_RECT;
    DrawEdge(dc, &r, EDGE_ETCHED, sides);
}

void paint(HWND hwnd, const Static& s) {
    DWORD style = style_of(hwnd);
    DWORD type = type_of(style);
    PaintDc dc(hwnd);
    RECT r = client_rect(hwnd);
    // The parent draws the whole control: no brush is asked for, nothing is filled and SS_SUNKEN
    // adds no edge. The PaintDc above is made even without a parent, so the paint request is still
    // answered.
    if (type == SS_OWNERDRAW) {
        auto id = static_cast<UINT>(GetDlgCtrlID(hwnd));
        DRAWITEMSTRUCT dis{ODT_STATIC, id, 0, ODA_DRAWENTIRE, enabled(hwnd) ? 0u : ODS_DISABLED, hwnd,
                           dc,         r,  0};
        if (HWND parent = GetParent(hwnd))
            SendMessage(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    HBRUSH brush = parent_brush(hwnd, dc, WM_CTLCOLORSTATIC);
    // The filled rectangles cover the whole client area in paint_shape, so a background under them
    // would be wasted. The parent has been asked for its brush by then all the same.
    if (type != SS_BLACKRECT && type != SS_GRAYRECT && type != SS_WHITERECT) {
        FillRect(dc, &r, brush);
        text_over_fill(dc, brush);
    }
    if (is_text(type))
        paint_text(hwnd, dc, s, style);
    else if (type == SS_ICON || type == SS_BITMAP)
        paint_picture(hwnd, dc, s, style);
    else
        paint_shape(hwnd, dc, type);
    // Drawn last, or the fill and the picture would cover it.
    if (style & SS_SUNKEN)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
}

// Returns the picture shown before, or 0 with nothing changed for an unknown type. If the control
// loaded A and is then given B, A goes back to the caller to free and B stays the caller's.
// Setting A again keeps it owned. A null image clears the picture but not the control's size.
LRESULT set_image(HWND hwnd, Static& s, WPARAM type, HANDLE image) {
    LRESULT old = 0;
    if (type == IMAGE_ICON) {
        old = reinterpret_cast<LRESULT>(s.icon);
        s.icon = static_cast<HICON>(image);
        // The old picture now belongs to whoever receives it.
        if (s.own_icon && s.own_icon != s.icon)
            s.own_icon = nullptr;
    } else if (type == IMAGE_BITMAP) {
        old = reinterpret_cast<LRESULT>(s.bitmap);
        s.bitmap = static_cast<HBITMAP>(image);
        if (s.own_bitmap && s.own_bitmap.get() != s.bitmap)
            s.own_bitmap.release();
    } else {
        return 0;
    }
    fit_to_picture(hwnd, s);
    redraw(hwnd);
    return old;
}

LRESULT static_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The local shared_ptr keeps the state alive until the message is done, even if the parent
    // destroys the control while handling a notification.
    std::shared_ptr<Static> s = Slot::for_message(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_NCCREATE:
        return create(hwnd, *s, lparam);
    case WM_CREATE:
        // The picture was loaded at WM_NCCREATE, which comes before WM_CREATE, so its size is
        // known here.
        fit_to_picture(hwnd, *s);
        return 0;
    case WM_NCDESTROY:
        // The icon is a bare handle and must be destroyed by hand; own_bitmap frees itself along
        // with the state.
        if (s->own_icon)
            DestroyIcon(s->own_icon);
        Slot::destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return (style_of(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    // Claims the erasing as done, because paint fills the background itself or leaves it to the
    // parent.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
        if (style_of(hwnd) & SS_NOTIFY)
            notify_parent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style_of(hwnd) & SS_NOTIFY)
            notify_parent(hwnd, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        redraw(hwnd);
        if (style_of(hwnd) & SS_NOTIFY)
            notify_parent(hwnd, wparam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_SETTEXT: {
        // The new text must be stored first, since paint_text reads it back from the window.
        LRESULT r = DefWindowProc(hwnd, message, wparam, lparam);
        redraw(hwnd);
        return r;
    }
    case WM_SETFONT:
        // The handle is merely remembered; the font stays the caller's and has to outlive its use
        // here.
        s->font = reinterpret_cast<HFONT>(wparam);
        if (lparam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case STM_SETICON:
        // STM_SETICON carries the handle in wparam, whereas STM_SETIMAGE has the picture type
        // there and the handle in lparam.
        return set_image(hwnd, *s, IMAGE_ICON, reinterpret_cast<HANDLE>(wparam));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    case STM_SETIMAGE:
        return set_image(hwnd, *s, wparam, reinterpret_cast<HANDLE>(lparam));
    case STM_GETIMAGE:
        return wparam == IMAGE_ICON     ? reinterpret_cast<LRESULT>(s->icon)
               : wparam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->bitmap)
                                        : 0;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

WNDPROC static_procedure() {
    return static_proc;
}

} // namespace olza::controls

// Gives the client rectangle and the same DrawText flags that paint_text uses, so a caller can
// work out where the text lies. The window class is not checked: the style bits are read as those
// of a static, so pass nothing else.
std::optional<olza::TextPlace> olza::static_text_place(HWND control) {
    const DWORD style = controls::style_of(control);
    if (!controls::is_text(controls::type_of(style)))
        return std::nullopt;
    return TextPlace{controls::client_rect(control), controls::text_format(style)};
}
