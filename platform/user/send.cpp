// SendMessage: direct calls on the owning thread, blocking sends across threads.

#include "platform/core/errors.h"
#include "platform/kernel/wait.h"
#include "platform/user/queue.h"
#include "platform/user/user_state.h"
#include "platform/user/window.h"

namespace olza::user {
namespace {

// Takes the lock itself, so callers must not hold it. The result is stored and the sender woken
// under that one lock, so a sender that sees done also sees the result.
void complete(SentMessage& sm, LRESULT result) {
    auto lk = lock();
    sm.result = result;
    sm.done = true;
    if (sm.sender)
        wake(*sm.sender);
}

// Must be called without the lock, on a thread that already has a queue.
void serve_one(const std::shared_ptr<SentMessage>& sm) {
    Queue& me = *current_queue_if_any();
    // A count, not a flag: a handler that sends to another thread can serve further messages while
    // it waits.
    ++me.serving_sent;
    LRESULT result = 0;
    try {
        // Work queued by run_on_owner takes the place of a window procedure call.
        result = sm->call ? sm->call() : call_procedure(sm->hwnd, sm->message, sm->wparam, sm->lparam);
    } catch (...) {
        // The sender must not wait for ever because our handler failed.
        --me.serving_sent;
        complete(*sm, 0);
        // The sender gets 0, while the exception goes on through the receiving thread.
        throw;
    }
    --me.serving_sent;
    complete(*sm, result);
}

// Queues sm on `target` and waits for it, serving what is sent to this thread meanwhile.
LRESULT send_across(const std::shared_ptr<Queue>& target, const std::shared_ptr<SentMessage>& sm) {
    auto lk = lock();
    // Nobody would serve a dead queue, so the send gives up before queuing.
    if (!target->alive)
        return 0;
    Queue& me = current_queue();
    sm->sender = current_queue_shared();
    target->sent.push_back(sm);
    wake(*target);
    for (;;) {
        if (sm->done)
            return sm->result;
        // Serving while waiting keeps two threads that send to each other from blocking for ever.
        if (!me.sent.empty()) {
            auto incoming = me.sent.front();
            // Removed before the lock is released, so a nested wait in the handler cannot serve it
            // again.
            me.sent.pop_front();
            lk.unlock();
            serve_one(incoming);
            lk.lock();
            continue;
        }
        me.waiting = true;
        lk.unlock();
        Waitable* objects[] = {&me.wake};
        wait_for(objects, false, INFINITE);
        lk.lock();
        // Reset under the lock that wakers hold, then the loop looks again at done and sent, so no
        // wake is lost between the two.
        me.waiting = false;
        me.woken = false;
        me.wake.reset();
    }
}

} // namespace

// Looks the window up under the lock but calls the procedure after releasing it, since the
// procedure may send messages or destroy windows.
LRESULT call_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    std::shared_ptr<Window> keep;
    WNDPROC proc = nullptr;
    {
        auto lk = lock();
        keep = find_shared(hwnd);
        if (!keep) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (keep->is_desktop())
            return 0;
        proc = keep->proc;
    }
    // `keep` holds the object while the procedure runs, even if it destroys its window.
    return proc ? proc(hwnd, message, wparam, lparam) : DefWindowProc(hwnd, message, wparam, lparam);
}

// Retakes the lock for each message, so those arriving while one is served are handled too.
bool serve_sent_messages() {
    bool served = false;
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            auto lk = lock();
            Queue& me = current_queue();
            if (me.sent.empty())
                return served;
            sm = me.sent.front();
            me.sent.pop_front();
        }
        serve_one(sm);
        served = true;
    }
}

LRESULT run_on_owner(HWND hwnd, const std::function<LRESULT()>& work) {
    std::shared_ptr<Queue> target;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return 0;
        // A window without a queue, or one of this thread's own, has the work run directly once
        // the lock is released.
        if (!w->queue || w->queue.get() == current_queue_if_any())
            target = nullptr;
        else
            target = w->queue;
    }
    if (!target)
        return work();
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->call = work;
    return send_across(target, sm);
}

} // namespace olza::user

using namespace olza::user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    std::shared_ptr<Queue> target;
    std::shared_ptr<Window> keep;
    WNDPROC proc = nullptr;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w || w->is_desktop())
            return 0;
        if (w->queue.get() == current_queue_if_any()) {
            // Besides holding the window alive, a set keep marks the same-thread case below.
            keep = find_shared(hwnd);
            proc = w->proc;
        } else {
            target = w->queue;
        }
    }
    if (keep)
        return proc ? proc(hwnd, message, wparam, lparam) : DefWindowProc(hwnd, message, wparam, lparam);
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->message = message;
    sm->wparam = wparam;
    sm->lparam = lparam;
    return send_across(target, sm);
}

// A direct send on the same thread does not raise the count, so it does not by itself make this
// true.
BOOL InSendMessage() {
    Queue* q = current_queue_if_any();
    return q && q->serving_sent > 0 ? TRUE : FALSE;
}
