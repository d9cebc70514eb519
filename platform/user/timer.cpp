// SetTimer and KillTimer; WM_TIMER is made when a due timer's turn comes in retrieval.

#include "platform/user/timer.h"

#include "platform/core/errors.h"
#include "platform/kernel/clock.h"
#include "platform/user/retrieval.h"
#include "platform/user/window.h"

#include <algorithm>

namespace olza::user {
namespace {

uint64_t g_timer_order = 0; // under the lock

// Under the lock: the queue that keeps the window's timers, if the calling thread owns it.
Queue* timer_queue(HWND hwnd) {
    if (!hwnd)
        return &current_queue();
    Window* w = find_or_error(hwnd);
    if (!w)
        return nullptr;
    if (w->is_desktop() || w->queue.get() != current_queue_if_any()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return w->queue.get();
}

} // namespace

bool take_timer(Queue& q, const Filter& f, bool remove, MSG& out) {
    if (!f.wants(WM_TIMER) || q.timers.empty())
        return false;
    uint64_t now = clock_now_ms();
    Timer* best = nullptr;
    for (Timer& t : q.timers) {
        if (t.due > now || !f.matches(t.hwnd, WM_TIMER))
            continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order))
            best = &t;
    }
    if (!best)
        return false;
    out = MSG{
        best->hwnd,        WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now),
        state().cursor_pos};
    // However long it was overdue, the next period starts now: one WM_TIMER, not a burst.
    if (remove)
        best->due = now + best->period;
    return true;
}

std::optional<uint64_t> next_timer_due(const Queue& q, const Filter& f) {
    std::optional<uint64_t> due;
    if (!f.wants(WM_TIMER))
        return due;
    for (const Timer& t : q.timers)
        if (f.matches(t.hwnd, WM_TIMER) && (!due || t.due < *due))
            due = t.due;
    return due;
}

} // namespace olza::user

using namespace olza::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
    auto lk = lock();
    Queue* q = timer_queue(hwnd);
    if (!q)
        return 0;
    UINT period = std::clamp<UINT>(elapse, 1u, 0x7FFFFFFFu);
    uint64_t due = olza::clock_now_ms() + period;
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != q->timers.end()) {
        it->period = period;
        it->proc = callback;
        it->due = due;
        it->order = ++g_timer_order;
        return hwnd ? (id ? id : 1) : id;
    }
    if (!hwnd) {
        // A new thread timer gets an id of its own.
        do {
            id = q->next_thread_timer++;
            if (id == 0 || id > 0x7FFF)
                id = q->next_thread_timer = 1;
        } while (std::any_of(q->timers.begin(), q->timers.end(),
                             [&](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
    q->timers.push_back(Timer{hwnd, id, period, callback, due, ++g_timer_order});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto lk = lock();
    Queue* q = timer_queue(hwnd);
    if (!q)
        return FALSE;
    auto before = q->timers.size();
    std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (q->timers.size() == before) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
