/*
 * Runs the thread calls against real host threads and checks ids, exit codes, suspension,
 * termination and priorities. Several tests start wait_for_go_then_42 on a Gate in the test's own
 * frame: the worker reports in, blocks on go, and so can be looked at while it is alive. The test
 * then sets go and waits for the thread or for done before it leaves, because the worker writes
 * into that frame. The later tests cover the other ways out of a thread: ExitThread, an escaped
 * exception, and thread-local destructors that outlast the signalled handle.
 */
#include "kernel_test.h"

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/thread_joiner.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace olza::test {
namespace {

using ThreadTest = KernelTest;

// Both events are manual-reset and start unset. go may therefore be set before the worker exists,
// and it stays set until the worker gets to it.
struct Gate {
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> ran{false};
    std::atomic<DWORD> id_inside{0};
    ~Gate() {
        CloseHandle(go);
        CloseHandle(done);
    }
};

// done is set as the last use of the gate, while the thread itself still has to return. The result
// of the wait is not looked at: after 5 seconds without go the worker ends with 42 all the same.
DWORD wait_for_go_then_42(LPVOID p) {
    auto* g = static_cast<Gate*>(p);
    g->ran = true;
    g->id_inside = GetCurrentThreadId();
    WaitForSingleObject(g->go, 5000);
    SetEvent(g->done);
    return 42;
}

TEST_F(ThreadTest, ExitCodeIsStillActiveUntilTheThreadEnds) {
    Gate g;
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, wait_for_go_then_42, &g, 0, &id);
    ASSERT_NE(t, nullptr);
    // The worker stores its id before it waits, so once it is seen waiting id_inside has its final
    // value.
    ASSERT_TRUE(until_waiting(1));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // STILL_ACTIVE is an ordinary number (259) that a routine could also return, so the wait with
    // no time-out is the second proof that the thread has not ended.
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
    EXPECT_EQ(g.id_inside.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());

    SetEvent(g.go);
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    // A thread handle stays signalled.
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
    CloseHandle(t);
}

TEST_F(ThreadTest, ThreadIdsAreSmallStableAndDistinct) {
    DWORD mine = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), mine);
    EXPECT_GT(mine, 0u);
    // Ids come from a counter that starts at 1, so this bound holds while the process has handed
    // out fewer than 65536 of them.
    EXPECT_LT(mine, 0x10000u);
    Gate g;
    SetEvent(g.go);
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, wait_for_go_then_42, &g, 0, &id);
    ASSERT_TRUE(wait_real(t));
    EXPECT_NE(id, mine);
    EXPECT_LT(id, 0x10000u);
    CloseHandle(t);
}

TEST_F(ThreadTest, CreateSuspendedStartsAtResume) {
    Gate g;
    SetEvent(g.go);
    HANDLE t = CreateThread(nullptr, 0, wait_for_go_then_42, &g, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(t, nullptr);
    // go is already set, so only the suspension can hold the worker back during these 30 ms.
    EXPECT_EQ(WaitForSingleObject(t, 30), WAIT_TIMEOUT);
    EXPECT_FALSE(g.ran.load());
    // The result is the suspend count from before the call: 1 for the held thread here, 0 below
    // once it has run.
    EXPECT_EQ(ResumeThread(t), 1u);
    ASSERT_TRUE(wait_real(t));
    EXPECT_TRUE(g.ran.load());
    EXPECT_EQ(ResumeThread(t), 0u);
    // The odd value shows that the failing call set the error itself and that it is not left over
    // from an earlier one.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(ResumeThread(reinterpret_cast<HANDLE>(0x1234)), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(t);
}

// Its destructor is the only thing that sets the flag, so a set flag proves that the frame holding
// it was unwound.
struct SetOnUnwind {
    std::atomic<bool>* flag;
    ~SetOnUnwind() { *flag = true; }
};

[[noreturn]] void leave_from_deep_inside() {
    ExitThread(9);
}

DWORD exit_thread_with_9(LPVOID p) {
    SetOnUnwind guard{static_cast<std::atomic<bool>*>(p)};
    leave_from_deep_inside();
}

// In a thread made by CreateThread, ExitThread throws and run_thread catches. The guard is
// destroyed on the way, before the handle is signalled, so the flag can be read right after the
// wait.
TEST_F(ThreadTest, ExitThreadUnwindsAndSetsTheCode) {
    std::atomic<bool> unwound{false};
    HANDLE t = CreateThread(nullptr, 0, exit_thread_with_9, &unwound, 0, nullptr);
    ASSERT_TRUE(wait_real(t));
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 9u);
    EXPECT_TRUE(unwound.load());
    CloseHandle(t);
}

DWORD throw_from_thread(LPVOID) {
    throw std::runtime_error("port vanished");
}

TEST_F(ThreadTest, ExceptionsStopAtTheThreadsEnd) {
    std::u16string log;
    // The sink runs on the worker's thread. The report is written before the handle is signalled,
    // so the test reads log only after the last write.
    set_debug_sink([&](std::u16string_view text) { log += text; });
    HANDLE t = CreateThread(nullptr, 0, throw_from_thread, nullptr, 0, nullptr);
    ASSERT_TRUE(wait_real(t));
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, kExitCodeUncaughtException);
    EXPECT_NE(log.find(u"port vanished"), std::u16string::npos);
    CloseHandle(t);
}

// A closed handle does not stop its thread: the suite closes the handles of its workers at once.
TEST_F(ThreadTest, ClosingTheHandleLeavesTheThreadRunning) {
    Gate g;
    HANDLE t = CreateThread(nullptr, 0, wait_for_go_then_42, &g, 0, nullptr);
    ASSERT_TRUE(until_waiting(1));
    EXPECT_TRUE(CloseHandle(t));
    SetEvent(g.go);
    // With the thread handle closed, done is the one sign left that the worker went on.
    EXPECT_TRUE(wait_real(g.done));
}

// The worker cannot be killed: its handle is signalled with the given code at once, and the
// worker's own end later changes nothing.
TEST_F(ThreadTest, TerminateThreadAbandonsTheWorker) {
    Gate g;
    HANDLE t = CreateThread(nullptr, 0, wait_for_go_then_42, &g, 0, nullptr);
    ASSERT_TRUE(until_waiting(1));
    EXPECT_TRUE(TerminateThread(t, ERROR_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, static_cast<DWORD>(ERROR_TIMEOUT));

    SetEvent(g.go);
    // Waits for done and not for t, which has been signalled since the terminate and would say
    // nothing about the worker.
    ASSERT_TRUE(wait_real(g.done));
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, static_cast<DWORD>(ERROR_TIMEOUT));
    CloseHandle(t);

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(TerminateThread(reinterpret_cast<HANDLE>(0x1234), 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ThreadTest, PrioritiesAreRecorded) {
    Gate g;
    HANDLE t = CreateThread(nullptr, 0, wait_for_go_then_42, &g, 0, nullptr);
    EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_BELOW_NORMAL);

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetThreadPriority(t, 99));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The refused value 99 leaves the earlier priority in place.
    EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_BELOW_NORMAL);

    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_HIGHEST);

    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x1234)), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    SetEvent(g.go);
    ASSERT_TRUE(wait_real(t));
    CloseHandle(t);
}

TEST_F(ThreadTest, CreateThreadWithoutRoutineFails) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A thread still runs its thread-local destructors after its handle is signalled; the kernel
// joins it once that is done, so that no thread is half gone when the process exits (the leak
// checker's scan at exit crashes on one).
struct SlowToGo {
    // The flags are static so that they outlive the thread-local object whose destructor uses
    // them.
    static inline std::atomic<bool> release{false};
    static inline std::atomic<bool> gone{false};
    ~SlowToGo() {
        while (!release)
            std::this_thread::yield();
        gone = true;
    }
};
thread_local SlowToGo t_slow_to_go;

// A thread-local with a destructor is set up only in threads that use it. Taking its address is
// that use, and it makes the destructor run when this thread ends.
DWORD touch_slow_to_go(LPVOID) {
    static_cast<void>(&t_slow_to_go);
    return 0;
}

TEST_F(ThreadTest, EndedThreadsAreJoinedOnceTheirThreadLocalsAreGone) {
    HANDLE t = CreateThread(nullptr, 0, touch_slow_to_go, nullptr, 0, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(wait_real(t));
    CloseHandle(t);
    EXPECT_FALSE(SlowToGo::gone.load());
    // Release has to come before the join: the join waits for the thread's destructors, and this
    // one spins until release is set.
    SlowToGo::release = true;
    kernel_detail::join_ended_threads();
    EXPECT_TRUE(SlowToGo::gone.load()) << "joined before its thread-local destructors were done";
}

} // namespace
} // namespace olza::test
