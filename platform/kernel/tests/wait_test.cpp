#include "kernel_test.h"

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace olza::test {
namespace {

using WaitTest = KernelTest;

struct EventSet {
    std::vector<HANDLE> handles;
    EventSet(size_t n, bool manual) {
        for (size_t i = 0; i < n; ++i)
            handles.push_back(CreateEvent(nullptr, manual, FALSE, nullptr));
    }
    ~EventSet() {
        for (HANDLE h : handles)
            CloseHandle(h);
    }
};

// With several objects signalled the lowest index wins, and only that object is taken.
TEST_F(WaitTest, WaitAnyLowestSignalledIndexWins) {
    struct Case {
        std::vector<size_t> signalled;
        DWORD expected;
    } cases[] = {
        {{2, 4}, WAIT_OBJECT_0 + 2},
        {{5}, WAIT_OBJECT_0 + 5},
        {{0, 1, 2, 3, 4, 5}, WAIT_OBJECT_0},
        {{}, WAIT_TIMEOUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        EventSet events(6, false);
        for (size_t i : c.signalled)
            SetEvent(events.handles[i]);
        EXPECT_EQ(WaitForMultipleObjects(6, events.handles.data(), FALSE, 0), c.expected);
        // The auto-reset events that did not win are still set.
        for (size_t i : c.signalled) {
            if (WAIT_OBJECT_0 + i != c.expected) {
                EXPECT_EQ(WaitForSingleObject(events.handles[i], 0), WAIT_OBJECT_0) << i;
            }
        }
    }
}

TEST_F(WaitTest, WaitAnyMixesKindsOfObjects) {
    HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    HANDLE objects[] = {stop, mutex};
    // The free mutex is the only signalled object: the wait takes it.
    EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 0), WAIT_OBJECT_0 + 1);
    SetEvent(stop);
    EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(stop);
    CloseHandle(mutex);
}

struct AllWaiter {
    HANDLE handles[2];
};

DWORD wait_all_of_two(LPVOID p) {
    auto* w = static_cast<AllWaiter*>(p);
    return WaitForMultipleObjects(2, w->handles, TRUE, 5000);
}

// A wait-all takes nothing until it can take everything, then takes all at once.
TEST_F(WaitTest, WaitAllTakesAtomically) {
    EventSet events(2, false);
    AllWaiter w{{events.handles[0], events.handles[1]}};
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, wait_all_of_two, &w, 0, &id);
    ASSERT_TRUE(until_waiting(1));
    EXPECT_TRUE(thread_is_waiting(id));
    EXPECT_FALSE(thread_is_waiting(GetCurrentThreadId()));

    SetEvent(events.handles[0]);
    // Half of the set does not satisfy the waiter, and it did not consume the first event.
    EXPECT_EQ(waiting_thread_count(), 1u);
    EXPECT_TRUE(thread_is_waiting(id));
    EXPECT_EQ(WaitForSingleObject(events.handles[0], 0), WAIT_OBJECT_0);

    SetEvent(events.handles[0]);
    SetEvent(events.handles[1]);
    ASSERT_TRUE(wait_real(t));
    EXPECT_FALSE(thread_is_waiting(id));
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
    // Both auto-reset events were taken by the wait.
    EXPECT_EQ(WaitForMultipleObjects(2, events.handles.data(), FALSE, 0), WAIT_TIMEOUT);
    CloseHandle(t);
}

DWORD hold_mutex_until(LPVOID p) {
    auto* handles = static_cast<HANDLE*>(p); // mutex, release event
    WaitForSingleObject(handles[0], INFINITE);
    WaitForSingleObject(handles[1], 5000);
    ReleaseMutex(handles[0]);
    return 0;
}

TEST_F(WaitTest, WaitAllWaitsForAMutexOwnedElsewhere) {
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    HANDLE pair[] = {mutex, release};
    HANDLE t = CreateThread(nullptr, 0, hold_mutex_until, pair, 0, nullptr);
    ASSERT_TRUE(until_waiting(1)); // the holder owns the mutex and waits for release

    HANDLE both[] = {ready, mutex};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(release);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    ASSERT_TRUE(wait_real(t));
    for (HANDLE h : {t, mutex, release, ready})
        CloseHandle(h);
}

TEST_F(WaitTest, RealTimeoutsAreKept) {
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(e, 30), WAIT_TIMEOUT);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(30));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    CloseHandle(e);
}

TEST_F(WaitTest, BadArgumentsFail) {
    HANDLE e = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    std::array<HANDLE, 65> many;
    many.fill(e);
    HANDLE unknown = reinterpret_cast<HANDLE>(0x4321);
    HANDLE with_bad[] = {e, unknown};
    HANDLE twice[] = {e, e};
    struct Case {
        const char* name;
        DWORD count;
        const HANDLE* handles;
        BOOL all;
        DWORD error;
    } cases[] = {
        {"no handles", 0, many.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"65 handles", 65, many.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"null array", 1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
        {"unknown handle", 2, with_bad, FALSE, ERROR_INVALID_HANDLE},
        {"one object twice in a wait-all", 2, twice, TRUE, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // 64 handles are allowed, and a wait-any may name an object twice.
    EXPECT_EQ(WaitForMultipleObjects(64, many.data(), FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
    // A handle that is not waitable, and one already closed.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(WaitForSingleObject(unknown, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(e);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// The shape MsgWaitForMultipleObjects takes: the handles plus a queue's event as the last
// object; the queue's index means "a message arrived".
TEST_F(WaitTest, AnEventObjectJoinsAWaitAsOneMoreObject) {
    HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    auto queue = std::make_shared<EventObject>(false, false);
    auto stop_object = waitable_from_handle(stop);
    ASSERT_TRUE(stop_object);
    Waitable* objects[] = {stop_object.get(), queue.get()};

    EXPECT_EQ(wait_for(objects, false, 0), WAIT_TIMEOUT);
    queue->set();
    EXPECT_EQ(wait_for(objects, false, 0), WAIT_OBJECT_0 + 1);
    EXPECT_FALSE(queue->is_set()); // auto-reset: the wait took it

    // A post from another thread ends a blocked wait.
    std::thread poster([&] {
        until_waiting(1);
        queue->set();
    });
    EXPECT_EQ(wait_for(objects, false, 5000), WAIT_OBJECT_0 + 1);
    poster.join();
    CloseHandle(stop);
}

TEST_F(WaitTest, CurrentThreadPseudoHandleIsWaitable) {
    EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), WAIT_TIMEOUT);
}

struct RestWorker {
    HANDLE wake = nullptr;
    std::atomic<bool> busy{false};
    std::atomic<bool> go_on{false};
    std::atomic<bool> finish{false};
};

// Waits without end for its event, runs until told to go on, waits 100 ms on the clock, then
// runs until told to finish.
DWORD rest_worker(LPVOID p) {
    auto* w = static_cast<RestWorker*>(p);
    WaitForSingleObject(w->wake, INFINITE);
    w->busy = true;
    while (!w->go_on)
        std::this_thread::yield();
    w->busy = false;
    WaitForSingleObject(w->wake, 100);
    while (!w->finish)
        std::this_thread::yield();
    return 0;
}

// What a test on the manual clock looks at before it moves the clock: whether every thread
// CreateThread started is blocked in a wait, and how many waits signals have ended. A signal ends
// a wait at once, whether or not its thread has run yet; so does the clock passing a wait's
// deadline (no signal: the count stays); a thread held suspended, or ended, is at rest.
TEST_F(WaitTest, SnapshotSaysWhetherTheStartedThreadsAreAtRest) {
    clock_set_manual(true);
    EXPECT_TRUE(wait_snapshot().started_threads_blocked) << "no thread started";
    RestWorker w;
    w.wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, rest_worker, &w, 0, &id);
    ASSERT_TRUE(until_waiting(1));
    const WaitSnapshot resting = wait_snapshot();
    EXPECT_TRUE(resting.started_threads_blocked);
    EXPECT_EQ(wait_snapshot().wakes, resting.wakes) << "nothing ran";

    SetEvent(w.wake);
    const WaitSnapshot woken = wait_snapshot();
    EXPECT_FALSE(woken.started_threads_blocked);
    EXPECT_EQ(woken.wakes, resting.wakes + 1);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!w.busy && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
    ASSERT_TRUE(w.busy);
    EXPECT_FALSE(wait_snapshot().started_threads_blocked) << "running";

    w.go_on = true;
    ASSERT_TRUE(until_waiting(1));
    const WaitSnapshot timed = wait_snapshot();
    EXPECT_TRUE(timed.started_threads_blocked);
    clock_advance(100);
    const WaitSnapshot timed_out = wait_snapshot();
    EXPECT_FALSE(timed_out.started_threads_blocked) << "its time-out came";
    EXPECT_FALSE(thread_is_waiting(id));
    EXPECT_EQ(timed_out.wakes, timed.wakes);
    w.finish = true;
    ASSERT_TRUE(wait_real(t));
    EXPECT_TRUE(wait_snapshot().started_threads_blocked) << "ended";
    CloseHandle(t);

    RestWorker held;
    held.wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE h = CreateThread(nullptr, 0, rest_worker, &held, CREATE_SUSPENDED, nullptr);
    EXPECT_TRUE(wait_snapshot().started_threads_blocked) << "held suspended";
    ResumeThread(h);
    ASSERT_TRUE(until_waiting(1));
    EXPECT_TRUE(wait_snapshot().started_threads_blocked);
    held.go_on = true;
    held.finish = true;
    SetEvent(held.wake);
    ASSERT_TRUE(until_waiting(1)); // its wait on the clock
    clock_advance(100);
    ASSERT_TRUE(wait_real(h));
    CloseHandle(h);
    CloseHandle(w.wake);
    CloseHandle(held.wake);
}

} // namespace
} // namespace olza::test
