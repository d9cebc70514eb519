#pragma once
// The pick screens of the two programs (the station search, the computing-station selection)
// spread over the work area as the observation-point search is: their templates' 132 units stop
// short of the screen's right edge and leave a strip of the screen below. Their lists widen with
// the screen, and the buttons at its right edge move with it.

#include "platform/user/position.h"
#include "platform/user/window.h"

#include <initializer_list>

namespace olza::setobs {

inline void SpreadOverWorkArea(HWND screen, std::initializer_list<int> widen,
                               std::initializer_list<int> move) {
    RECT before{};
    ::GetClientRect(screen, &before);
    ::ShowWindow(screen, SW_SHOWMAXIMIZED);
    RECT after{};
    ::GetClientRect(screen, &after);
    const LONG grow = after.right - before.right;
    if (grow <= 0)
        return;
    const auto place = [screen](int id, LONG dx, LONG dw) {
        HWND control = ::GetDlgItem(screen, id);
        if (control == nullptr)
            return;
        RECT r{};
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, screen, reinterpret_cast<POINT*>(&r), 2);
        ::MoveWindow(control, r.left + dx, r.top, r.right - r.left + dw, r.bottom - r.top, TRUE);
    };
    for (int id : widen)
        place(id, 0, grow);
    for (int id : move)
        place(id, grow, 0);
}

} // namespace olza::setobs
