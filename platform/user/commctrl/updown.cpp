// The "msctls_updown32" control.

#include "platform/user/commctrl/updown.h"

#include "platform/core/constants.h"
#include "platform/user/commctrl/ctl_base.h"
#include "platform/user/commctrl/procedures.h"
#include "platform/user/commctrl/updown_text.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace olza::commctrl {
namespace {

// The scroll codes the parent gets (the same numbers as the scroll bar's).
constexpr WORD kThumbPosition = 4;
constexpr WORD kEndScroll = 8;
// Holding an arrow repeats the step: first after 400 ms, then every 100 ms.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 100;

enum class Part { none, up, down };

struct UpDown {
    int lower = 100; // the documented default range runs downwards, 100 to 0
    int upper = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    Part pressed = Part::none;
};
using Slot = StateSlot<UpDown>;

// Buddies subclassed for UDS_ARROWKEYS: the up-down that owns each and the procedure it had.
struct BuddyHook {
    HWND updown;
    WNDPROC previous;
};
std::mutex g_hooks_mutex;
std::unordered_map<HWND, BuddyHook>& hooks() {
    static std::unordered_map<HWND, BuddyHook> map;
    return map;
}

bool horizontal(HWND hwnd) {
    return (style_of(hwnd) & UDS_HORZ) != 0;
}

int low_end(const UpDown& u) {
    return std::min(u.lower, u.upper);
}
int high_end(const UpDown& u) {
    return std::max(u.lower, u.upper);
}

std::u16string text_of(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    std::u16string text(static_cast<size_t>(std::max(n, 0)) + 1, u'\0');
    int got = GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

bool buddy_int(HWND hwnd, const UpDown& u) {
    return u.buddy && IsWindow(u.buddy) && (style_of(hwnd) & UDS_SETBUDDYINT);
}

void show_in_buddy(HWND hwnd, const UpDown& u) {
    if (!buddy_int(hwnd, u))
        return;
    std::u16string text = position_text(u.pos, u.base, !(style_of(hwnd) & UDS_NOTHOUSANDS));
    SendMessage(u.buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Takes the buddy's number as the position when it is one in range; false otherwise.
bool read_buddy(HWND hwnd, UpDown& u) {
    if (!buddy_int(hwnd, u))
        return true;
    std::optional<int> value = parse_position(text_of(u.buddy), u.base);
    if (!value || *value < low_end(u) || *value > high_end(u))
        return false;
    u.pos = *value;
    return true;
}

void scroll_parent(HWND hwnd, const UpDown& u, WORD code) {
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(code, static_cast<WORD>(u.pos)), reinterpret_cast<LPARAM>(hwnd));
}

// One step up (+1) or down (-1), as the user asks for it.
void step(HWND hwnd, UpDown& u, int direction) {
    read_buddy(hwnd, u);
    NMUPDOWN nm{};
    nm.iPos = u.pos;
    nm.iDelta = u.upper < u.lower ? -direction : direction;
    if (send_notify(hwnd, UDN_DELTAPOS, &nm.hdr) != 0 || !IsWindow(hwnd))
        return;
    int64_t next = int64_t{u.pos} + nm.iDelta;
    bool wrap = (style_of(hwnd) & UDS_WRAP) != 0;
    if (next > high_end(u))
        next = wrap ? low_end(u) : high_end(u);
    else if (next < low_end(u))
        next = wrap ? high_end(u) : low_end(u);
    if (next != u.pos) {
        u.pos = static_cast<int>(next);
        show_in_buddy(hwnd, u);
    }
    scroll_parent(hwnd, u, kThumbPosition);
}

// The arrow under a point: the upper half is "up" (UDS_HORZ: the right half).
Part part_at(HWND hwnd, POINT pt) {
    RECT r = client_rect(hwnd);
    if (!contains(r, pt))
        return Part::none;
    if (horizontal(hwnd))
        return pt.x >= (r.left + r.right) / 2 ? Part::up : Part::down;
    return pt.y < (r.top + r.bottom) / 2 ? Part::up : Part::down;
}

void paint(HWND hwnd, const UpDown& u) {
    PaintDc dc(hwnd);
    RECT r = client_rect(hwnd);
    RECT up = r, down = r;
    if (horizontal(hwnd)) {
        up.left = down.right = (r.left + r.right) / 2;
    } else {
        up.bottom = down.top = (r.top + r.bottom) / 2;
    }
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF ink = GetSysColor(enabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (auto [box, part] : {std::pair{up, Part::up}, std::pair{down, Part::down}}) {
        fill(dc, box, GetSysColor(u.pressed == part ? COLOR_BTNSHADOW : COLOR_BTNFACE));
        frame(dc, box, line);
        Arrow a = horizontal(hwnd) ? (part == Part::up ? Arrow::right : Arrow::left)
                                   : (part == Part::up ? Arrow::up : Arrow::down);
        draw_arrow(dc, box, a, ink);
    }
}

LRESULT buddy_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    BuddyHook hook{};
    {
        std::lock_guard lock(g_hooks_mutex);
        auto it = hooks().find(hwnd);
        if (it == hooks().end())
            return DefWindowProc(hwnd, message, wparam, lparam);
        hook = it->second;
        if (message == WM_NCDESTROY) {
            hooks().erase(it);
            SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook.previous));
        }
    }
    if (message == WM_KEYDOWN && (wparam == VK_UP || wparam == VK_DOWN) && IsWindow(hook.updown)) {
        SendMessage(hook.updown, WM_KEYDOWN, wparam, lparam);
        return 0;
    }
    return CallWindowProc(hook.previous, hwnd, message, wparam, lparam);
}

void unhook(HWND buddy) {
    std::lock_guard lock(g_hooks_mutex);
    auto it = hooks().find(buddy);
    if (it == hooks().end())
        return;
    // Only when nobody subclassed the buddy after us; else our procedure stays and passes on.
    if (IsWindow(buddy) &&
        GetWindowLong(buddy, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(guarded<buddy_procedure>)) {
        SetWindowLong(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        hooks().erase(it);
    } else {
        it->second.updown = nullptr;
    }
}

void hook(HWND hwnd, HWND buddy) {
    std::lock_guard lock(g_hooks_mutex);
    if (hooks().count(buddy)) {
        hooks()[buddy].updown = hwnd;
        return;
    }
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLong(buddy, GWL_WNDPROC));
    hooks()[buddy] = BuddyHook{hwnd, previous};
    SetWindowLong(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(guarded<buddy_procedure>));
}

// Places the control beside the buddy, inside the buddy's old width.
void align(HWND hwnd, HWND buddy) {
    DWORD style = style_of(hwnd);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    HWND parent = GetParent(hwnd);
    RECT b{}, self{};
    GetWindowRect(buddy, &b);
    GetWindowRect(hwnd, &self);
    POINT tl{b.left, b.top};
    if (parent)
        ScreenToClient(parent, &tl);
    int w = self.right - self.left;
    int bw = b.right - b.left, bh = b.bottom - b.top;
    w = std::min(w, bw);
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(buddy, tl.x, tl.y, bw - w, bh, TRUE);
        MoveWindow(hwnd, tl.x + bw - w, tl.y, w, bh, TRUE);
    } else {
        MoveWindow(buddy, tl.x + w, tl.y, bw - w, bh, TRUE);
        MoveWindow(hwnd, tl.x, tl.y, w, bh, TRUE);
    }
}

HWND set_buddy(HWND hwnd, UpDown& u, HWND buddy) {
    HWND old = u.buddy;
    if (old)
        unhook(old);
    u.buddy = IsWindow(buddy) ? buddy : nullptr;
    if (u.buddy) {
        if (style_of(hwnd) & UDS_ARROWKEYS)
            hook(hwnd, u.buddy);
        // Setting the same buddy again must not narrow it a second time.
        if (u.buddy != old)
            align(hwnd, u.buddy);
        show_in_buddy(hwnd, u);
    }
    return old;
}

void set_pos(HWND hwnd, UpDown& u, int pos) {
    u.pos = std::clamp(pos, low_end(u), high_end(u));
    show_in_buddy(hwnd, u);
}

LRESULT procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto state = Slot::for_message(hwnd, message);
    if (!state)
        return DefWindowProc(hwnd, message, wparam, lparam);
    UpDown& u = *state;
    switch (message) {
    case WM_CREATE:
        if (style_of(hwnd) & UDS_AUTOBUDDY)
            set_buddy(hwnd, u, GetWindow(hwnd, GW_HWNDPREV));
        break;
    case WM_DESTROY:
        if (u.buddy)
            unhook(u.buddy);
        u.buddy = nullptr;
        break;
    case WM_NCDESTROY:
        Slot::destroy(hwnd);
        break;
    case WM_PAINT:
        paint(hwnd, u);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        Part part = part_at(hwnd, point_of(lparam));
        if (part == Part::none || !enabled(hwnd))
            return 0;
        SetCapture(hwnd);
        u.pressed = part;
        redraw(hwnd);
        step(hwnd, u, part == Part::up ? 1 : -1);
        if (IsWindow(hwnd) && u.pressed != Part::none)
            SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wparam != kRepeatTimer)
            break;
        if (u.pressed == Part::none) {
            KillTimer(hwnd, kRepeatTimer);
            return 0;
        }
        SetTimer(hwnd, kRepeatTimer, kNextRepeat, nullptr);
        step(hwnd, u, u.pressed == Part::up ? 1 : -1);
        return 0;
    case WM_LBUTTONUP:
        if (u.pressed == Part::none)
            return 0;
        u.pressed = Part::none;
        KillTimer(hwnd, kRepeatTimer);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        redraw(hwnd);
        scroll_parent(hwnd, u, kEndScroll);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd && u.pressed != Part::none) {
            u.pressed = Part::none;
            KillTimer(hwnd, kRepeatTimer);
            redraw(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        if ((style_of(hwnd) & UDS_ARROWKEYS) && (wparam == VK_UP || wparam == VK_DOWN)) {
            step(hwnd, u, wparam == VK_UP ? 1 : -1);
            return 0;
        }
        break;
    case UDM_SETRANGE:
        u.upper = static_cast<SHORT>(LOWORD(lparam));
        u.lower = static_cast<SHORT>(HIWORD(lparam));
        u.pos = std::clamp(u.pos, low_end(u), high_end(u));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(u.upper), static_cast<WORD>(u.lower));
    case UDM_SETRANGE32:
        u.lower = static_cast<int>(wparam);
        u.upper = static_cast<int>(lparam);
        u.pos = std::clamp(u.pos, low_end(u), high_end(u));
        return 0;
    case UDM_GETRANGE32:
        if (auto* lower = reinterpret_cast<int*>(wparam))
            *lower = u.lower;
        if (auto* upper = reinterpret_cast<int*>(lparam))
            *upper = u.upper;
        return 0;
    case UDM_SETPOS: {
        int old = u.pos;
        set_pos(hwnd, u, static_cast<SHORT>(LOWORD(lparam)));
        return old;
    }
    case UDM_SETPOS32: {
        int old = u.pos;
        set_pos(hwnd, u, static_cast<int>(lparam));
        return old;
    }
    case UDM_GETPOS: {
        bool ok = read_buddy(hwnd, u);
        return MAKELONG(static_cast<WORD>(u.pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        bool ok = read_buddy(hwnd, u);
        if (auto* error = reinterpret_cast<BOOL*>(lparam))
            *error = ok ? FALSE : TRUE;
        return u.pos;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(set_buddy(hwnd, u, reinterpret_cast<HWND>(wparam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(u.buddy);
    case UDM_SETBASE: {
        if (wparam != 10 && wparam != 16)
            return 0;
        int old = std::exchange(u.base, static_cast<int>(wparam));
        show_in_buddy(hwnd, u);
        return old;
    }
    case UDM_GETBASE:
        return u.base;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

WNDPROC updown_procedure() {
    return guarded<procedure>;
}

} // namespace olza::commctrl
