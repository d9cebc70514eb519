/*
 * Keeps one process-wide clock that either follows the steady clock or stands still until
 * advanced, and derives tick counts, sleeps and wall time from it. Readings use atomics, while one
 * mutex serialises mode switches and the wall anchor and another guards the subscriber list. An
 * advance first moves the manual reading, then wakes timed waiters, then calls the subscribers on
 * the advancing thread, so both find the new time in place.
 */
#include "platform/kernel/clock.h"

#include "platform/core/no_destroy.h"
#include "platform/kernel/time_convert.h"
#include "platform/kernel/wait.h"
#include "platform/kernel/wait_internal.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace olza {

// Shared by the subscriber list and the ClockSubscription, so a copy held by notify_subscribers
// stays valid after unsubscription. The mutex is held for the whole callback, and alive is read
// and cleared under it.
struct ClockSubscription::Entry {
    // Recursive, so that a callback may end its own subscription.
    std::recursive_mutex calling;
    std::function<void(uint64_t)> callback;
    bool alive = true;
};

namespace {

constexpr uint64_t kDefaultWallStart =
    static_cast<uint64_t>(kernel_detail::days_from_civil(2026, 1, 5) * 86400 + 9 * 3600 +
                          kernel_detail::kUnixEpochSeconds) *
    kernel_detail::kTicksPerSecond;

struct ClockState {
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::atomic<bool> manual{false};
    std::atomic<uint64_t> manual_now{0};
    // Added to the real reading so that leaving manual mode does not jump back.
    std::atomic<int64_t> real_adjust{0};
    std::atomic<DWORD> tick_offset{0};
    std::atomic<DWORD> auto_advance{0};

    std::mutex lock; // mode switches and the wall clock
    // Survives mode switches and seeds wall_anchor each time manual mode starts.
    uint64_t wall_start = kDefaultWallStart;
    uint64_t wall_anchor = kDefaultWallStart; // wall ticks at manual time wall_anchor_ms
    uint64_t wall_anchor_ms = 0;

    std::mutex subscribers_lock;
    std::vector<std::shared_ptr<ClockSubscription::Entry>> subscribers;
};

ClockState& state() {
    static NoDestroy<ClockState> s;
    return s.get();
}

// The library's load is the process's start as far as GetTickCount is concerned.
[[maybe_unused]] const ClockState& g_started = state();

uint64_t real_now_ms(const ClockState& s) {
    auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.start);
    return static_cast<uint64_t>(elapsed.count() + s.real_adjust.load());
}

// Works on a copy of the list, so a callback may subscribe or unsubscribe without blocking on
// subscribers_lock. An entry that reset() has ended since the copy was taken is skipped through
// alive.
void notify_subscribers(uint64_t now) {
    auto& s = state();
    std::vector<std::shared_ptr<ClockSubscription::Entry>> entries;
    {
        std::lock_guard g(s.subscribers_lock);
        entries = s.subscribers;
    }
    for (auto& e : entries) {
        std::lock_guard g(e->calling);
        if (e->alive)
            e->callback(now);
    }
}

void forever() {
    for (;;)
        wait_until({}, false, std::nullopt);
}

} // namespace

uint64_t clock_now_ms() {
    auto& s = state();
    return s.manual.load() ? s.manual_now.load() : real_now_ms(s);
}

void clock_set_manual(bool manual) {
    auto& s = state();
    {
        std::lock_guard g(s.lock);
        // Setting the mode already in force must not touch the anchors, or the wall clock would
        // start again from wall_start.
        if (s.manual.load() == manual)
            return;
        if (manual) {
            uint64_t now = real_now_ms(s);
            s.manual_now.store(now);
            s.wall_anchor = s.wall_start;
            s.wall_anchor_ms = now;
            // Stored last, so a reader that sees manual mode also finds manual_now filled in.
            s.manual.store(true);
        } else {
            uint64_t now = s.manual_now.load();
            // real_now_ms() includes the old adjustment, so it is taken out to get the bare
            // elapsed time. With 5000 ms elapsed and a manual reading of 65000, the adjustment
            // becomes 60000 and real time goes on from 65000.
            int64_t real = static_cast<int64_t>(real_now_ms(s)) - s.real_adjust.load();
            s.real_adjust.store(static_cast<int64_t>(now) - real);
            s.manual.store(false);
        }
    }
    // Timed waits move between real and manual waiting.
    kernel_detail::wake_timed_waiters();
}

bool clock_is_manual() {
    return state().manual.load();
}

void clock_advance(uint64_t milliseconds) {
    auto& s = state();
    if (!s.manual.load())
        return;
    // fetch_add returns the value before the addition, so the sum is this call's own reading even
    // when threads advance concurrently.
    uint64_t now = s.manual_now.fetch_add(milliseconds) + milliseconds;
    kernel_detail::wake_timed_waiters();
    notify_subscribers(now);
}

void clock_set_auto_advance(DWORD milliseconds_per_call) {
    state().auto_advance.store(milliseconds_per_call);
}

void clock_set_tick_offset(DWORD offset) {
    state().tick_offset.store(offset);
}

bool clock_set_wall(const SYSTEMTIME& utc) {
    auto ticks = kernel_detail::filetime_from_systemtime(utc);
    if (!ticks)
        return false;
    auto& s = state();
    std::lock_guard g(s.lock);
    s.wall_start = *ticks;
    // Under the manual clock the new time applies from this moment, so the anchor moves to the
    // current reading; in real mode the value waits for the next switch.
    if (s.manual.load()) {
        s.wall_anchor = *ticks;
        s.wall_anchor_ms = s.manual_now.load();
    }
    return true;
}

void clock_reset_for_tests() {
    clock_set_manual(false);
    auto& s = state();
    s.auto_advance.store(0);
    s.tick_offset.store(0);
    {
        std::lock_guard g(s.lock);
        s.wall_start = kDefaultWallStart;
    }
    kernel_detail::reset_requested_time();
}

void clock_deadline_wait(uint64_t deadline_ms) {
    wait_until({}, false, deadline_ms);
}

ClockSubscription& ClockSubscription::operator=(ClockSubscription&& other) noexcept {
    if (this != &other) {
        reset();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

void ClockSubscription::reset() {
    if (!m_entry)
        return;
    // Owns the entry until its lock below is released.
    std::shared_ptr<Entry> entry = std::move(m_entry);
    auto& s = state();
    {
        std::lock_guard g(s.subscribers_lock);
        std::erase(s.subscribers, entry);
    }
    // Waits for a callback running on another thread; once past this, the callback does not start
    // again. The list lock is already released, so a callback that subscribes cannot deadlock
    // against this wait.
    std::lock_guard g(entry->calling);
    entry->alive = false;
}

ClockSubscription clock_subscribe(std::function<void(uint64_t now_ms)> on_advance) {
    auto entry = std::make_shared<ClockSubscription::Entry>();
    entry->callback = std::move(on_advance);
    auto& s = state();
    std::lock_guard g(s.subscribers_lock);
    s.subscribers.push_back(entry);
    return ClockSubscription(entry);
}

namespace kernel_detail {

uint64_t wall_now_ticks() {
    auto& s = state();
    if (s.manual.load()) {
        std::lock_guard g(s.lock);
        return s.wall_anchor + (s.manual_now.load() - s.wall_anchor_ms) * kTicksPerMs;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<uint64_t>(ts.tv_sec + kUnixEpochSeconds) * kTicksPerSecond +
           static_cast<uint64_t>(ts.tv_nsec) / 100;
}

} // namespace kernel_detail
} // namespace olza

DWORD GetTickCount() {
    auto& s = olza::state();
    // Read before the auto-advance, so the step shows in the next call. The sum is cut to 32 bits:
    // a reading of 32 with offset 0xFFFFFFF0 returns 0x10.
    uint64_t now = olza::clock_now_ms();
    if (s.manual.load()) {
        DWORD step = s.auto_advance.load();
        if (step != 0)
            olza::clock_advance(step);
    }
    return static_cast<DWORD>(now + s.tick_offset.load());
}

void Sleep(DWORD milliseconds) {
    // Tested first because INFINITE is a marker and must not be added to the manual clock as a
    // duration.
    if (milliseconds == INFINITE)
        olza::forever();
    if (olza::clock_is_manual()) {
        olza::clock_advance(milliseconds);
        std::this_thread::yield();
        return;
    }
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
