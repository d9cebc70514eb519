/*
 * Gives tests a clean start and a bounded message pump. The reset destroys the calling thread's
 * windows normally, then under one lock unlinks the remaining ones and clears queues, input and
 * key state.
 */
#include "platform/user/testing.h"

#include "platform/user/queue.h"
#include "platform/user/user_state.h"
#include "platform/user/window.h"

#include <vector>

namespace olza {

void user_reset_for_tests() {
    // This thread's windows go the usual way, so that their owners clean up after them.
    for (;;) {
        HWND mine = nullptr;
        {
            auto lk = user::lock();
            for (user::Window* w : user::desktop().children)
                if (w->queue.get() == user::current_queue_if_any() && !w->destroying) {
                    mine = w->handle;
                    break;
                }
        }
        // Called outside the lock, after which the search starts afresh.
        if (!mine || !DestroyWindow(mine))
            break;
    }
    auto lk = user::lock();
    user::State& s = user::state();
    // Iterates over a copy, so unlinking may change the children.
    for (user::Window* w : std::vector<user::Window*>(user::desktop().children))
        user::unlink_window(*w);
    for (auto& [id, q] : s.queues) {
        // Pending sends are completed with 0 so their senders stop waiting.
        for (auto& sm : q->sent) {
            sm->done = true;
            sm->result = 0;
            if (sm->sender)
                user::wake(*sm->sender);
        }
        q->sent.clear();
        q->posted.clear();
        q->timers.clear();
        q->quit = false;
    }
    s.input.clear();
    s.hotkeys.clear();
    s.focus = s.focus_notified = s.active = s.capture = s.nc_track = s.menu_keys = nullptr;
    std::fill(std::begin(s.async_keys), std::end(s.async_keys), BYTE{0});
    std::fill(std::begin(s.sync_keys), std::end(s.sync_keys), BYTE{0});
    s.cursor_pos = POINT{};
    s.stylus_down = false;
    s.last_tap = user::State::Tap{};
    s.cursor = nullptr;
}

size_t pump_until_idle(size_t limit) {
    size_t n = 0;
    MSG m;
    while (n < limit && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // Posted again for an outer loop to see; it is not counted.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
        ++n;
    }
    return n;
}

} // namespace olza
