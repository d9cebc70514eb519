// Posting, retrieval in Win32's order, dispatching, and the message-aware wait.

#include "platform/user/queue.h"

#include "platform/core/errors.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"
#include "platform/user/retrieval.h"
#include "platform/user/user_state.h"
#include "platform/user/wait_service.h"
#include "platform/user/window.h"

#include <algorithm>
#include <vector>

namespace olza::user {
namespace {

// Gives each thread a message queue and hands out its messages in a fixed order: sent messages are
// served first, then come posted ones, input, WM_QUIT, WM_PAINT and timers. Posting adds to a
// queue under the shared lock and wakes its thread if that is another one. GetMessage and
// PeekMessage share one search; GetMessage sleeps on the queue's wake object when it finds
// nothing, and MsgWaitForMultipleObjects waits on that object together with the caller's handles.
// Window procedures and timer callbacks are called with the lock released.
const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

// Looks through the queue in retrieval order. Returns true with a message; false with `lk`
// locked, so that the caller can start waiting before anybody adds something unseen.
bool look(MSG& out, const Filter& f, bool remove, Lock& lk) {
    for (;;) {
        lk.lock();
        Queue& q = current_queue();
        if (!q.sent.empty()) {
            // Serving runs window procedures, which may post, send or destroy, so the lock is
            // dropped and the search starts over.
            lk.unlock();
            serve_sent_messages();
            continue;
        }
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (f.matches(it->hwnd, it->message)) {
                out = *it;
                if (remove)
                    q.posted.erase(it);
                lk.unlock();
                return true;
            }
        }
        // Input is taken without the lock, so whether there was any is remembered for the check
        // further down.
        bool input = !state().input.empty();
        lk.unlock();
        if (input) {
            InputResult r = take_input(f, remove, out);
            if (r == InputResult::Taken)
                return true;
            if (r == InputResult::Retry)
                continue;
        }
        lk.lock();
        // Sent messages or first input may have arrived while the lock was free, and both come
        // before quit, paint and timers. Input that was there before and was not taken does not
        // count; otherwise input this caller cannot use would keep the loop spinning.
        if (!q.sent.empty() || (!state().input.empty() && !input)) {
            lk.unlock();
            continue;
        }
        // Quit is a flag on the queue and not a queued message, so posted messages and input are
        // delivered before it. If the filter does not accept it, it stays pending.
        if (q.quit && f.matches(nullptr, WM_QUIT)) {
            out = MSG{nullptr, WM_QUIT,        static_cast<WPARAM>(q.quit_code),
                      0,       message_time(), state().cursor_pos};
            if (remove)
                q.quit = false;
            lk.unlock();
            return true;
        }
        // The search for a paint is not told about removal: a window goes on reporting WM_PAINT
        // until its update region is validated, normally by BeginPaint.
        if (find_paint(q, f, out) || take_timer(q, f, remove, out)) {
            lk.unlock();
            return true;
        }
        return false;
    }
}

// Under the lock: a message that wake_mask asks for is waiting.
bool message_waiting(Queue& q, DWORD wake_mask) {
    Filter any;
    MSG scratch{};
    if ((wake_mask & (QS_POSTMESSAGE | QS_HOTKEY)) && (!q.posted.empty() || q.quit))
        return true;
    // Input is shared by all threads, so it counts only when it is expected to go to this queue's
    // thread.
    if ((wake_mask & QS_INPUT) && !state().input.empty() && input_thread_estimate() == q.thread_id)
        return true;
    if ((wake_mask & QS_PAINT) && find_paint(q, any, scratch))
        return true;
    if (wake_mask & QS_TIMER) {
        auto due = next_timer_due(q, any);
        if (due && *due <= clock_now_ms())
            return true;
    }
    return false;
}

void wait_for_queue(Queue& q, Lock& lk, std::optional<uint64_t> deadline) {
    // The flag is set while the lock is still held from the search, so a poster that takes the
    // lock next sees that this thread is about to sleep. The result of the wait is not used: the
    // caller searches again whether it was woken or ran into the deadline.
    q.waiting = true;
    lk.unlock();
    Waitable* objects[] = {&q.wake};
    wait_until(objects, false, deadline);
    lk.lock();
    q.waiting = false;
    q.woken = false;
    q.wake.reset();
    lk.unlock();
}

bool valid_filter_window(HWND hwnd) {
    if (!hwnd || hwnd == kThreadOnly)
        return true;
    // A failed lookup leaves the error code for the caller; NULL and the thread-only value name no
    // window and need no lookup.
    auto lk = lock();
    return find_or_error(hwnd) != nullptr;
}

MSG make_posted(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return MSG{hwnd, message, wparam, lparam, message_time(), state().cursor_pos};
}

} // namespace
} // namespace olza::user

using namespace olza::user;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto lk = lock();
    if (!hwnd) {
        Queue& q = current_queue();
        // The message goes to the calling thread's own queue. That thread is running and not
        // waiting, so there is nobody to wake.
        q.posted.push_back(make_posted(nullptr, message, wparam, lparam));
        return TRUE;
    }
    Window* w = find_or_error(hwnd);
    if (!w)
        return FALSE;
    if (!w->queue || !w->queue->alive) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    w->queue->posted.push_back(make_posted(hwnd, message, wparam, lparam));
    wake(*w->queue);
    return TRUE;
}

BOOL PostThreadMessage(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
    auto lk = lock();
    auto& queues = state().queues;
    auto it = queues.find(thread_id);
    if (it == queues.end() || !it->second->alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    it->second->posted.push_back(make_posted(nullptr, message, wparam, lparam));
    wake(*it->second);
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    auto lk = lock();
    Queue& q = current_queue();
    // Calling this again before the quit is retrieved replaces the exit code and does not produce
    // a second WM_QUIT.
    q.quit = true;
    q.quit_code = exit_code;
}

// Returns -1 for a bad argument, FALSE for WM_QUIT and TRUE otherwise, so a caller that only tests
// for non-zero also goes on after an error.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    if (!msg || !valid_filter_window(hwnd))
        return -1;
    Filter f{hwnd, first, last};
    Lock lk(state().lock, std::defer_lock);
    for (;;) {
        if (look(*msg, f, true, lk))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (olza::user::wait_service_due()) {
            // It may add input: look again before waiting.
            lk.unlock();
            olza::user::run_wait_service();
            continue;
        }
        Queue& q = current_queue();
        // Sleeps at most until the next timer that passes the filter, and possibly less when the
        // wait service needs a turn; each wake-up leads to a new search.
        wait_for_queue(q, lk, olza::user::wait_service_slice(next_timer_due(q, f)));
    }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (!msg || !valid_filter_window(hwnd))
        return FALSE;
    Filter f{hwnd, first, last};
    Lock lk(state().lock, std::defer_lock);
    if (look(*msg, f, (remove & PM_REMOVE) != 0, lk))
        return TRUE;
    lk.unlock();
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only the callback of a live timer is called: a WM_TIMER posted by hand with some
        // lParam must not make us jump anywhere.
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        bool live = false;
        {
            auto lk = lock();
            Queue* q = nullptr;
            if (msg->hwnd) {
                Window* w = find(msg->hwnd);
                q = w ? w->queue.get() : nullptr;
            } else {
                q = current_queue_if_any();
            }
            // Only timers of the calling thread's queue qualify; for a window of another thread
            // the callback is not run.
            if (q && q == current_queue_if_any())
                live = std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) {
                    return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
                });
        }
        if (live)
            proc(msg->hwnd, WM_TIMER, msg->wParam, message_time());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    // Holds the window object through the call, in case the procedure destroys its own window. The
    // procedure is read under the lock but called after it is released.
    std::shared_ptr<Window> keep;
    WNDPROC proc = nullptr;
    {
        auto lk = lock();
        keep = find_shared(msg->hwnd);
        if (!keep) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (keep->queue.get() != current_queue_if_any()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        proc = keep->proc;
    }
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam)
                : DefWindowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds,
                                DWORD wake_mask) {
    // One place of the wait is needed for the queue's own wake object, so callers get one handle
    // fewer than the maximum.
    if (wait_all || count > MAXIMUM_WAIT_OBJECTS - 1 || (count > 0 && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Keeps the waited-on objects alive even if another thread closes their handles during the
    // wait.
    std::vector<std::shared_ptr<olza::Waitable>> held;
    std::vector<olza::Waitable*> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto w = olza::waitable_from_handle(handles[i]);
        if (!w)
            return WAIT_FAILED;
        objects.push_back(w.get());
        held.push_back(std::move(w));
    }
    std::optional<uint64_t> deadline;
    if (milliseconds != INFINITE)
        deadline = olza::clock_now_ms() + milliseconds;
    for (;;) {
        serve_sent_messages();
        // A signalled handle wins over a waiting message, as the lower index.
        DWORD now = olza::wait_for(objects, false, 0);
        if (now != WAIT_TIMEOUT)
            return now;
        auto lk = lock();
        Queue& q = current_queue();
        if (!q.sent.empty())
            continue;
        // A message that was already in the queue before the call is enough. With two handles,
        // results 0 and 1 stand for the handles and 2 for a message.
        if (message_waiting(q, wake_mask))
            return WAIT_OBJECT_0 + count;
        if (olza::user::wait_service_due()) {
            lk.unlock();
            olza::user::run_wait_service();
            continue;
        }
        // The wait ends at the earliest of the caller's deadline, the next timer if timers were
        // asked for, and the wait service's turn.
        std::optional<uint64_t> until = deadline;
        if (wake_mask & QS_TIMER) {
            auto due = next_timer_due(q, Filter{});
            if (due && (!until || *due < *until))
                until = due;
        }
        until = olza::user::wait_service_slice(until);
        q.waiting = true;
        lk.unlock();
        std::vector<olza::Waitable*> all = objects;
        all.push_back(&q.wake);
        DWORD r = olza::wait_until(all, false, until);
        lk.lock();
        q.waiting = false;
        q.woken = false;
        q.wake.reset();
        lk.unlock();
        if (r != WAIT_TIMEOUT && r < WAIT_OBJECT_0 + count)
            return r;
        if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + count)
            return r;
        // Waking early for a timer or the wait service is not a timeout for the caller. Unless its
        // own deadline has passed, the loop checks everything again, as it does when the wake
        // object was signalled.
        if (r == WAIT_TIMEOUT && deadline && olza::clock_now_ms() >= *deadline)
            return WAIT_TIMEOUT;
    }
}
