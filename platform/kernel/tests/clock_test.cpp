/*
 * Checks the clock that sleeps, tick counts and timed waits share, above all its manual mode,
 * where time moves by explicit advances, by Sleep or by automatic steps. The tests read a start
 * value, move the clock and compare differences, so they do not depend on the absolute time. Where
 * another thread waits, until_waiting comes before the advance, so that the wait is really in
 * progress when the clock moves.
 */
#include "kernel_test.h"

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

#include <atomic>
#include <vector>

namespace olza::test {
namespace {

using ClockTest = KernelTest;

// The sleep must move both readings by the full 2000 ms while taking less than a second of real
// time.
TEST_F(ClockTest, ManualSleepAdvancesInsteadOfSleeping) {
    clock_set_manual(true);
    uint64_t start = clock_now_ms();
    DWORD ticks = GetTickCount();
    auto real_start = std::chrono::steady_clock::now();
    Sleep(2000);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(1));
    EXPECT_EQ(clock_now_ms(), start + 2000);
    EXPECT_EQ(GetTickCount() - ticks, 2000u);
    Sleep(0);
    EXPECT_EQ(clock_now_ms(), start + 2000);
    // Without advances the manual clock stands still.
    EXPECT_EQ(clock_now_ms(), start + 2000);
}

DWORD wait_1000(LPVOID p) {
    return WaitForSingleObject(static_cast<HANDLE>(p), 1000);
}

TEST_F(ClockTest, ManualTimedWaitEndsWhenTheClockPassesItsDeadline) {
    clock_set_manual(true);
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, wait_1000, e, 0, nullptr);
    // The time-out counts from the start of the wait; a thread that began only after the advances
    // would still have 1000 ms to go.
    ASSERT_TRUE(until_waiting(1));
    // Real time passing does not end it...
    EXPECT_FALSE(wait_real(t, 50));
    // ...nor an advance short of the deadline.
    clock_advance(999);
    EXPECT_FALSE(wait_real(t, 20));
    // 999 + 1 reaches the deadline exactly, which is enough to end the wait.
    clock_advance(1);
    ASSERT_TRUE(wait_real(t));
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_TIMEOUT);
    CloseHandle(t);
    CloseHandle(e);
}

TEST_F(ClockTest, WaitStartedInRealModeFollowsTheSwitchToManual) {
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, wait_1000, e, 0, nullptr);
    ASSERT_TRUE(until_waiting(1));
    clock_set_manual(true);
    EXPECT_FALSE(wait_real(t, 1200)); // the real second has passed, the manual one has not
    clock_advance(1000);
    ASSERT_TRUE(wait_real(t));
    CloseHandle(t);
    CloseHandle(e);
}

TEST_F(ClockTest, TickCountWrapsAt2To32) {
    clock_set_manual(true);
    // Chosen so that the current time plus the offset is 0xFFFFFFF6, ten below 2^32; 20 ms later
    // the count has wrapped to 10.
    clock_set_tick_offset(0xFFFFFFF6u - static_cast<DWORD>(clock_now_ms()));
    DWORD before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFFF6u);
    clock_advance(20);
    DWORD after = GetTickCount();
    EXPECT_EQ(after, 10u);
    EXPECT_EQ(after - before, 20u); // the callers' unsigned difference survives the wrap
}

// A busy loop polling GetTickCount for a 3000 ms time-out ends under the manual clock.
TEST_F(ClockTest, AutoAdvanceLetsBusyPollsTimeOut) {
    clock_set_manual(true);
    clock_set_auto_advance(100);
    DWORD start = GetTickCount();
    int polls = 0;
    // Each reading is 100 ms after the last, so the 30th in the loop sees 3000 and ends it after
    // 29 rounds. The limit of 1000 keeps a clock that stands still from hanging the test.
    while (GetTickCount() - start < 3000 && polls < 1000)
        ++polls;
    EXPECT_EQ(polls, 29);
    clock_set_auto_advance(0);
    DWORD now = GetTickCount();
    EXPECT_EQ(GetTickCount(), now);
}

TEST_F(ClockTest, SubscribersHearEveryManualAdvance) {
    clock_set_manual(true);
    std::vector<uint64_t> heard;
    {
        // The subscription ends with this block, so the later advance of 10 must not be heard.
        ClockSubscription sub = clock_subscribe([&](uint64_t now) { heard.push_back(now); });
        uint64_t start = clock_now_ms();
        clock_advance(250);
        Sleep(100);
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0], start + 250);
        EXPECT_EQ(heard[1], start + 350);
    }
    clock_advance(10);
    EXPECT_EQ(heard.size(), 2u); // unsubscribed
}

TEST_F(ClockTest, ACallbackMayEndItsOwnSubscription) {
    clock_set_manual(true);
    int calls = 0;
    // Declared before it is assigned, so that the callback can capture it and end it while
    // running; the second advance then finds no subscriber.
    ClockSubscription sub;
    sub = clock_subscribe([&](uint64_t) {
        ++calls;
        sub.reset();
    });
    clock_advance(1);
    clock_advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ClockTest, DeadlineWaitEndsOnAdvance) {
    clock_set_manual(true);
    // The deadline is a point in time, not a duration: 299 leaves it one millisecond away and the
    // next advance meets it.
    uint64_t deadline = clock_now_ms() + 300;
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        clock_deadline_wait(deadline);
        woke = true;
    });
    ASSERT_TRUE(until_waiting(1));
    clock_advance(299);
    EXPECT_FALSE(woke.load());
    clock_advance(1);
    sleeper.join();
    EXPECT_TRUE(woke.load());
}

TEST_F(ClockTest, ModeSwitchesNeverGoBackAndRealModeIgnoresAdvance) {
    uint64_t a = clock_now_ms();
    clock_set_manual(true);
    uint64_t b = clock_now_ms();
    EXPECT_GE(b, a);
    clock_advance(60'000);
    clock_set_manual(false);
    uint64_t c = clock_now_ms();
    // The minute added in manual mode is kept on return to real time, since the clock may not go
    // back. The last check assumes that the test itself takes less than a minute.
    EXPECT_GE(c, b + 60'000);
    clock_advance(60'000);
    EXPECT_LT(clock_now_ms(), c + 60'000);
    EXPECT_FALSE(clock_is_manual());
}

} // namespace
} // namespace olza::test
