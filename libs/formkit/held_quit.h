#pragma once
// The program's end (a stop signal, the desktop window closed) ends every modal loop with
// WM_QUIT, each loop posting it again for the one outside. A screen whose run it broke off in the
// middle ends the run in order and says so in a box: while a HeldQuit lives, the quit waiting in
// the thread's queue is held back, so that the box runs a loop of its own (until whoever ends the
// program closes it) instead of ending unseen; the quit is posted again at its end.

#include "platform/user/messages.h"
#include "platform/user/queue.h"

namespace olza::formkit {

class HeldQuit {
public:
    HeldQuit() : m_held(PeekMessage(&m_quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE) {}
    ~HeldQuit() {
        if (m_held)
            PostQuitMessage(static_cast<int>(m_quit.wParam));
    }
    HeldQuit(const HeldQuit&) = delete;
    HeldQuit& operator=(const HeldQuit&) = delete;

    // A quit was waiting: the program is ending.
    bool held() const { return m_held; }

private:
    MSG m_quit{};
    bool m_held;
};

} // namespace olza::formkit
