#include "platform/kernel/wait.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/thread_internal.h"
#include "platform/kernel/thread_object.h"
#include "platform/kernel/wait_internal.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <vector>

namespace olza {
namespace kernel_detail {

struct WaitAccess {
    static bool ready(const Waitable& w, DWORD thread_id) { return w.ready_for(thread_id); }
    static bool take(Waitable& w, DWORD thread_id) { return w.take(thread_id); }
};

namespace {

// One waiting thread. It lives on that thread's stack while it is in the engine's list.
struct Waiter {
    std::span<Waitable* const> objects;
    bool all = false;
    DWORD thread_id = 0;
    bool timed = false;
    uint64_t deadline = 0; // on the clock, when timed
    bool done = false;
    DWORD result = WAIT_TIMEOUT;
    std::condition_variable wake;
};

struct Engine {
    std::mutex lock;
    // In the order the waits started, so that an auto-reset event goes to the longest waiter.
    std::list<Waiter*> waiters;
    // Waits a signal has ended so far (for wait_snapshot).
    uint64_t wakes = 0;
};

Engine& engine() {
    static NoDestroy<Engine> e;
    return e.get();
}

bool try_complete(std::span<Waitable* const> objects, bool all, DWORD thread_id, DWORD& result) {
    if (!all) {
        for (size_t i = 0; i < objects.size(); ++i) {
            if (WaitAccess::ready(*objects[i], thread_id)) {
                bool abandoned = WaitAccess::take(*objects[i], thread_id);
                result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
                return true;
            }
        }
        return false;
    }
    for (Waitable* o : objects)
        if (!WaitAccess::ready(*o, thread_id))
            return false;
    // All are ready and the lock is held, so taking them one by one is atomic for everyone else.
    std::optional<size_t> abandoned;
    for (size_t i = 0; i < objects.size(); ++i)
        if (WaitAccess::take(*objects[i], thread_id) && !abandoned)
            abandoned = i;
    result = abandoned ? WAIT_ABANDONED_0 + static_cast<DWORD>(*abandoned) : WAIT_OBJECT_0;
    return true;
}

void complete_waiters(Engine& e) {
    for (Waiter* w : e.waiters) {
        if (!w->done && try_complete(w->objects, w->all, w->thread_id, w->result)) {
            w->done = true;
            ++e.wakes;
            w->wake.notify_one();
        }
    }
}

// Still blocked at clock time now: not ended by a signal, nor by its deadline (a thread whose
// time-out has come is on its way out of the wait, however late it gets to run).
bool blocked(const Waiter& w, uint64_t now) {
    return !w.done && !(w.timed && now >= w.deadline);
}

} // namespace

std::unique_lock<std::mutex> lock_wait_state() {
    return std::unique_lock<std::mutex>(engine().lock);
}

void complete_pending_waits() {
    complete_waiters(engine());
}

void wake_timed_waiters() {
    Engine& e = engine();
    std::lock_guard g(e.lock);
    for (Waiter* w : e.waiters)
        if (w->timed)
            w->wake.notify_one();
}

} // namespace kernel_detail

using kernel_detail::engine;

WaitStateChange::WaitStateChange() {
    engine().lock.lock();
}

WaitStateChange::~WaitStateChange() {
    kernel_detail::complete_waiters(engine());
    engine().lock.unlock();
}

namespace {

// real_end: for a time-out given as a length in real mode, the real instant it ends. The
// millisecond clock's deadline alone ends such a wait up to a millisecond early (its start was
// truncated); a switch to the manual clock leaves only the clock's deadline.
DWORD wait_until_ends(std::span<Waitable* const> objects, bool wait_all, std::optional<uint64_t> deadline_ms,
                      std::optional<std::chrono::steady_clock::time_point> real_end) {
    auto& e = engine();
    DWORD thread_id = GetCurrentThreadId();
    std::unique_lock lk(e.lock);
    DWORD result = WAIT_TIMEOUT;
    if (kernel_detail::try_complete(objects, wait_all, thread_id, result))
        return result;
    if (deadline_ms && clock_now_ms() >= *deadline_ms)
        return WAIT_TIMEOUT;

    kernel_detail::Waiter w;
    w.objects = objects;
    w.all = wait_all;
    w.thread_id = thread_id;
    w.timed = deadline_ms.has_value();
    w.deadline = deadline_ms.value_or(0);
    auto it = e.waiters.insert(e.waiters.end(), &w);
    while (!w.done) {
        if (!deadline_ms) {
            w.wake.wait(lk);
            continue;
        }
        const bool manual = clock_is_manual();
        uint64_t now = clock_now_ms();
        const auto real_now = std::chrono::steady_clock::now();
        if (now >= *deadline_ms && (manual || !real_end || real_now >= *real_end))
            break;
        // Under the manual clock only clock_advance() moves time, and it wakes us.
        if (manual)
            w.wake.wait(lk);
        else if (now < *deadline_ms)
            w.wake.wait_for(lk, std::chrono::milliseconds(*deadline_ms - now));
        else
            w.wake.wait_until(lk, *real_end);
    }
    e.waiters.erase(it);
    return w.done ? w.result : WAIT_TIMEOUT;
}

} // namespace

DWORD wait_until(std::span<Waitable* const> objects, bool wait_all, std::optional<uint64_t> deadline_ms) {
    return wait_until_ends(objects, wait_all, deadline_ms, std::nullopt);
}

DWORD wait_for(std::span<Waitable* const> objects, bool wait_all, DWORD timeout_ms) {
    if (timeout_ms == INFINITE)
        return wait_until_ends(objects, wait_all, std::nullopt, std::nullopt);
    std::optional<std::chrono::steady_clock::time_point> real_end;
    if (!clock_is_manual())
        real_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    return wait_until_ends(objects, wait_all, clock_now_ms() + timeout_ms, real_end);
}

size_t waiting_thread_count() {
    auto& e = engine();
    const uint64_t now = clock_now_ms();
    std::lock_guard g(e.lock);
    size_t n = 0;
    for (auto* w : e.waiters)
        n += kernel_detail::blocked(*w, now) ? 1 : 0;
    return n;
}

bool thread_is_waiting(DWORD thread_id) {
    auto& e = engine();
    const uint64_t now = clock_now_ms();
    std::lock_guard g(e.lock);
    for (auto* w : e.waiters)
        if (w->thread_id == thread_id && kernel_detail::blocked(*w, now))
            return true;
    return false;
}

WaitSnapshot wait_snapshot() {
    const DWORD caller = GetCurrentThreadId();
    std::vector<std::shared_ptr<kernel_detail::ThreadObject>> threads = kernel_detail::started_threads();
    // One still held suspended runs nothing until a running one resumes it.
    std::erase_if(threads, [caller](const auto& t) { return t->id() == caller || t->held(); });
    auto& e = engine();
    const uint64_t now = clock_now_ms();
    std::lock_guard g(e.lock);
    WaitSnapshot snapshot;
    snapshot.wakes = e.wakes;
    snapshot.started_threads_blocked = std::all_of(threads.begin(), threads.end(), [&](const auto& t) {
        // One abandoned by TerminateThread counts as ended.
        return t->finished() ||
               std::any_of(e.waiters.begin(), e.waiters.end(), [&](const kernel_detail::Waiter* w) {
                   return w->thread_id == t->id() && kernel_detail::blocked(*w, now);
               });
    });
    return snapshot;
}

std::shared_ptr<Waitable> waitable_from_handle(HANDLE h) {
    if (h == GetCurrentThread())
        return kernel_detail::current_thread_object();
    auto w = handle_get_as<Waitable>(h);
    if (!w)
        SetLastError(ERROR_INVALID_HANDLE);
    return w;
}

} // namespace olza

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &h, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<olza::Waitable>> held;
    std::vector<olza::Waitable*> objects;
    held.reserve(count);
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto w = olza::waitable_from_handle(handles[i]);
        if (!w)
            return WAIT_FAILED;
        if (wait_all)
            for (auto* o : objects)
                if (o == w.get()) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
        objects.push_back(w.get());
        held.push_back(std::move(w));
    }
    return olza::wait_for(objects, wait_all != FALSE, milliseconds);
}
