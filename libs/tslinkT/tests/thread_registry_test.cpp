// The thread registry and the link lock: slots, the start step, the lock's owner, scopes, the
// safety time-out, and a start with every slot taken failing instead of waiting.

#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/tests/log_capture.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using tslink_test::LogCapture;

bool eventually(const std::function<bool()>& done, int limit_ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A registered thread body that reports whether it held the lock and then waits to be let go.
struct Body {
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> started{0};
    std::atomic<int> held_lock{0};
    std::atomic<int> ended{0};
    ~Body() { CloseHandle(go); }
    static DWORD run(void* p) {
        auto* b = static_cast<Body*>(p);
        if (OwnsLinkLock())
            ++b->held_lock;
        ++b->started;
        // Without the lock while waiting, so that the others start too.
        ReleaseLinkLock();
        WaitForSingleObject(b->go, INFINITE);
        ++b->ended;
        return 0;
    }
};

class RegistryTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        InitRegistry();
    }
    void TearDown() override {
        ShutdownRegistry();
        DeviceTest::TearDown();
    }
};

TEST_F(RegistryTest, TheLoadingThreadTakesSlotZeroAndTheLock) {
    EXPECT_EQ(CurrentSlot(), 0);
    EXPECT_TRUE(OwnsLinkLock());
    const auto me = FindEntry(GetCurrentThreadId());
    ASSERT_TRUE(me);
    EXPECT_EQ(me->slot, 0);
    EXPECT_EQ(me->handle, nullptr);
    ReleaseLinkLock();
    EXPECT_FALSE(OwnsLinkLock());
}

TEST_F(RegistryTest, RegisteredThreadsRunHoldingTheLockAndAreCleanedUpAfterTheyEnd) {
    ReleaseLinkLock();
    Body body;
    ASSERT_EQ(StartThread(Body::run, &body), 1);
    ASSERT_TRUE(eventually([&] { return body.started == 1; }));
    EXPECT_EQ(body.held_lock, 1);
    EXPECT_EQ(RegisteredThreadCount(), 2);
    const HANDLE h = ThreadHandleAt(1);
    ASSERT_NE(h, nullptr);
    SetEvent(body.go);
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    // The next start cleans the finished entry up before it takes a slot.
    Body second;
    SetEvent(second.go);
    ASSERT_EQ(StartThread(Body::run, &second), 1);
    ASSERT_TRUE(eventually([&] { return second.ended == 1; }));
    EXPECT_EQ(ThreadHandleAt(1), nullptr);
    EXPECT_NE(ThreadHandleAt(2), nullptr); // the slot search goes on from the next index
}

TEST_F(RegistryTest, AStartWithEverySlotTakenFailsInsteadOfWaiting) {
    ReleaseLinkLock();
    LogCapture log;
    Body body;
    for (int i = 1; i < kThreadSlots; ++i)
        ASSERT_EQ(StartThread(Body::run, &body), 1) << i;
    ASSERT_TRUE(eventually([&] { return body.started == kThreadSlots - 1; }));
    EXPECT_EQ(RegisteredThreadCount(), kThreadSlots);
    EXPECT_EQ(StartThread(Body::run, &body), 0);
    EXPECT_TRUE(log.has("Unable to create thread."));
    // Let them all end: a slot is free again for the next start, which wraps from 24 to 1.
    std::vector<HANDLE> handles;
    for (int i = 1; i < kThreadSlots; ++i)
        handles.push_back(ThreadHandleAt(i));
    SetEvent(body.go);
    for (HANDLE h : handles)
        ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    ASSERT_EQ(StartThread(Body::run, &body), 1);
    EXPECT_NE(ThreadHandleAt(1), nullptr);
    ASSERT_TRUE(eventually([&] { return body.ended == kThreadSlots; }));
}

TEST_F(RegistryTest, SelfRegisteredThreadsArePrunedFromTheFourth) {
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        std::thread([] { RegisterCurrentThread(); }).join();
    EXPECT_EQ(RegisteredThreadCount(), 4);
    EXPECT_EQ(log.count("Registered thread"), 3u);
    EXPECT_FALSE(log.has("removing registered threads"));
    // Four entries without a start function (the loading thread's among them): those that
    // registered themselves go, the loading thread's entry stays, the new one is added.
    std::thread([] { RegisterCurrentThread(); }).join();
    EXPECT_TRUE(log.has("removing registered threads"));
    EXPECT_EQ(RegisteredThreadCount(), 2);
    EXPECT_TRUE(FindEntry(GetCurrentThreadId()));
}

TEST_F(RegistryTest, OnlyTheOwnerReleasesAndTheLockIsRecursive) {
    AcquireLinkLock(); // twice now
    std::atomic<bool> other_owns{true};
    std::thread([&] {
        ReleaseLinkLock(); // not the owner: nothing changes
        other_owns = OwnsLinkLock();
    }).join();
    EXPECT_FALSE(other_owns);
    EXPECT_TRUE(OwnsLinkLock());
    ReleaseLinkLock();
    EXPECT_TRUE(OwnsLinkLock());
    ReleaseLinkLock();
    EXPECT_FALSE(OwnsLinkLock());
}

TEST_F(RegistryTest, ScopesRestoreTheCallersState) {
    {
        LockScope scope(true); // the owner does not acquire again
        EXPECT_TRUE(scope.HeldNow());
        scope.Release();
        EXPECT_FALSE(OwnsLinkLock());
    }
    EXPECT_TRUE(OwnsLinkLock()); // given back on exit
    ReleaseLinkLock();
    {
        LockScope scope(true); // a non-owner acquires
        EXPECT_TRUE(OwnsLinkLock());
    }
    EXPECT_FALSE(OwnsLinkLock());
}

TEST_F(RegistryTest, AWaitBeyondFiveSecondsIsLoggedOnce) {
    LogCapture log;
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        AcquireLinkLock();
        got = OwnsLinkLock();
        ReleaseLinkLock();
    });
    ASSERT_TRUE(eventually([] { return olza::waiting_thread_count() >= 1; }));
    olza::clock_advance(5000);
    ASSERT_TRUE(eventually([&] { return log.has("Safety timeout in thread"); }));
    olza::clock_advance(20000);
    EXPECT_FALSE(got);
    ReleaseLinkLock();
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(log.count("Safety timeout in thread"), 1u);
    EXPECT_EQ(log.count(" - owner of lock is ["), 1u);
}

TEST(RegistryInactive, LockOperationsDoNothingBeforeTheRegistryStarts) {
    AcquireLinkLock();
    EXPECT_FALSE(OwnsLinkLock());
    ReleaseLinkLock();
    LockScope scope(true);
    EXPECT_FALSE(scope.HeldNow());
}

} // namespace
