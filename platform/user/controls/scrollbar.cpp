// The "ScrollBar" control and the scroll-bar calls.

#include "platform/user/controls/scrollbar.h"

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/user/controls/control_base.h"
#include "platform/user/controls/registration.h"
#include "platform/user/controls/scroll_geometry.h"

#include <algorithm>

namespace olza::controls {
namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// Milliseconds: a held part waits longer before its first repeat than between later ones, so a
// short tap scrolls once.
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 100;

// State of one control. The stylus and the keys never change range.pos: they only send scroll
// codes to the parent, and the position moves when an SBM_ message sets it.
struct ScrollBar {
    // pos is clamped to min..scroll_limit by each message that sets it, and max is never stored
    // below min.
    ScrollState range;
    UINT arrows_off = ESB_ENABLE_BOTH;
    ScrollPart pressed = ScrollPart::none; // the part the stylus holds
    bool over = false;                     // the stylus is still over that part
    int grab = 0;                          // thumb drag: stylus offset from the thumb's edge
    // Last position reported in a thumb drag. The thumb is drawn from range.pos, so it follows the
    // stylus only if the parent sets the position in answer to SB_THUMBTRACK.
    int track_pos = 0;
    int key_code = -1; // a key sent this code; its release sends SB_ENDSCROLL
};
using Slot = StateSlot<ScrollBar>;

bool vertical(HWND hwnd) {
    return (style_of(hwnd) & SBS_VERT) != 0;
}

ScrollGeometry geometry(HWND hwnd, const ScrollBar& s) {
    return scroll_geometry(client_rect(hwnd), vertical(hwnd), s.range);
}

// The position travels in the high word of wparam, so it is cut to 16 bits: 70000 arrives as 4464.
// During a drag, SIF_TRACKPOS gives the parent the full value. The parent runs before this returns
// and may change the range, end the press or destroy the window, so callers check again before
// they go on.
void send_scroll(HWND hwnd, int code, int pos) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                    reinterpret_cast<LPARAM>(hwnd));
}

int code_of(ScrollPart part) {
    switch (part) {
    case ScrollPart::arrow_back:
        return SB_LINEUP;
    case ScrollPart::arrow_forward:
        return SB_LINEDOWN;
    case ScrollPart::page_back:
        return SB_PAGEUP;
    case ScrollPart::page_forward:
        return SB_PAGEDOWN;
    default:
        // The thumb and "none" have no code to repeat; repeat() stops its timer on this value.
        return -1;
    }
}

// Concerns the arrows alone: paging and dragging go on working with both arrows off.
bool arrow_off(const ScrollBar& s, ScrollPart part) {
    return (part == ScrollPart::arrow_back && (s.arrows_off & ESB_DISABLE_LTUP)) ||
           (part == ScrollPart::arrow_forward && (s.arrows_off & ESB_DISABLE_RTDN));
}

void paint(HWND hwnd, const ScrollBar& s) {
    PaintDc dc(hwnd);
    HBRUSH track = parent_brush(hwnd, dc, WM_CTLCOLORSCROLLBAR);
    // The arrows turn grey only when the window is disabled or both arrows are off; a single
    // disabled arrow looks like a working one.
    bool on = enabled(hwnd) && s.arrows_off != ESB_DISABLE_BOTH;
    draw_scroll_bar(dc, geometry(hwnd, s), track, s.over ? s.pressed : ScrollPart::none, on);
}

void stylus_down(HWND hwnd, ScrollBar& s, POINT pt) {
    if (style_of(hwnd) & WS_TABSTOP)
        SetFocus(hwnd);
    // SetFocus runs other windows' code, which may destroy this one or last until the stylus is up
    // again. A press begun after that would have no release to end it.
    if (!IsWindow(hwnd) || !(GetKeyState(VK_LBUTTON) & 0x8000))
        return;
    ScrollGeometry g = geometry(hwnd, s);
    ScrollPart part = scroll_hit(g, pt);
    if (part == ScrollPart::none || arrow_off(s, part))
        return;
    s.pressed = part;
    s.over = true;
    SetCapture(hwnd);
    if (part == ScrollPart::thumb) {
        // Keeping the offset stops the thumb from jumping to the stylus: with the thumb at 46 and
        // the stylus at 50, grab is 4, and a move to 60 asks for edge 56.
        s.grab = g.vertical ? pt.y - g.thumb.top : pt.x - g.thumb.left;
        // A tap on the thumb without a move then ends with SB_THUMBPOSITION at the unchanged
        // position.
        s.track_pos = s.range.pos;
        redraw(hwnd);
        return;
    }
    redraw(hwnd);
    send_scroll(hwnd, code_of(part), 0);
    // The parent may have ended the press while it handled the code; a timer started now would
    // outlive the KillTimer of stylus_up.
    if (IsWindow(hwnd) && s.pressed == part)
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
}

void stylus_move(HWND hwnd, ScrollBar& s, POINT pt) {
    if (s.pressed == ScrollPart::none)
        return;
    ScrollGeometry g = geometry(hwnd, s);
    if (s.pressed == ScrollPart::thumb) {
        // Only the coordinate along the bar counts, so the drag goes on when the stylus strays
        // sideways off the control.
        int edge = (g.vertical ? pt.y : pt.x) - s.grab;
        int pos = scroll_position_at(g, s.range, edge);
        // Many moves fall on the same position; the parent hears only changes.
        if (pos != s.track_pos) {
            s.track_pos = pos;
            send_scroll(hwnd, SB_THUMBTRACK, pos);
        }
        return;
    }
    bool over = scroll_hit(g, pt) == s.pressed;
    if (over != s.over) {
        s.over = over;
        redraw(hwnd);
    }
}

// Ends a press for every cause: stylus lifted, capture lost or control disabled. Without a press
// it does nothing, so it may be called at any time.
void stylus_up(HWND hwnd, ScrollBar& s) {
    if (s.pressed == ScrollPart::none)
        return;
    ScrollPart part = s.pressed;
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back to this window: with the
    // press still set, the end would be reported twice.
    s.pressed = ScrollPart::none;
    s.over = false;
    KillTimer(hwnd, kRepeatTimer);
    // After a lost capture another window may hold it, and releasing would take it away from that
    // one.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    redraw(hwnd);
    if (part == ScrollPart::thumb)
        send_scroll(hwnd, SB_THUMBPOSITION, s.track_pos);
    if (IsWindow(hwnd))
        send_scroll(hwnd, SB_ENDSCROLL, 0);
}

void repeat(HWND hwnd, ScrollBar& s) {
    int code = code_of(s.pressed);
    if (code < 0) {
        KillTimer(hwnd, kRepeatTimer);
        return;
    }
    // Setting the same timer id again replaces the long first delay with the short one. It comes
    // before the send, so that a press ended by the parent still leaves the timer killed.
    SetTimer(hwnd, kRepeatTimer, kNextRepeat, nullptr);
    // A page repeat stops once the thumb has reached the stylus.
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(hwnd, &pt);
    // The timer runs on while the stylus is off the part, so sliding back onto it resumes the
    // scrolling.
    if (s.over && scroll_hit(geometry(hwnd, s), pt) == s.pressed)
        send_scroll(hwnd, code, 0);
}

// Both arrow pairs work whatever the bar's direction. A key held down sends its code again with
// each WM_KEYDOWN, and the release sends one SB_ENDSCROLL.
void key_down(HWND hwnd, ScrollBar& s, WPARAM vk) {
    int code = -1;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return;
    }
    s.key_code = code;
    send_scroll(hwnd, code, 0);
}

// scroll_limit is never below min, which std::clamp needs of its bounds.
int clamp_pos(const ScrollState& r, int pos) {
    return std::clamp(pos, r.min, scroll_limit(r));
}

// The order matters: the page is cut to the new range, and the position to the new range and page.
// With 0..99 and page 10, position 95 becomes 90. Returns the resulting position; a null info
// changes nothing.
LRESULT set_info(HWND hwnd, ScrollBar& s, const SCROLLINFO* info, bool repaint) {
    if (!info)
        return s.range.pos;
    if (info->fMask & SIF_RANGE) {
        s.range.min = info->nMin;
        s.range.max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        s.range.page =
            static_cast<int>(std::min<UINT>(info->nPage, static_cast<UINT>(s.range.max - s.range.min + 1)));
    if (info->fMask & SIF_POS)
        s.range.pos = info->nPos;
    // Done even without SIF_POS, since a smaller range or larger page can leave the old position
    // beyond the limit.
    s.range.pos = clamp_pos(s.range, s.range.pos);
    if (repaint)
        redraw(hwnd);
    return s.range.pos;
}

// Fills only the fields named in fMask, which the caller must set beforehand.
BOOL get_info(const ScrollBar& s, SCROLLINFO* info) {
    if (!info)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.range.min;
        info->nMax = s.range.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = static_cast<UINT>(s.range.page);
    if (info->fMask & SIF_POS)
        info->nPos = s.range.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s.pressed == ScrollPart::thumb ? s.track_pos : s.range.pos;
    return TRUE;
}

LRESULT scrollbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // This shared_ptr keeps the state alive until the handler returns, even if the parent destroys
    // the window during a send.
    std::shared_ptr<ScrollBar> s = Slot::for_message(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        // WM_PAINT covers the arrows, track and thumb itself; erasing first would only flicker.
        return 1;
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick taps arrives as a double click. Without
    // this case every other quick tap on an arrow would be lost.
    case WM_LBUTTONDBLCLK:
        stylus_down(hwnd, *s, point_of(lparam));
        return 0;
    case WM_MOUSEMOVE:
        stylus_move(hwnd, *s, point_of(lparam));
        return 0;
    case WM_LBUTTONUP:
        stylus_up(hwnd, *s);
        return 0;
    case WM_CAPTURECHANGED:
        // lparam is the window that gains the capture; a press goes on when that is this control
        // itself.
        if (s->pressed != ScrollPart::none && reinterpret_cast<HWND>(lparam) != hwnd)
            stylus_up(hwnd, *s);
        return 0;
    case WM_TIMER:
        if (wparam == kRepeatTimer) {
            repeat(hwnd, *s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_KEYDOWN:
        key_down(hwnd, *s, wparam);
        return 0;
    case WM_KEYUP:
        if (s->key_code >= 0) {
            s->key_code = -1;
            send_scroll(hwnd, SB_ENDSCROLL, 0);
        }
        return 0;
    case WM_ENABLE:
        // A disabled window gets no stylus input, so the release would never arrive and the press
        // has to end here.
        if (!wparam)
            stylus_up(hwnd, *s);
        redraw(hwnd);
        return 0;
    // Returns the position before the change, whereas SBM_SETSCROLLINFO returns the one after it.
    case SBM_SETPOS: {
        int old = s->range.pos;
        s->range.pos = clamp_pos(s->range, static_cast<int>(wparam));
        if (lparam && old != s->range.pos)
            redraw(hwnd);
        return old;
    }
    case SBM_GETPOS:
        return s->range.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s->range.pos;
        s->range.min = static_cast<int>(wparam);
        s->range.max = std::max(s->range.min, static_cast<int>(lparam));
        // The page may not exceed the number of positions: page 20 becomes 10 when the range
        // shrinks to 0..9. The position is clamped after it, as the limit depends on the page.
        s->range.page = std::min(s->range.page, s->range.max - s->range.min + 1);
        s->range.pos = clamp_pos(s->range, s->range.pos);
        if (message == SBM_SETRANGEREDRAW)
            redraw(hwnd);
        return old;
    }
    case SBM_GETRANGE:
        // Either pointer may be null when the caller wants one end only.
        if (wparam)
            *reinterpret_cast<int*>(wparam) = s->range.min;
        if (lparam)
            *reinterpret_cast<int*>(lparam) = s->range.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        // A new value replaces both bits, so 0 turns both arrows on again.
        s->arrows_off = static_cast<UINT>(wparam) & ESB_DISABLE_BOTH;
        redraw(hwnd);
        return TRUE;
    case SBM_SETSCROLLINFO:
        return set_info(hwnd, *s, reinterpret_cast<const SCROLLINFO*>(lparam), wparam != 0);
    case SBM_GETSCROLLINFO:
        return get_info(*s, reinterpret_cast<SCROLLINFO*>(lparam));
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

// The window scroll bars of WS_HSCROLL / WS_VSCROLL do not exist here.
bool control_bar(HWND hwnd, int bar) {
    // Each call below passes through here first and returns 0 or FALSE on failure; the last error
    // tells the two causes apart.
    if (bar != SB_CTL) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

} // namespace

WNDPROC scrollbar_procedure() {
    return scrollbar_proc;
}

} // namespace olza::controls

using namespace olza::controls;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!control_bar(hwnd, bar))
        return 0;
    // The redraw flag goes in wparam here, but in lparam for SBM_SETPOS.
    return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!control_bar(hwnd, bar))
        return FALSE;
    return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (!control_bar(hwnd, bar))
        return 0;
    return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
}

int GetScrollPos(HWND hwnd, int bar) {
    if (!control_bar(hwnd, bar))
        return 0;
    return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!control_bar(hwnd, bar))
        return FALSE;
    // The two ends fill both parameters, so the redraw flag is carried by the choice of message.
    SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(min), max);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    if (!control_bar(hwnd, bar))
        return FALSE;
    SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    if (!control_bar(hwnd, static_cast<int>(bar)))
        return FALSE;
    return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!control_bar(hwnd, bar))
        return FALSE;
    // The bar is a window of its own, so showing or hiding that window is enough and its range and
    // position stay.
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
}
