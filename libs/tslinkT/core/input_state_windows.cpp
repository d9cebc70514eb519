/*
 * Keeps a locked list of windows and tells each joining window the present keypad mode. Readers
 * get a copy of the list, so they can send messages without holding the lock.
 */
#include "libs/tslinkT/core/input_state_windows.h"

#include "outside/padstate/padstate.h"

#include "platform/user/queue.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr UINT WM_INPSTATE = 0x0400 + 101;

struct Windows {
    std::mutex lock;
    std::vector<HWND> list;
};

Windows& windows() {
    static Windows w;
    return w;
}

} // namespace

// Adding a listed window or removing an absent one changes nothing, and null is not added.
void RegisterInputStateWindow(HWND window, bool on) {
    Windows& w = windows();
    std::lock_guard g(w.lock);
    auto found = std::find(w.list.begin(), w.list.end(), window);
    if (on && found == w.list.end() && window)
        w.list.push_back(window);
    else if (!on && found != w.list.end())
        w.list.erase(found);
}

std::vector<HWND> InputStateWindows() {
    Windows& w = windows();
    std::lock_guard g(w.lock);
    return w.list;
}

void JoinInputStateWindows(HWND window) {
    if (!window)
        return;
    // The list's lock is released again before the message goes out, so the window's handler may
    // use the list itself.
    RegisterInputStateWindow(window, true);
    SendMessage(window, WM_INPSTATE, static_cast<WPARAM>(KeypadInputMode()), 0);
}

int KeypadInputMode() {
    const int mode = Padstate_GetMultitapMode();
    return mode == 1 || mode == 2 ? mode : 0;
}
