#include "libs/tslinkT/core/input_state_windows.h"

#include <algorithm>
#include <mutex>

namespace {

struct Windows {
    std::mutex lock;
    std::vector<HWND> list;
};

Windows& windows() {
    static Windows w;
    return w;
}

} // namespace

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
