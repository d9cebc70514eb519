#include "outside/linkhost/callback_queue.h"

#include "outside/linkhost/linkhost.h"

#include "platform/kernel/spin_wait.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace linkhost {

namespace {

// Work posted to any callback thread of the process and not yet run to its end.
std::atomic<int> g_pending{0};
// Until when (steady clock ticks) the callback threads run nothing, for tests.
std::atomic<std::chrono::steady_clock::rep> g_held_until{0};
// For tests that wait for a callback thread to reach a state: held with work in hand, asleep
// waiting for work.
std::atomic<int> g_held{0};
std::atomic<int> g_asleep{0};
// For tests of the bound: the greatest weight a queue reached, and the layers waiting for room.
std::atomic<size_t> g_peak{0};
std::atomic<int> g_held_back{0};

// How long the callback thread watches for new work before it sleeps. A caller waiting for a
// reply sends its next request within a few microseconds of being answered; the thread is then
// still awake for it, and the post needs no wake.
constexpr std::chrono::microseconds k_idle_spin{20};

// In short slices, so that a hold ended early (hold_callbacks(0)) lets the thread go on.
void wait_while_held() {
    bool held = false;
    for (;;) {
        const std::chrono::steady_clock::time_point until{
            std::chrono::steady_clock::duration(g_held_until.load())};
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) {
            if (held)
                --g_held;
            return;
        }
        if (!held) {
            held = true;
            ++g_held;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(1)));
    }
}

} // namespace

bool callbacks_pending() {
    return g_pending.load() > 0;
}

size_t take_callbacks_peak() {
    return g_peak.exchange(0);
}

int layers_held_back() {
    return g_held_back.load();
}

int callbacks_held() {
    return g_held.load();
}

int callback_threads_asleep() {
    return g_asleep.load();
}

void hold_callbacks(int milliseconds) {
    g_held_until = (std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds))
                       .time_since_epoch()
                       .count();
}

struct CallbackQueue::State {
    struct Item {
        std::function<void()> job;
        size_t weight = 0;
    };
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::condition_variable_any room;
    std::deque<Item> work;
    size_t weight = 0; // of the items in work
    int room_waiters = 0;
    // Counts posts, outside the lock: what the idle thread watches.
    std::atomic<uint64_t> posted{0};
    bool busy = false;
    bool stop = false;
};

CallbackQueue::CallbackQueue() : m_state(std::make_shared<State>()) {
    // The thread keeps the state alive, so that a server released from its own callback can
    // let the thread finish on its own.
    m_thread = std::thread([state = m_state] {
        std::unique_lock lock(state->lock);
        for (;;) {
            if (state->work.empty() && !state->stop) {
                const uint64_t seen = state->posted.load(std::memory_order_relaxed);
                lock.unlock();
                olza::spin_until([&] { return state->posted.load(std::memory_order_relaxed) != seen; },
                                 k_idle_spin);
                lock.lock();
            }
            if (state->work.empty() && !state->stop) {
                ++g_asleep;
                state->wake.wait(lock, [&] { return state->stop || !state->work.empty(); });
                --g_asleep;
            }
            if (state->work.empty())
                return;
            std::function<void()> job = std::move(state->work.front().job);
            state->weight -= state->work.front().weight;
            state->work.pop_front();
            if (state->room_waiters > 0 && state->weight < k_room)
                state->room.notify_all();
            state->busy = true;
            lock.unlock();
            wait_while_held();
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
    {
        std::lock_guard g(m_state->lock);
        m_state->stop = true;
    }
    m_state->wake.notify_all();
    if (on_callback_thread())
        m_thread.detach();
    else
        m_thread.join();
}

void CallbackQueue::post(std::function<void()> work, size_t bytes) {
    ++g_pending;
    const size_t weight = k_item_cost + bytes;
    size_t now = 0;
    {
        std::lock_guard g(m_state->lock);
        m_state->work.push_back({std::move(work), weight});
        now = m_state->weight += weight;
    }
    for (size_t peak = g_peak.load(); now > peak && !g_peak.compare_exchange_weak(peak, now);) {
    }
    // After the unlock, so that the watching thread finds the lock free.
    ++m_state->posted;
    m_state->wake.notify_one();
}

bool CallbackQueue::wait_for_room(std::stop_token stop) {
    if (on_callback_thread())
        return true;
    std::unique_lock lock(m_state->lock);
    if (m_state->weight < k_room)
        return true;
    ++m_state->room_waiters;
    ++g_held_back;
    const bool room = m_state->room.wait(lock, stop, [&] { return m_state->weight < k_room; });
    --g_held_back;
    --m_state->room_waiters;
    return room;
}

void CallbackQueue::drain() {
    std::unique_lock lock(m_state->lock);
    m_state->idle.wait(lock, [&] { return m_state->work.empty() && !m_state->busy; });
}

bool CallbackQueue::on_callback_thread() const {
    return std::this_thread::get_id() == m_thread.get_id();
}

} // namespace linkhost
