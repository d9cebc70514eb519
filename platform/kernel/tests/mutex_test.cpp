/*
 * Checks what mutexes, critical sections and interlocked calls promise between threads. Ownership
 * belongs to a thread, so the view of a non-owner is taken on a second thread, and its outcome
 * comes back as an exit code or in a captured variable read after the join. Waits with timeout 0
 * ask for the state without blocking; where a thread must block first, until_waiting holds the
 * test until it does.
 */
#include "kernel_test.h"

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

#include <thread>
#include <vector>

namespace olza::test {
namespace {

using MutexTest = KernelTest;

// A successful take ends with the thread and leaves the mutex abandoned, so this fits only where a
// timeout is expected.
DWORD try_take(LPVOID p) {
    return WaitForSingleObject(static_cast<HANDLE>(p), 0);
}

// The last error belongs to the calling thread, so it is carried out as the exit code; 0 means the
// release went through.
DWORD release_foreign(LPVOID p) {
    SetLastError(0xdeadbeef);
    BOOL ok = ReleaseMutex(static_cast<HANDLE>(p));
    return ok ? 0 : GetLastError();
}

DWORD run_on_thread(LPTHREAD_START_ROUTINE routine, LPVOID parameter) {
    HANDLE t = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
    EXPECT_TRUE(wait_real(t));
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    CloseHandle(t);
    return code;
}

TEST_F(MutexTest, RecursiveOwnershipAndReleaseByOwnerOnly) {
    SetLastError(0xdeadbeef);
    HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Ownership is counted: 1 from the create, 2 after this wait, so two releases succeed and the
    // third fails.
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); // owner enters again

    EXPECT_EQ(run_on_thread(try_take, m), WAIT_TIMEOUT);
    EXPECT_EQ(run_on_thread(release_foreign, m), static_cast<DWORD>(ERROR_NOT_OWNER));

    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(run_on_thread(try_take, m), WAIT_TIMEOUT); // still held once
    EXPECT_TRUE(ReleaseMutex(m));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(m);
}

DWORD take_and_leave(LPVOID p) {
    WaitForSingleObject(static_cast<HANDLE>(p), 0);
    return 0; // ends without ReleaseMutex
}

// A thread that ends owning a mutex abandons it: the next owner hears WAIT_ABANDONED once, and
// owns the mutex all the same.
TEST_F(MutexTest, OwnerEndingWithoutReleaseAbandonsTheMutex) {
    HANDLE m = CreateMutex(nullptr, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, take_and_leave, m, 0, nullptr);
    ASSERT_TRUE(wait_real(t));
    CloseHandle(t);

    HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE objects[] = {stop, m};
    // stop is never set, so only m, at index 1, can end the wait. The abandoned result carries
    // that index as an offset from WAIT_ABANDONED_0, as a normal one does from WAIT_OBJECT_0.
    EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, 0), WAIT_ABANDONED_0 + 1);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(stop);
    CloseHandle(m);
}

TEST_F(MutexTest, ThreadsNotStartedByCreateThreadAbandonToo) {
    HANDLE m = CreateMutex(nullptr, FALSE, nullptr);
    std::thread([m] { EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); }).join();
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
}

// A waiter blocked on the mutex is released by the owner's end, with WAIT_ABANDONED.
TEST_F(MutexTest, BlockedWaiterSeesAbandonment) {
    HANDLE m = CreateMutex(nullptr, FALSE, nullptr);
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::thread owner([&] {
        WaitForSingleObject(m, 0);
        WaitForSingleObject(go, 5000);
    });
    // The owner blocks on go only after taking m, so one waiting thread means the mutex is held.
    // The second count shows the waiter blocked before the owner may end; otherwise it could come
    // late and find the mutex already abandoned.
    ASSERT_TRUE(until_waiting(1));
    DWORD result = 0;
    std::thread waiter([&] { result = WaitForSingleObject(m, 5000); });
    ASSERT_TRUE(until_waiting(2));
    SetEvent(go);
    owner.join();
    waiter.join();
    EXPECT_EQ(result, WAIT_ABANDONED);
    CloseHandle(m);
    CloseHandle(go);
}

TEST_F(MutexTest, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs)); // the owner again
    auto other_can_enter = [&cs] {
        BOOL entered = FALSE;
        std::thread([&] {
            entered = TryEnterCriticalSection(&cs);
            if (entered)
                LeaveCriticalSection(&cs);
        }).join();
        return entered;
    };
    EXPECT_FALSE(other_can_enter());
    LeaveCriticalSection(&cs);
    EXPECT_FALSE(other_can_enter()); // entered twice, left once
    LeaveCriticalSection(&cs);
    EXPECT_TRUE(other_can_enter());
    DeleteCriticalSection(&cs);
}

TEST_F(MutexTest, CriticalSectionSerialisesWorkers) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                EnterCriticalSection(&cs);
                EnterCriticalSection(&cs);
                // counter is a plain long, so updates can get lost if the section lets two threads
                // in: 4 workers with 20000 rounds each must give 80000.
                ++counter;
                LeaveCriticalSection(&cs);
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(counter, 80000);
    DeleteCriticalSection(&cs);
}

TEST_F(MutexTest, InterlockedCalls) {
    LONG volatile v = 5;
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(v, 9);
    // The new value comes before the comparand: 9 is compared with 8, so 1 is not stored. The old
    // value is returned either way.
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9); // no match: unchanged
    EXPECT_EQ(v, 9);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
    EXPECT_EQ(v, 1);
    LONG volatile top = 0x7FFFFFFF;
    EXPECT_EQ(InterlockedIncrement(&top), static_cast<LONG>(0x80000000u)); // wraps like the device

    LONG volatile count = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 50000; ++i) {
                // Two up and one down add 1 a round, so 4 workers with 50000 rounds give 200000.
                InterlockedIncrement(&count);
                InterlockedIncrement(&count);
                InterlockedDecrement(&count);
            }
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(count, 200000);
}

} // namespace
} // namespace olza::test
