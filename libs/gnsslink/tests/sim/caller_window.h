/*
 * Gives a test a real window whose procedure appends the wparam of each kNotify message to a
 * shared list, which NoticeCount searches. Create the window before the actions to be counted,
 * because creating it empties the list.
 */
#pragma once
// A program's window for the GNSS window to dock under: it keeps the link's notifications.

#include "platform/gdi/objects.h"
#include "platform/user/user.h"

#include <algorithm>
#include <vector>

namespace gnsssim::test {

inline constexpr UINT kNotify = 2024;

inline std::vector<int>& Notices() {
    static std::vector<int> notices;
    return notices;
}

inline int NoticeCount(int code) {
    return static_cast<int>(std::count(Notices().begin(), Notices().end(), code));
}

inline HWND CreateCallerWindow() {
    // A class name can be registered only once per process, so later calls reuse the first
    // registration.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
            if (message != kNotify)
                return DefWindowProc(hwnd, message, wparam, lparam);
            Notices().push_back(static_cast<int>(wparam));
            return 0;
        };
        wc.lpszClassName = u"GnssProgram";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        RegisterClass(&wc);
        registered = true;
    }
    // Drops codes left by an earlier window, so counts start at zero.
    Notices().clear();
    return CreateWindowEx(0, u"GnssProgram", u"観測", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr, nullptr,
                          nullptr, nullptr);
}

} // namespace gnsssim::test
