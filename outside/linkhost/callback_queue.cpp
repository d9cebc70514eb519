#include "outside/linkhost/callback_queue.h"

#include "outside/linkhost/linkhost.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace linkhost {

namespace {

// Work posted to any callback thread of the process and not yet run to its end.
std::atomic<int> g_pending{0};

} // namespace

bool callbacks_pending() {
    return g_pending.load() > 0;
}

struct CallbackQueue::State {
    std::mutex lock;
    // The thread sleeps on this word rather than on a condition variable: a condition variable
    // hands the lock back marked as contended, so every reply cost the thread one more system
    // call to release it. Changed (and notified) only while the thread sleeps.
    std::atomic<uint32_t> signal{0};
    std::condition_variable idle;
    std::deque<std::function<void()>> work;
    bool sleeping = false;
    bool busy = false;
    bool stop = false;

    // With the lock held; true when the caller must notify once it has released the lock.
    bool wake_sleeper() {
        if (!sleeping)
            return false;
        sleeping = false;
        signal.fetch_add(1);
        return true;
    }
};

CallbackQueue::CallbackQueue() : m_state(std::make_shared<State>()) {
    // The thread keeps the state alive, so that a server released from its own callback can
    // let the thread finish on its own.
    m_thread = std::thread([state = m_state] {
        std::unique_lock lock(state->lock);
        for (;;) {
            if (state->work.empty()) {
                if (state->stop)
                    return;
                state->sleeping = true;
                const uint32_t seen = state->signal.load();
                lock.unlock();
                state->signal.wait(seen);
                lock.lock();
                continue;
            }
            std::function<void()> job = std::move(state->work.front());
            state->work.pop_front();
            state->busy = true;
            lock.unlock();
            job();
            job = nullptr;
            --g_pending;
            lock.lock();
            state->busy = false;
            if (state->work.empty())
                state->idle.notify_all();
        }
    });
}

CallbackQueue::~CallbackQueue() {
    bool notify = false;
    {
        std::lock_guard g(m_state->lock);
        m_state->stop = true;
        notify = m_state->wake_sleeper();
    }
    if (notify)
        m_state->signal.notify_one();
    if (on_callback_thread())
        m_thread.detach();
    else
        m_thread.join();
}

void CallbackQueue::post(std::function<void()> work) {
    ++g_pending;
    bool notify = false;
    {
        std::lock_guard g(m_state->lock);
        m_state->work.push_back(std::move(work));
        notify = m_state->wake_sleeper();
    }
    if (notify)
        m_state->signal.notify_one();
}

void CallbackQueue::drain() {
    std::unique_lock lock(m_state->lock);
    m_state->idle.wait(lock, [&] { return m_state->work.empty() && !m_state->busy; });
}

bool CallbackQueue::on_callback_thread() const {
    return std::this_thread::get_id() == m_thread.get_id();
}

} // namespace linkhost
