// The input stream: stylus and keys from a front end or a test, routed when they are taken.

#include "platform/user/input.h"

#include "platform/core/constants.h"
#include "platform/user/frame.h"
#include "platform/user/frame_metrics.h"
#include "platform/user/geometry.h"
#include "platform/user/input_internal.h"
#include "platform/user/queue.h"
#include "platform/user/rects.h"
#include "platform/user/retrieval.h"
#include "platform/user/window.h"
#include "platform/user/window_ops.h"

#include <cstdlib>
#include <vector>

namespace olza::user {
namespace {

// Queues stylus, key and character events in one shared stream and decides which window gets an
// event, and as which message, only when a thread comes to take it. inject stamps an event,
// updates the immediate key state and lets hot keys swallow it. take_input looks at the front
// event, finds its Target without holding the lock, because window procedures may be asked, then
// locks again and checks that the event is still in front before it builds the message. Only the
// front event is considered, so order holds across threads. async_keys follows events as they
// arrive, sync_keys as they are taken.
struct Target {
    HWND hwnd = nullptr;
    int hit = HTNOWHERE; // HTCLIENT for client messages (and always under capture)
};

// The hit code of w at a screen point: asked of w's procedure when it is this thread's.
int hit_code(HWND hwnd, POINT pt) {
    bool ask = false;
    {
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return HTNOWHERE;
        // A window of another thread is judged by the default rules, so that this thread does not
        // wait for the other one to answer.
        ask = w->queue.get() == current_queue_if_any();
        if (!ask)
            return default_hit_test(*w, pt);
    }
    // Sent after the lock is released, as the window procedure can run any code, including calls
    // that change the window tree.
    return static_cast<int>(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
}

// Returns handles, not pointers, because the callers send WM_NCHITTEST between entries and a
// handler may destroy a window further down the list. The order is that of the children, topmost
// first. A NULL parent stands for the desktop.
std::vector<HWND> candidates(HWND parent, POINT pt, bool skip_disabled) {
    std::vector<HWND> out;
    auto lk = lock();
    Window* p = parent ? find(parent) : &desktop();
    if (!p)
        return out;
    for (Window* c : p->children) {
        if (!(c->style & WS_VISIBLE) || !rect_contains(window_rect_screen(*c), pt))
            continue;
        if (skip_disabled && (c->style & WS_DISABLED))
            continue;
        out.push_back(c->handle);
    }
    return out;
}

// The deepest window under pt inside parent's client area; NULL when no child takes it.
Target hit_children(HWND parent, POINT pt) {
    // Disabled children are left out, so a tap on one falls to a sibling beneath it or to the
    // parent.
    for (HWND c : candidates(parent, pt, true)) {
        int code = hit_code(c, pt);
        // The window lets the point through, so the next one beneath is asked.
        if (code == HTTRANSPARENT || code == HTNOWHERE)
            continue;
        if (code == HTCLIENT) {
            Target deeper = hit_children(c, pt);
            return deeper.hwnd ? deeper : Target{c, HTCLIENT};
        }
        // A hit on the child's frame ends the search, since its own children lie in its client
        // area.
        return Target{c, code};
    }
    return Target{};
}

// The first top-level window that does not let the point through decides, and those beneath are
// not asked. Disabled windows stay in the list here, unlike among children, so that they can stop
// the search. An empty Target makes take_input drop the event.
Target hit_test(POINT pt) {
    for (HWND top : candidates(nullptr, pt, false)) {
        {
            auto lk = lock();
            Window* w = find(top);
            if (!w)
                continue;
            // A disabled window (the owner of a modal dialog) swallows the tap.
            if (w->style & WS_DISABLED)
                return Target{};
        }
        int code = hit_code(top, pt);
        if (code == HTTRANSPARENT || code == HTNOWHERE)
            continue;
        if (code != HTCLIENT)
            return Target{top, code};
        Target deeper = hit_children(top, pt);
        return deeper.hwnd ? deeper : Target{top, HTCLIENT};
    }
    return Target{};
}

bool is_stylus(const RawInput& ev) {
    return ev.kind == RawInput::Kind::StylusDown || ev.kind == RawInput::Kind::StylusMove ||
           ev.kind == RawInput::Kind::StylusUp;
}

// Under the lock: the target that needs no window's answer (keys, capture, a frame press).
bool fixed_target(const RawInput& ev, Target& t) {
    // The stored handles go through find because their window may be gone; a stale one counts as
    // unset.
    State& s = state();
    if (!is_stylus(ev)) {
        // An open popup menu takes every key before the focus does (menu.h).
        HWND h = find(s.menu_keys) ? s.menu_keys : nullptr;
        if (!h)
            h = find(s.focus) ? s.focus : (find(s.active) ? s.active : nullptr);
        // h may be NULL here. The answer is still true, as keys are not hit tested, and take_input
        // then drops the event.
        t = Target{h, HTCLIENT};
        return true;
    }
    // Capture takes the whole stylus stream as client input, even outside the window, where client
    // coordinates can turn negative.
    if (find(s.capture)) {
        t = Target{s.capture, HTCLIENT};
        return true;
    }
    // A new press is hit tested afresh; only moves and the release stay with the window whose
    // frame was pressed. HTNOWHERE tells resolve to fill in the part under the stylus.
    if (ev.kind != RawInput::Kind::StylusDown && find(s.nc_track)) {
        t = Target{s.nc_track, HTNOWHERE};
        return true;
    }
    return false;
}

Target resolve(const RawInput& ev) {
    Target t;
    {
        auto lk = lock();
        if (fixed_target(ev, t)) {
            // A frame press follows the stylus over the frame parts.
            if (t.hit == HTNOWHERE) {
                Window* w = find(t.hwnd);
                // Stays HTNOWHERE once the stylus has left the window, which still gets its
                // WM_NCLBUTTONUP and so learns that the press ended off its buttons.
                t.hit = w ? default_hit_test(*w, ev.pt) : HTNOWHERE;
            }
            return t;
        }
    }
    return hit_test(ev.pt);
}

// Reads sync_keys, so the flags fit the event's place in the stream: a Shift pressed after the tap
// but not yet taken does not count.
WPARAM modifier_flags(const State& s) {
    WPARAM f = 0;
    if (s.sync_keys[VK_SHIFT] & 0x80)
        f |= MK_SHIFT;
    if (s.sync_keys[VK_CONTROL] & 0x80)
        f |= MK_CONTROL;
    return f;
}

// Under the lock: the message the event becomes for target t; also whether it is a double tap.
MSG make_message(const RawInput& ev, const Target& t, Window& w, bool& double_tap) {
    State& s = state();
    MSG m{t.hwnd, WM_NULL, 0, 0, ev.time, ev.pt};
    double_tap = false;
    switch (ev.kind) {
    case RawInput::Kind::KeyDown:
    case RawInput::Kind::KeyUp: {
        // Bits 0 to 15 hold the repeat count, 16 to 23 the scan code, bit 30 says the key was down
        // before and bit 31 that it is going up. Scan code 0x1E gives 0x001E0001 for a first
        // press, 0x401E0001 for a repeat and 0xC01E0001 for the release.
        LPARAM lp = 1 | (static_cast<LPARAM>(ev.scan) << 16);
        if (ev.was_down || ev.kind == RawInput::Kind::KeyUp)
            lp |= LPARAM{1} << 30;
        if (ev.kind == RawInput::Kind::KeyUp)
            lp |= static_cast<LPARAM>(static_cast<DWORD>(1u << 31));
        m.message = ev.kind == RawInput::Kind::KeyDown ? WM_KEYDOWN : WM_KEYUP;
        m.wParam = ev.vk;
        m.lParam = lp;
        return m;
    }
    case RawInput::Kind::Char:
        m.message = WM_CHAR;
        m.wParam = ev.ch;
        m.lParam = 1;
        return m;
    default:
        break;
    }
    // Frame messages carry screen coordinates and the hit code; client messages below carry client
    // coordinates and key flags.
    if (t.hit != HTCLIENT) {
        m.message = ev.kind == RawInput::Kind::StylusDown ? WM_NCLBUTTONDOWN
                    : ev.kind == RawInput::Kind::StylusUp ? WM_NCLBUTTONUP
                                                          : WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(t.hit);
        m.lParam = MAKELPARAM(ev.pt.x, ev.pt.y);
        return m;
    }
    POINT o = client_origin_screen(w);
    m.lParam = MAKELPARAM(ev.pt.x - o.x, ev.pt.y - o.y);
    switch (ev.kind) {
    case RawInput::Kind::StylusDown: {
        const State::Tap& tap = s.last_tap;
        // The second tap must hit the same window within 500 ms and at most 6 pixels away on each
        // axis. After a tap at (100, 100), one at (106, 95) counts and one at (107, 100) does not.
        double_tap = tap.valid && tap.hwnd == t.hwnd && ev.time - tap.time <= kDoubleTapTime &&
                     std::abs(ev.pt.x - tap.pt.x) <= kDoubleTapBox / 2 &&
                     std::abs(ev.pt.y - tap.pt.y) <= kDoubleTapBox / 2;
        // Without CS_DBLCLKS the window gets a plain WM_LBUTTONDOWN, but double_tap stays true, so
        // consume clears the tap memory all the same.
        m.message = double_tap && (w.cls->style & CS_DBLCLKS) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        m.wParam = MK_LBUTTON | modifier_flags(s);
        break;
    }
    case RawInput::Kind::StylusMove:
        m.message = WM_MOUSEMOVE;
        m.wParam = (ev.was_down ? MK_LBUTTON : 0) | modifier_flags(s);
        break;
    default:
        m.message = WM_LBUTTONUP;
        m.wParam = modifier_flags(s);
        break;
    }
    return m;
}

// Under the lock, when the event is taken: the key state as the thread sees it, the tap memory
// and a frame press in progress.
void consume(const RawInput& ev, const Target& t, bool double_tap) {
    // Called only when the event is removed. A peek leaves this state alone, so looking twice at a
    // second tap gives the same message twice.
    State& s = state();
    switch (ev.kind) {
    case RawInput::Kind::KeyDown:
        apply_key(s.sync_keys, ev.vk, true);
        break;
    case RawInput::Kind::KeyUp:
        apply_key(s.sync_keys, ev.vk, false);
        break;
    case RawInput::Kind::StylusDown:
        s.sync_keys[VK_LBUTTON] |= 0x80;
        if (t.hit != HTCLIENT) {
            s.nc_track = t.hwnd;
            // A press on a frame between two client taps keeps them from pairing up as a double
            // tap.
            s.last_tap = State::Tap{};
        } else if (double_tap) {
            s.last_tap = State::Tap{}; // a third tap starts over
        } else {
            s.last_tap = State::Tap{true, t.hwnd, ev.time, ev.pt};
        }
        break;
    case RawInput::Kind::StylusUp:
        s.sync_keys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
        s.nc_track = nullptr;
        break;
    default:
        break;
    }
}

void inject(RawInput ev) {
    auto lk = lock();
    State& s = state();
    ev.time = message_time();
    // Gives each event its own number, by which take_input notices that the front event was taken
    // or replaced while it had no lock.
    ev.seq = ++s.input_seq;
    switch (ev.kind) {
    case RawInput::Kind::StylusDown:
        s.stylus_down = true;
        s.async_keys[VK_LBUTTON] |= 0x80;
        break;
    case RawInput::Kind::StylusUp:
        s.stylus_down = false;
        s.async_keys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
        break;
    case RawInput::Kind::StylusMove:
        ev.was_down = s.stylus_down;
        break;
    case RawInput::Kind::KeyDown:
    case RawInput::Kind::KeyUp: {
        bool down = ev.kind == RawInput::Kind::KeyDown;
        // Must be read before apply_key changes the state; afterwards each press would look like a
        // repeat.
        ev.was_down = (s.async_keys[ev.vk] & 0x80) != 0;
        apply_key(s.async_keys, ev.vk, down);
        // The immediate state is updated with the code as given; hot keys, messages and sync_keys
        // get what generic_key makes of it.
        ev.vk = generic_key(ev.vk);
        // A swallowed key never enters the stream, so async_keys shows it and sync_keys does not.
        if (hot_key_event(ev.vk, down))
            return;
        break;
    }
    case RawInput::Kind::Char:
        break;
    }
    if (is_stylus(ev))
        s.cursor_pos = ev.pt;
    // A move replaces a move waiting directly before it, so a slow reader sees the latest position
    // and the stream does not grow. Presses and releases are never merged: down, move, move, up,
    // move becomes down, move, up, move.
    if (ev.kind == RawInput::Kind::StylusMove && !s.input.empty() &&
        s.input.back().kind == RawInput::Kind::StylusMove)
        s.input.back() = ev;
    else
        s.input.push_back(ev);
    // The target is not known yet, so each waiting thread has to look for itself.
    wake_all_waiting();
}

RawInput stylus(RawInput::Kind kind, int x, int y) {
    RawInput ev;
    ev.kind = kind;
    ev.pt = POINT{x, y};
    return ev;
}

RawInput key(RawInput::Kind kind, BYTE vk, BYTE scan) {
    RawInput ev;
    ev.kind = kind;
    ev.vk = vk;
    ev.scan = scan;
    return ev;
}

} // namespace

// Guesses the thread the front event is for without sending WM_NCHITTEST, so it can be wrong where
// a window would let the point through. It takes no lock itself; the caller must hold it. The
// answer is 0 when there is no event or no window for it.
DWORD input_thread_estimate() {
    State& s = state();
    if (s.input.empty())
        return 0;
    const RawInput& ev = s.input.front();
    Target t;
    if (!fixed_target(ev, t)) {
        for (Window* top : desktop().children)
            if ((top->style & WS_VISIBLE) && rect_contains(window_rect_screen(*top), ev.pt)) {
                t.hwnd = top->handle;
                break;
            }
    }
    Window* w = find(t.hwnd);
    return w ? w->thread_id : 0;
}

// None means there is nothing for this thread now, Retry that the front of the stream has changed
// and is worth another look, Taken that out holds a message. With remove false the event stays in
// front and nothing else changes.
InputResult take_input(const Filter& f, bool remove, MSG& out) {
    RawInput ev;
    {
        auto lk = lock();
        if (state().input.empty())
            return InputResult::None;
        ev = state().input.front();
    }
    Target t = resolve(ev);
    HWND activate_top = nullptr;
    {
        auto lk = lock();
        State& s = state();
        // While resolve ran, a window procedure or another thread may have taken the event, or a
        // newer move may have replaced it. The target found would then belong to the wrong event.
        if (s.input.empty() || s.input.front().seq != ev.seq)
            return InputResult::Retry;
        Window* w = find(t.hwnd);
        if (!w) {
            // Nobody takes it (no focus, a tap beside every window, a disabled owner): dropped.
            s.input.pop_front();
            wake_all_waiting();
            return InputResult::Retry;
        }
        if (w->queue.get() != current_queue_if_any()) {
            // The event stays in front until its own thread takes it, so later input waits behind
            // it, even input meant for this thread.
            wake(*w->queue);
            return InputResult::None;
        }
        bool double_tap = false;
        MSG m = make_message(ev, t, *w, double_tap);
        // An event the filter refuses also stays in front and holds back those after it.
        if (!f.matches(m.hwnd, m.message))
            return InputResult::None;
        out = m;
        if (!remove)
            return InputResult::Taken;
        s.input.pop_front();
        consume(ev, t, double_tap);
        if (!s.input.empty())
            wake_all_waiting();
        // Only a removed press activates, and only when this thread owns the top-level window. The
        // handle is noted here and used once the lock is released.
        if (ev.kind == RawInput::Kind::StylusDown) {
            Window& top = top_level_of(*w);
            if (!top.is_desktop() && s.active != top.handle && !(top.ex_style & WS_EX_NOACTIVATE) &&
                top.queue.get() == current_queue_if_any())
                activate_top = top.handle;
        }
    }
    // The tapped window's top-level window becomes active before the tap is handled.
    if (activate_top)
        activate(activate_top, WA_CLICKACTIVE);
    return InputResult::Taken;
}

} // namespace olza::user

using namespace olza::user;

// Of the flags only KEYEVENTF_KEYUP matters here; the last argument is ignored.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR) {
    inject(key((flags & KEYEVENTF_KEYUP) ? RawInput::Kind::KeyUp : RawInput::Kind::KeyDown, vk, scan));
}

// Gives the position of the latest stylus event injected, which may still be waiting in the
// stream.
BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    auto lk = lock();
    *point = state().cursor_pos;
    return TRUE;
}

UINT GetDoubleClickTime() {
    return kDoubleTapTime;
}

namespace olza {

void input_stylus_down(int x, int y) {
    inject(stylus(RawInput::Kind::StylusDown, x, y));
}

void input_stylus_move(int x, int y) {
    inject(stylus(RawInput::Kind::StylusMove, x, y));
}

void input_stylus_up(int x, int y) {
    inject(stylus(RawInput::Kind::StylusUp, x, y));
}

void input_key_down(BYTE vk) {
    inject(key(RawInput::Kind::KeyDown, vk, 0));
}

void input_key_up(BYTE vk) {
    inject(key(RawInput::Kind::KeyUp, vk, 0));
}

// Becomes WM_CHAR for the window that gets the keys, without touching the key state or the hot
// keys.
void input_char(WCHAR ch) {
    RawInput ev;
    ev.kind = RawInput::Kind::Char;
    ev.ch = ch;
    inject(ev);
}

} // namespace olza
