// The "msctls_trackbar32" control.

#include "platform/user/commctrl/trackbar.h"

#include "platform/core/constants.h"
#include "platform/user/commctrl/ctl_base.h"
#include "platform/user/commctrl/procedures.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace olza::commctrl {
namespace {

constexpr int kThumbLength = 10; // along the channel
constexpr int kTickRoom = 6;     // beside the channel, for the ticks
constexpr int kMargin = 2;
// Holding the stylus on the channel pages on towards it: first after 400 ms, then every 100 ms,
// until the thumb is under the stylus.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 100;

enum class Drag { none, thumb, page };

struct Trackbar {
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    int freq = 1;
    std::vector<int> ticks; // inside the range, sorted
    Drag drag = Drag::none;
    bool dragged = false; // the thumb moved during this drag
    int key_down = 0;     // a key whose release ends the action
    POINT stylus{};       // where the stylus holds the channel
    int page_code = -1;   // TB_PAGEUP or TB_PAGEDOWN while it does
};
using Slot = StateSlot<Trackbar>;

bool vertical(HWND hwnd) {
    return (style_of(hwnd) & TBS_VERT) != 0;
}

// The channel's rectangle: the thumb's centre runs from its start to its end.
RECT channel(HWND hwnd) {
    RECT r = client_rect(hwnd);
    int room = (style_of(hwnd) & TBS_NOTICKS) ? 0 : kTickRoom;
    if (vertical(hwnd)) {
        int x = (r.right - room) / 2;
        return RECT{x - 2, kMargin + kThumbLength / 2, x + 2, r.bottom - kMargin - kThumbLength / 2};
    }
    int y = (r.bottom - room) / 2;
    return RECT{kMargin + kThumbLength / 2, y - 2, r.right - kMargin - kThumbLength / 2, y + 2};
}

int channel_length(HWND hwnd) {
    RECT c = channel(hwnd);
    return std::max<int>(1, vertical(hwnd) ? c.bottom - c.top : c.right - c.left);
}

int offset_of(HWND hwnd, const Trackbar& t, int pos) {
    int64_t span = std::max<int64_t>(1, int64_t{t.max} - t.min);
    return static_cast<int>((int64_t{pos} - t.min) * channel_length(hwnd) / span);
}

RECT thumb(HWND hwnd, const Trackbar& t) {
    RECT c = channel(hwnd);
    RECT r = client_rect(hwnd);
    int room = (style_of(hwnd) & TBS_NOTICKS) ? 0 : kTickRoom;
    if (vertical(hwnd)) {
        int y = c.top + offset_of(hwnd, t, t.pos);
        return RECT{kMargin, y - kThumbLength / 2, r.right - room - kMargin, y + kThumbLength / 2};
    }
    int x = c.left + offset_of(hwnd, t, t.pos);
    return RECT{x - kThumbLength / 2, kMargin, x + kThumbLength / 2, r.bottom - room - kMargin};
}

int pos_at(HWND hwnd, const Trackbar& t, POINT pt) {
    RECT c = channel(hwnd);
    int along = vertical(hwnd) ? pt.y - c.top : pt.x - c.left;
    int len = channel_length(hwnd);
    along = std::clamp(along, 0, len);
    int64_t span = int64_t{t.max} - t.min;
    return static_cast<int>(t.min + (int64_t{along} * span + len / 2) / len);
}

void notify(HWND hwnd, int code, int pos) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    bool with_pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    SendMessage(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(code, with_pos ? static_cast<WORD>(pos) : 0), reinterpret_cast<LPARAM>(hwnd));
}

void set_pos(HWND hwnd, Trackbar& t, int64_t pos) {
    int clamped = static_cast<int>(std::clamp<int64_t>(pos, t.min, t.max));
    if (clamped != t.pos) {
        t.pos = clamped;
        redraw(hwnd);
    }
}

void auto_ticks(HWND hwnd, Trackbar& t) {
    if (!(style_of(hwnd) & TBS_AUTOTICKS))
        return;
    t.ticks.clear();
    if (t.freq <= 0)
        return;
    for (int64_t p = int64_t{t.min} + t.freq; p < t.max; p += t.freq)
        t.ticks.push_back(static_cast<int>(p));
}

void set_range(HWND hwnd, Trackbar& t, int min, int max, bool repaint) {
    // A range given the wrong way round is taken with its ends swapped.
    t.min = std::min(min, max);
    t.max = std::max(min, max);
    t.pos = std::clamp(t.pos, t.min, t.max);
    std::erase_if(t.ticks, [&](int p) { return p <= t.min || p >= t.max; });
    auto_ticks(hwnd, t);
    if (repaint)
        redraw(hwnd);
}

// A user's move: the position moves first, then the parent hears the code.
void user_move(HWND hwnd, Trackbar& t, int code) {
    int64_t pos = t.pos;
    switch (code) {
    case TB_LINEUP:
        pos -= t.line;
        break;
    case TB_LINEDOWN:
        pos += t.line;
        break;
    case TB_PAGEUP:
        pos -= t.page;
        break;
    case TB_PAGEDOWN:
        pos += t.page;
        break;
    case TB_TOP:
        pos = t.min;
        break;
    case TB_BOTTOM:
        pos = t.max;
        break;
    default:
        break;
    }
    set_pos(hwnd, t, pos);
    notify(hwnd, code, t.pos);
}

int key_code(WPARAM vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN:
        return TB_LINEDOWN;
    case VK_PRIOR:
        return TB_PAGEUP;
    case VK_NEXT:
        return TB_PAGEDOWN;
    case VK_HOME:
        return TB_TOP;
    case VK_END:
        return TB_BOTTOM;
    default:
        return -1;
    }
}

void paint(HWND hwnd, const Trackbar& t) {
    PaintDc dc(hwnd);
    RECT r = client_rect(hwnd);
    fill(dc, r, GetSysColor(COLOR_BTNFACE));
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    RECT c = channel(hwnd);
    fill(dc, c, GetSysColor(COLOR_WINDOW));
    frame(dc, c, line);
    if (!(style_of(hwnd) & TBS_NOTICKS)) {
        std::vector<int> all{t.min, t.max};
        all.insert(all.end(), t.ticks.begin(), t.ticks.end());
        for (int p : all) {
            int o = offset_of(hwnd, t, p);
            RECT tick = vertical(hwnd)
                            ? RECT{r.right - kTickRoom + 1, c.top + o, r.right - 1, c.top + o + 1}
                            : RECT{c.left + o, r.bottom - kTickRoom + 1, c.left + o + 1, r.bottom - 1};
            fill(dc, tick, line);
        }
    }
    RECT th = thumb(hwnd, t);
    fill(dc, th, GetSysColor(t.drag == Drag::thumb ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    frame(dc, th, line);
    if (GetFocus() == hwnd)
        DrawFocusRect(dc, &r);
}

void stylus_down(HWND hwnd, Trackbar& t, POINT pt) {
    if (style_of(hwnd) & WS_TABSTOP)
        SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return;
    SetCapture(hwnd);
    if (contains(thumb(hwnd, t), pt)) {
        t.drag = Drag::thumb;
        t.dragged = false;
        redraw(hwnd);
        return;
    }
    t.drag = Drag::page;
    t.stylus = pt;
    RECT th = thumb(hwnd, t);
    bool before = vertical(hwnd) ? pt.y < th.top : pt.x < th.left;
    t.page_code = before ? TB_PAGEUP : TB_PAGEDOWN;
    user_move(hwnd, t, t.page_code);
    if (IsWindow(hwnd) && t.drag == Drag::page)
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
}

// Another page while the thumb has not reached the stylus.
void repeat_page(HWND hwnd, Trackbar& t) {
    if (t.drag != Drag::page) {
        KillTimer(hwnd, kRepeatTimer);
        return;
    }
    RECT th = thumb(hwnd, t);
    bool before = vertical(hwnd) ? t.stylus.y < th.top : t.stylus.x < th.left;
    bool after = vertical(hwnd) ? t.stylus.y >= th.bottom : t.stylus.x >= th.right;
    if ((t.page_code == TB_PAGEUP && !before) || (t.page_code == TB_PAGEDOWN && !after))
        return;
    SetTimer(hwnd, kRepeatTimer, kNextRepeat, nullptr);
    user_move(hwnd, t, t.page_code);
}

void stylus_move(HWND hwnd, Trackbar& t, POINT pt) {
    if (t.drag == Drag::page)
        t.stylus = pt;
    if (t.drag != Drag::thumb)
        return;
    int pos = pos_at(hwnd, t, pt);
    if (pos == t.pos)
        return;
    t.dragged = true;
    set_pos(hwnd, t, pos);
    notify(hwnd, TB_THUMBTRACK, t.pos);
}

void stylus_up(HWND hwnd, Trackbar& t) {
    Drag was = t.drag;
    bool dragged = t.dragged;
    t.drag = Drag::none;
    t.dragged = false;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (was == Drag::none)
        return;
    redraw(hwnd);
    if (was == Drag::thumb && dragged)
        notify(hwnd, TB_THUMBPOSITION, t.pos);
    notify(hwnd, TB_ENDTRACK, 0);
}

LRESULT procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto state = Slot::for_message(hwnd, message);
    if (!state)
        return DefWindowProc(hwnd, message, wparam, lparam);
    Trackbar& t = *state;
    switch (message) {
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        break;
    case WM_CREATE:
        auto_ticks(hwnd, t);
        break;
    case WM_PAINT:
        paint(hwnd, t);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        redraw(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        stylus_down(hwnd, t, point_of(lparam));
        return 0;
    case WM_MOUSEMOVE:
        stylus_move(hwnd, t, point_of(lparam));
        return 0;
    case WM_LBUTTONUP:
        stylus_up(hwnd, t);
        return 0;
    case WM_TIMER:
        if (wparam != kRepeatTimer)
            break;
        repeat_page(hwnd, t);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd && t.drag != Drag::none) {
            t.drag = Drag::none;
            KillTimer(hwnd, kRepeatTimer);
            redraw(hwnd);
        }
        return 0;
    case WM_KEYDOWN: {
        int code = key_code(wparam);
        if (code < 0)
            break;
        t.key_down = static_cast<int>(wparam);
        user_move(hwnd, t, code);
        return 0;
    }
    case WM_KEYUP:
        if (t.key_down != 0 && static_cast<int>(wparam) == t.key_down) {
            t.key_down = 0;
            notify(hwnd, TB_ENDTRACK, 0);
            return 0;
        }
        break;
    case TBM_GETPOS:
        return t.pos;
    case TBM_GETRANGEMIN:
        return t.min;
    case TBM_GETRANGEMAX:
        return t.max;
    case TBM_SETPOS:
        set_pos(hwnd, t, static_cast<LONG>(lparam));
        return 0;
    case TBM_SETRANGE:
        set_range(hwnd, t, static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam)),
                  wparam != 0);
        return 0;
    case TBM_SETRANGEMIN:
        set_range(hwnd, t, static_cast<LONG>(lparam), t.max, wparam != 0);
        return 0;
    case TBM_SETRANGEMAX:
        set_range(hwnd, t, t.min, static_cast<LONG>(lparam), wparam != 0);
        return 0;
    case TBM_SETLINESIZE:
        return std::exchange(t.line, static_cast<int>(lparam));
    case TBM_GETLINESIZE:
        return t.line;
    case TBM_SETPAGESIZE:
        return std::exchange(t.page, static_cast<int>(lparam));
    case TBM_GETPAGESIZE:
        return t.page;
    case TBM_SETTICFREQ:
        t.freq = static_cast<int>(wparam);
        auto_ticks(hwnd, t);
        redraw(hwnd);
        return 0;
    case TBM_SETTIC: {
        int p = static_cast<int>(lparam);
        if (p <= t.min || p >= t.max)
            return FALSE;
        auto at = std::lower_bound(t.ticks.begin(), t.ticks.end(), p);
        if (at == t.ticks.end() || *at != p)
            t.ticks.insert(at, p);
        redraw(hwnd);
        return TRUE;
    }
    case TBM_GETTIC: {
        size_t i = static_cast<size_t>(wparam);
        return i < t.ticks.size() ? t.ticks[i] : -1;
    }
    case TBM_CLEARTICS:
        t.ticks.clear();
        if (wparam)
            redraw(hwnd);
        return 0;
    case TBM_GETNUMTICS:
        return (style_of(hwnd) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(t.ticks.size() + 2);
    case TBM_GETTHUMBRECT:
        if (auto* out = reinterpret_cast<RECT*>(lparam))
            *out = thumb(hwnd, t);
        return 0;
    case TBM_GETCHANNELRECT:
        if (auto* out = reinterpret_cast<RECT*>(lparam))
            *out = channel(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

WNDPROC trackbar_procedure() {
    return guarded<procedure>;
}

} // namespace olza::commctrl
