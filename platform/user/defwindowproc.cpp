// DefWindowProc: what every window does with the messages its procedure leaves alone.

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/frame_metrics.h"
#include "platform/user/geometry.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_ops.h"

#include <algorithm>

namespace olza::user {
namespace {

// The title is changed under the lock, but paint_frame runs after the lock's scope has ended, so
// the decision to repaint is carried out in a local. A null text is stored as an empty title, and
// an unknown window gives FALSE.
LRESULT set_text(HWND hwnd, LPCWSTR text) {
    bool repaint = false;
    {
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return FALSE;
        w->text = text ? text : u"";
        repaint = has_caption(w->style) && visible_chain(*w);
    }
    // The caption shows the new title at once, so that whatever a subclass draws on the caption
    // right after the default handling stays.
    if (repaint)
        paint_frame(hwnd);
    return TRUE;
}

// max_count includes the terminating zero. With the title "Survey" and max_count 4, n is min(6, 3)
// = 3, so the buffer gets "Sur" and a zero, and 3 is returned. A max_count of 0 has to be turned
// away first, because max_count - 1 would wrap round to a huge unsigned number.
LRESULT get_text(HWND hwnd, WPARAM max_count, LPWSTR buffer) {
    auto lk = lock();
    Window* w = find(hwnd);
    if (!w || !buffer || max_count == 0)
        return 0;
    size_t n = std::min(w->text.size(), static_cast<size_t>(max_count - 1));
    std::copy_n(w->text.data(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// Returns 1 when the client area was filled and 0 when it was not, either because the class has no
// background brush or because the window is gone. The stored client rectangle is moved to start at
// 0, 0, where the device context's client coordinates begin.
LRESULT erase_background(HWND hwnd, HDC dc) {
    HBRUSH brush = nullptr;
    RECT client{};
    {
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return 0;
        brush = w->cls->background;
        client = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    }
    if (!brush)
        return 0;
    FillRect(dc, &client, brush);
    return 1;
}

// The text and background colours set on the device context go with the returned brush, so the
// ground behind a control's letters matches the rest of it. Edit and list boxes get the window
// colours, the other kinds the button face. The brush is a system one, which the receiver must not
// delete.
LRESULT control_colour(HDC dc, UINT message) {
    bool window_coloured = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int back = window_coloured ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(window_coloured ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(back));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

// A caption button acts on release, and only if the release is over the button that was pressed.
// Press on HTCLOSE and release on HTCAPTION: pressed is HTCLOSE, nc_pressed goes back to 0, the
// frame is repainted and no command is sent. A press elsewhere on the frame changes nothing.
void nc_button(HWND hwnd, int hit, bool down) {
    int pressed = 0;
    bool repaint = false;
    {
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return;
        pressed = w->nc_pressed;
        if (down) {
            if (hit != HTCLOSE && hit != kHitOkButton)
                return;
            w->nc_pressed = hit;
        } else {
            w->nc_pressed = 0;
        }
        // A release with no earlier press leaves the frame as it was, so it needs no repaint.
        repaint = down || pressed != 0;
    }
    if (repaint)
        paint_frame(hwnd);
    if (down || pressed == 0 || pressed != hit)
        return;
    // Closing goes the long way, WM_SYSCOMMAND, then WM_CLOSE, then DestroyWindow, so the window's
    // own procedure can step in at each message before the default destroys the window.
    if (hit == HTCLOSE)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

// WM_MOVE and WM_SIZE come from here, so a procedure that handles WM_WINDOWPOSCHANGED without
// passing it on does not get them from the default handling. The geometry is copied under the lock
// and the messages go out after it is released, since their handlers may call back into the window
// functions.
void position_changed(HWND hwnd, const WINDOWPOS* pos) {
    RECT client{};
    bool maximized = false;
    {
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return;
        client = client_rect_in_parent(*w);
        maximized = w->maximized;
    }
    if (!(pos->flags & kNoClientMove))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (!(pos->flags & kNoClientSize))
        SendMessage(hwnd, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

} // namespace
} // namespace olza::user

using namespace olza::user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lparam);
        if (cs && cs->lpszName) {
            auto lk = lock();
            if (Window* w = find(hwnd))
                w->text = cs->lpszName;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lparam);
        if (!r)
            return 0;
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return 0;
        // default_client is given just a width and height, so its answer counts from the window's
        // corner and the corner is added back. With *r {100, 50, 300, 250} and c {2, 20, 198, 198}
        // the client becomes {102, 70, 298, 248}. The new rectangle is complete before it is
        // assigned, so reading r while replacing it does no harm.
        RECT c = default_client(w->style, w->ex_style, r->right - r->left, r->bottom - r->top);
        *r = RECT{r->left + c.left, r->top + c.top, r->left + c.right, r->top + c.bottom};
        return 0;
    }
    case WM_NCHITTEST: {
        auto lk = lock();
        Window* w = find(hwnd);
        return w ? default_hit_test(*w, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) : HTNOWHERE;
    }
    case WM_NCPAINT:
        paint_frame(hwnd);
        return 0;
    case WM_NCACTIVATE: {
        bool repaint = false;
        {
            auto lk = lock();
            Window* w = find(hwnd);
            if (!w)
                return TRUE;
            // The state is recorded even when there is no visible caption to repaint now.
            w->nc_active = wparam != 0;
            repaint = has_caption(w->style) && visible_chain(*w);
        }
        if (repaint)
            paint_frame(hwnd);
        return TRUE;
    }
    case WM_NCLBUTTONDOWN:
        nc_button(hwnd, static_cast<int>(wparam), true);
        return 0;
    case WM_NCLBUTTONUP:
        nc_button(hwnd, static_cast<int>(wparam), false);
        return 0;
    case WM_SETTEXT:
        return set_text(hwnd, reinterpret_cast<LPCWSTR>(lparam));
    case WM_GETTEXT:
        return get_text(hwnd, wparam, reinterpret_cast<LPWSTR>(lparam));
    case WM_GETTEXTLENGTH: {
        auto lk = lock();
        Window* w = find(hwnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair validates the window even though nothing is drawn in
        // between; without it the window would keep getting WM_PAINT.
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return erase_background(hwnd, reinterpret_cast<HDC>(wparam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return control_colour(reinterpret_cast<HDC>(wparam), message);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so they are masked
        // off before comparing: SC_CLOSE + 3 still closes. Other system commands do nothing here.
        if ((wparam & 0xFFF0u) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE)
            set_focus(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (lparam)
            position_changed(hwnd, reinterpret_cast<const WINDOWPOS*>(lparam));
        return 0;
    case WM_SETREDRAW: {
        auto lk = lock();
        // Turning redraw on again just clears the flag; nothing is invalidated here.
        if (Window* w = find(hwnd))
            w->redraw_off = wparam == 0;
        return 0;
    }
    case WM_CANCELMODE: {
        bool release = false;
        {
            auto lk = lock();
            // Capture held by another window is left alone. The test is made under the lock, the
            // release after it.
            release = state().capture == hwnd;
        }
        if (release)
            ReleaseCapture();
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return 1; // activate
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return proc ? proc(hwnd, message, wparam, lparam) : DefWindowProc(hwnd, message, wparam, lparam);
}
