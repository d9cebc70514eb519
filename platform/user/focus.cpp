// Focus, activation, enabling and capture.

#include "platform/user/focus.h"

#include "platform/core/errors.h"
#include "platform/user/geometry.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_ops.h"

#include <algorithm>
#include <vector>

namespace olza::user {
namespace {

// Moves the active window, the focus and the mouse capture, which are held in state() and shared
// by all threads, and sends the messages that announce each move. State is changed under lock(),
// which is released before a message is sent, since handlers may call back into these functions;
// activate and set_focus then read the state again and drop a move that a handler has overtaken.
// These two call each other, and their early returns for a window already active or focused end
// that recursion. owned_here is how some public calls restrict themselves to windows of the
// calling thread's queue.
bool owned_here(const Window& w) {
    return w.queue && w.queue.get() == current_queue_if_any();
}

// Under the lock: the window behind h lies within `ancestor`.
bool handle_within(HWND h, const Window& ancestor) {
    Window* w = find(h);
    return w && within(*w, ancestor);
}

// Rules for a window that activate_next picks by itself. activate asks for less: a hidden or
// WS_EX_NOACTIVATE window can still be activated by an explicit call.
bool can_be_active(const Window& w) {
    return w.alive && w.is_top_level() && visible_chain(w) && enabled_chain(w) &&
           !(w.ex_style & WS_EX_NOACTIVATE);
}

} // namespace

// A null hwnd leaves no window active. The result is true also when the window was already active
// or a handler chose another one; false means hwnd is not an enabled top-level window.
bool activate(HWND hwnd, WORD how) {
    HWND old = nullptr;
    {
        auto lk = lock();
        State& s = state();
        if (hwnd) {
            Window* w = find_or_error(hwnd);
            if (!w || !w->is_top_level() || !enabled_chain(*w))
                return false;
        }
        old = s.active;
        if (old == hwnd)
            return true;
        s.active = hwnd;
    }
    if (hwnd)
        set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    {
        auto lk = lock();
        if (state().active != hwnd)
            return true; // a handler activated another window meanwhile
    }
    if (hwnd) {
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    }
    // The keys follow the activation: a focus left outside the window now active (a WM_ACTIVATE
    // handler of its own did not pass the message on, which would have taken it) goes to that
    // window, and a dialog hands it on to one of its controls.
    bool move_focus = false;
    {
        auto lk = lock();
        State& s = state();
        if (s.active == hwnd) {
            Window* now = hwnd ? find(hwnd) : nullptr;
            // With a window active, the focus moves if there is none or it lies outside that
            // window; with none active, whatever focus remains is dropped.
            move_focus = now ? !s.focus || !handle_within(s.focus, *now) : s.focus != nullptr;
        }
    }
    if (move_focus)
        set_focus(hwnd);
    return true;
}

void activate_next(HWND leaving) {
    HWND next = nullptr;
    {
        auto lk = lock();
        State& s = state();
        if (s.active != leaving)
            return;
        Window* w = find(leaving);
        Window* owner = w ? find(w->owner) : nullptr;
        // The owner comes first but must be enabled by now, so a modal dialog has to enable its
        // owner before it leaves, or the activation goes to some other window.
        if (owner && can_be_active(*owner)) {
            next = owner->handle;
        } else {
            // The next window down the z-order from the one leaving, else the first from the top.
            const std::vector<Window*>& list = desktop().children;
            auto takes = [&](const Window* c) {
                return c->handle != leaving && can_be_active(*c) && c->queue.get() == current_queue_if_any();
            };
            auto from = std::find(list.begin(), list.end(), w);
            // For windows A, B, C from the top and B leaving, C is asked first, then A. If the
            // leaving window is not in the list, the search starts at the top.
            auto it = std::find_if(from == list.end() ? list.begin() : from, list.end(), takes);
            if (it == list.end())
                it = std::find_if(list.begin(), list.end(), takes);
            if (it != list.end())
                next = (*it)->handle;
        }
    }
    activate(next, WA_ACTIVE);
}

// Must be called without the lock, since it sends messages. The result is the previous focus, and
// null can mean either a refusal or that no window had it.
HWND set_focus(HWND hwnd) {
    if (hwnd) {
        HWND top = nullptr;
        {
            auto lk = lock();
            Window* w = find_or_error(hwnd);
            if (!w)
                return nullptr;
            if (w->is_desktop() || !owned_here(*w) || !enabled_chain(*w))
                return nullptr;
            Window& t = top_level_of(*w);
            // A window that takes no activation (the instrument's strip) takes no keys from the
            // active window either: a tap on its buttons leaves the focus where it is.
            if (state().active != t.handle && (t.ex_style & WS_EX_NOACTIVATE) && find(state().active))
                return nullptr;
            if (state().active != t.handle)
                top = t.handle;
        }
        // Activation comes first because its handlers may set a focus of their own; the window
        // asked for then overrides it below.
        if (top && !activate(top, WA_ACTIVE))
            return nullptr;
    }
    HWND previous = nullptr;
    HWND kill = nullptr;
    {
        auto lk = lock();
        State& s = state();
        if (hwnd && !find(hwnd))
            return nullptr;
        previous = s.focus;
        if (previous == hwnd && s.focus_notified == hwnd)
            return previous;
        s.focus = hwnd;
        // focus_notified is the last window told it has the focus, and so the one owed a
        // WM_KILLFOCUS; clearing it before sending prevents a second one. Moving from A to B, if
        // A's handler focuses C, the nested call finds nothing to kill, gives C its WM_SETFOCUS,
        // and the outer call stops because the focus is no longer B.
        if (s.focus_notified != hwnd) {
            kill = s.focus_notified;
            s.focus_notified = nullptr;
        }
    }
    if (kill)
        SendMessage(kill, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    {
        auto lk = lock();
        State& s = state();
        // A WM_KILLFOCUS handler that moved the focus elsewhere has sent its own messages.
        if (!hwnd || s.focus != hwnd || s.focus_notified == hwnd || !find(hwnd))
            return previous;
        s.focus_notified = hwnd;
    }
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(kill), 0);
    return previous;
}

void leave_window(HWND hwnd) {
    bool was_active = false;
    {
        auto lk = lock();
        was_active = state().active == hwnd;
    }
    // Activating another window can already take the focus along, so the focus is examined only
    // afterwards.
    if (was_active)
        activate_next(hwnd);
    HWND focus_to = nullptr;
    bool move_focus = false;
    bool release = false;
    {
        auto lk = lock();
        State& s = state();
        Window* w = find(hwnd);
        if (!w)
            return;
        if (s.focus && handle_within(s.focus, *w)) {
            move_focus = true;
            focus_to = w->is_child() ? w->parent->handle : nullptr;
        }
        release = s.capture && handle_within(s.capture, *w);
    }
    if (move_focus) {
        if (!focus_to || !set_focus(focus_to)) {
            auto lk = lock();
            // A null from set_focus may mean no previous focus rather than a refusal, so the state
            // decides whether the focus must still be cleared.
            bool still = state().focus && state().focus != focus_to;
            lk.unlock();
            if (still)
                set_focus(nullptr);
        }
    }
    if (release)
        ReleaseCapture();
}

} // namespace olza::user

using namespace olza::user;

HWND SetFocus(HWND hwnd) {
    return set_focus(hwnd);
}

HWND GetFocus() {
    auto lk = lock();
    Window* w = find(state().focus);
    return w && owned_here(*w) ? w->handle : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND previous = nullptr;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return nullptr;
        if (!w->is_top_level() || !enabled_chain(*w) || !owned_here(*w))
            return nullptr;
        previous = state().active;
    }
    return activate(hwnd, WA_ACTIVE) ? previous : nullptr;
}

HWND GetActiveWindow() {
    auto lk = lock();
    Window* w = find(state().active);
    return w && owned_here(*w) ? w->handle : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
    return static_cast<BOOL>(run_on_owner(hwnd, [&]() -> LRESULT {
        {
            auto lk = lock();
            Window* w = find_or_error(hwnd);
            if (!w || w->is_desktop())
                return FALSE;
            hwnd = top_level_of(*w).handle;
        }
        return activate(hwnd, WA_ACTIVE) ? TRUE : FALSE;
    }));
}

HWND GetForegroundWindow() {
    auto lk = lock();
    // Unlike GetActiveWindow, this answers for windows of any thread.
    return find(state().active) ? state().active : nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    return static_cast<BOOL>(run_on_owner(hwnd, [&]() -> LRESULT {
        bool was_disabled = false;
        bool lose_focus = false;
        bool release = false;
        {
            auto lk = lock();
            Window* w = find_or_error(hwnd);
            if (!w || w->is_desktop())
                return FALSE;
            was_disabled = (w->style & WS_DISABLED) != 0;
            // The two are equal when the window is already as asked: enabling an enabled one
            // compares false with false. Nothing is sent then. The result tells the earlier state,
            // not success.
            if (was_disabled == !enable)
                return was_disabled ? TRUE : FALSE;
            if (enable) {
                w->style &= ~WS_DISABLED;
            } else {
                w->style |= WS_DISABLED;
                State& s = state();
                lose_focus = s.focus && handle_within(s.focus, *w);
                release = s.capture && handle_within(s.capture, *w);
            }
        }
        // The style already says disabled, so set_focus would refuse this window if a handler
        // tried to take the focus back.
        if (lose_focus)
            set_focus(nullptr);
        if (release)
            ReleaseCapture();
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        return was_disabled ? TRUE : FALSE;
    }));
}

BOOL IsWindowEnabled(HWND hwnd) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    // Only the window's own style counts; a child of a disabled parent still reports TRUE.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetCapture(HWND hwnd) {
    HWND previous = nullptr;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w || w->is_desktop())
            return nullptr;
        previous = state().capture;
        state().capture = hwnd;
        wake_all_waiting();
    }
    if (previous && previous != hwnd)
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous = nullptr;
    {
        auto lk = lock();
        previous = state().capture;
        // Clears the capture whichever window or thread holds it.
        state().capture = nullptr;
        wake_all_waiting();
    }
    if (previous)
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    auto lk = lock();
    Window* w = find(state().capture);
    return w && owned_here(*w) ? w->handle : nullptr;
}
