/*
 * Checks events through the handle calls: how manual and automatic reset differ, whom a set or a
 * pulse releases, how names share an object, and which handles are refused. State is read with
 * waits of 0 ms, which themselves reset an automatic event when they succeed. The tests with
 * threads use the manual clock, so that a waiter leaves only through the event or an explicit
 * advance, and its exit code tells which of the two it was.
 */
#include "kernel_test.h"

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

#include <vector>

namespace olza::test {
namespace {

using EventTest = KernelTest;

enum class Action { None, Set, Reset, Pulse };

// One row: how the event is created, what is done to it, and what two polls in a row then return.
// The name only labels a failure.
struct EventCase {
    const char* name;
    bool manual;
    bool initial;
    Action action;
    DWORD first_poll;
    DWORD second_poll;
};

// What two polls (0 ms waits) see after the action, with nobody else waiting.
const EventCase kEventCases[] = {
    {"auto, initially set: the first wait takes it", false, true, Action::None, WAIT_OBJECT_0, WAIT_TIMEOUT},
    {"manual, initially set: stays set", true, true, Action::None, WAIT_OBJECT_0, WAIT_OBJECT_0},
    {"auto, initially reset", false, false, Action::None, WAIT_TIMEOUT, WAIT_TIMEOUT},
    {"auto, set", false, false, Action::Set, WAIT_OBJECT_0, WAIT_TIMEOUT},
    {"manual, set", true, false, Action::Set, WAIT_OBJECT_0, WAIT_OBJECT_0},
    {"auto, set then reset", false, true, Action::Reset, WAIT_TIMEOUT, WAIT_TIMEOUT},
    {"manual, set then reset", true, true, Action::Reset, WAIT_TIMEOUT, WAIT_TIMEOUT},
    {"manual, pulse with no waiter leaves it reset", true, false, Action::Pulse, WAIT_TIMEOUT, WAIT_TIMEOUT},
    {"auto, pulse with no waiter leaves it reset", false, false, Action::Pulse, WAIT_TIMEOUT, WAIT_TIMEOUT},
    {"manual, pulse of a set event resets it", true, true, Action::Pulse, WAIT_TIMEOUT, WAIT_TIMEOUT},
};

TEST_F(EventTest, SemanticsTable) {
    for (const auto& c : kEventCases) {
        SCOPED_TRACE(c.name);
        HANDLE e = CreateEvent(nullptr, c.manual, c.initial, nullptr);
        ASSERT_NE(e, nullptr);
        BOOL ok = TRUE;
        switch (c.action) {
        case Action::None:
            break;
        case Action::Set:
            ok = SetEvent(e);
            break;
        case Action::Reset:
            ok = ResetEvent(e);
            break;
        case Action::Pulse:
            ok = PulseEvent(e);
            break;
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(WaitForSingleObject(e, 0), c.first_poll);
        // The second poll tells the kinds apart: after a set, the first one has used up an
        // automatic event, while a manual one still answers.
        EXPECT_EQ(WaitForSingleObject(e, 0), c.second_poll);
        EXPECT_TRUE(CloseHandle(e));
    }
}

// Shared by address with the threads, so it must outlive them, and event must be filled in before
// the first is created.
struct Waiters {
    HANDLE event;
    std::vector<HANDLE> threads;
    std::vector<DWORD> results;
};

DWORD wait_on_event(LPVOID p) {
    auto* w = static_cast<Waiters*>(p);
    // The result becomes the thread's exit code, which the tests read after the thread has ended.
    return WaitForSingleObject(w->event, 1000);
}

// Pulse releases exactly the threads waiting at that moment: all of them for a manual-reset
// event, one for an auto-reset event. The manual clock makes the others' time-outs exact.
TEST_F(EventTest, PulseReleasesCurrentWaiters) {
    struct Case {
        bool manual;
        size_t released;
    } cases[] = {{true, 3}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manual ? "manual" : "auto");
        clock_set_manual(true);
        Waiters w;
        w.event = CreateEvent(nullptr, c.manual, FALSE, nullptr);
        for (int i = 0; i < 3; ++i)
            w.threads.push_back(CreateThread(nullptr, 0, wait_on_event, &w, 0, nullptr));
        // A pulse leaves nothing behind for a thread that comes late, so all three must be waiting
        // before it is sent.
        ASSERT_TRUE(until_waiting(3));
        EXPECT_TRUE(PulseEvent(w.event));
        // For the manual event none may be left waiting, for the automatic one 3 - 1 = 2.
        ASSERT_TRUE(until_waiting(3 - c.released));
        // The pulse has not left the event set for later waits.
        EXPECT_EQ(WaitForSingleObject(w.event, 0), WAIT_TIMEOUT);
        // Ends the remaining waits by time-out, so that every thread can be collected and its exit
        // code counted.
        clock_advance(1000);
        size_t released = 0;
        for (HANDLE t : w.threads) {
            ASSERT_TRUE(wait_real(t));
            DWORD code = 0;
            GetExitCodeThread(t, &code);
            released += code == WAIT_OBJECT_0 ? 1 : 0;
            EXPECT_TRUE(code == WAIT_OBJECT_0 || code == WAIT_TIMEOUT) << code;
            CloseHandle(t);
        }
        EXPECT_EQ(released, c.released);
        CloseHandle(w.event);
        // Each case starts from a fresh clock and switches it to manual again.
        clock_reset_for_tests();
    }
}

// Two sets must release two waiters, one each. The clock is not advanced, so neither can leave by
// time-out.
TEST_F(EventTest, AutoResetSetReleasesOneWaiterAtATime) {
    Waiters w;
    w.event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    clock_set_manual(true);
    for (int i = 0; i < 2; ++i)
        w.threads.push_back(CreateThread(nullptr, 0, wait_on_event, &w, 0, nullptr));
    ASSERT_TRUE(until_waiting(2));
    SetEvent(w.event);
    // One waiter takes it; the event is reset again and the other keeps waiting.
    ASSERT_TRUE(until_waiting(1));
    // The released waiter has used up the set, so nothing is left for this poll.
    EXPECT_EQ(WaitForSingleObject(w.event, 0), WAIT_TIMEOUT);
    SetEvent(w.event);
    for (HANDLE t : w.threads) {
        ASSERT_TRUE(wait_real(t));
        DWORD code = 0;
        GetExitCodeThread(t, &code);
        EXPECT_EQ(code, WAIT_OBJECT_0);
        CloseHandle(t);
    }
    CloseHandle(w.event);
}

TEST_F(EventTest, NamedEventsShareOneObjectWithinTheProcess) {
    // A successful create writes the last error too; the preset value shows that it really did.
    SetLastError(0xdeadbeef);
    HANDLE a = CreateEvent(nullptr, TRUE, FALSE, u"olzaGPS_ShutdownPowerMonitor");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    SetLastError(0xdeadbeef);
    // Asks for the opposite of the first call, automatic and set. The polls below show that this
    // was ignored: the event is not set, and after one SetEvent two waits in a row succeed.
    HANDLE b = CreateEvent(nullptr, FALSE, TRUE, u"olzaGPS_ShutdownPowerMonitor");
    ASSERT_NE(b, nullptr);
    // Two handles to one object, each of which has to be closed.
    EXPECT_NE(a, b);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // The existing event keeps its own settings (manual, reset) and state.
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
    SetEvent(b);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);

    HANDLE c = OpenEvent(EVENT_ALL_ACCESS, FALSE, u"olzaGPS_ShutdownPowerMonitor");
    ASSERT_NE(c, nullptr);
    // A reset through the third handle is seen through the first, so OpenEvent also gave the same
    // object.
    ResetEvent(c);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);

    // Names are exact: another case is another name.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"OLZAGPS_SHUTDOWNPOWERMONITOR"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(c);
    // With every handle closed the name is free again.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"olzaGPS_ShutdownPowerMonitor"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(EventTest, CallsOnBadHandlesFail) {
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    // No handle at all, a number that was never given out as one, and a live handle of another
    // kind; the mutex shows that the kind of object is checked and not only that the handle
    // exists.
    HANDLE bad[] = {nullptr, reinterpret_cast<HANDLE>(0x1234), mutex};
    for (HANDLE h : bad) {
        // Set anew before each call, so that the error of the call before cannot satisfy the
        // check.
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SetEvent(h));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(ResetEvent(h));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(PulseEvent(h));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    CloseHandle(mutex);
}

} // namespace
} // namespace olza::test
