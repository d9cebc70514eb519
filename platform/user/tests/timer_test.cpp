// Timers on the manual clock.

#include "user_test.h"

#include "platform/kernel/wait.h"

#include <atomic>
#include <thread>
#include <vector>

namespace olza::test {
namespace {

class TimerTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        clock_set_manual(true);
        m_window = make(WS_POPUP, RECT{0, 0, 10, 10});
        MessageLog::get().ignore({WM_NCHITTEST});
        MessageLog::get().clear();
    }
    // The WM_TIMER ids the window got since the last call.
    std::vector<WPARAM> ticks() {
        pump();
        std::vector<WPARAM> ids;
        for (const Logged& l : MessageLog::get().entries())
            if (l.message == WM_TIMER)
                ids.push_back(l.wp);
        MessageLog::get().clear();
        return ids;
    }

    HWND m_window = nullptr;
};

using Ids = std::vector<WPARAM>;

TEST_F(TimerTest, FiresWhenTheClockReachesItsPeriod) {
    EXPECT_EQ(SetTimer(m_window, 500, 500, nullptr), 500u);
    EXPECT_EQ(ticks(), Ids{});
    clock_advance(499);
    EXPECT_EQ(ticks(), Ids{});
    clock_advance(1);
    EXPECT_EQ(ticks(), Ids{500});
    EXPECT_EQ(ticks(), Ids{});
    clock_advance(500);
    EXPECT_EQ(ticks(), Ids{500});
}

// However long a timer is overdue, it gives one WM_TIMER, and its next period starts then.
TEST_F(TimerTest, OverdueTicksAreCoalesced) {
    SetTimer(m_window, 1, 100, nullptr);
    clock_advance(1000);
    EXPECT_EQ(ticks(), Ids{1});
    clock_advance(99);
    EXPECT_EQ(ticks(), Ids{});
    clock_advance(1);
    EXPECT_EQ(ticks(), Ids{1});
}

// Setting an id the window has already restarts that timer with the new period.
TEST_F(TimerTest, SettingTheSameIdRestartsTheTimer) {
    SetTimer(m_window, 7, 500, nullptr);
    clock_advance(300);
    SetTimer(m_window, 7, 500, nullptr);
    clock_advance(300);
    EXPECT_EQ(ticks(), Ids{});
    clock_advance(200);
    EXPECT_EQ(ticks(), Ids{7});
    SetTimer(m_window, 7, 50, nullptr);
    clock_advance(50);
    EXPECT_EQ(ticks(), Ids{7});
}

TEST_F(TimerTest, IdsArePerWindowAndEarlierDueComesFirst) {
    HWND other = make(WS_POPUP, RECT{0, 0, 10, 10});
    SetTimer(m_window, 1, 200, nullptr);
    SetTimer(other, 1, 100, nullptr);
    SetTimer(m_window, 2, 150, nullptr);
    clock_advance(200);
    pump();
    std::vector<std::pair<HWND, WPARAM>> seen;
    for (const Logged& l : MessageLog::get().entries())
        if (l.message == WM_TIMER)
            seen.push_back({l.hwnd, l.wp});
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, WPARAM>>{{other, 1}, {m_window, 2}, {m_window, 1}}));
}

TEST_F(TimerTest, KillTimerRemovesAPendingTick) {
    SetTimer(m_window, 3, 100, nullptr);
    clock_advance(100);
    EXPECT_TRUE(KillTimer(m_window, 3));
    EXPECT_EQ(ticks(), Ids{});
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(KillTimer(m_window, 3));
    clock_advance(1000);
    EXPECT_EQ(ticks(), Ids{});
}

TEST_F(TimerTest, TimersGoWithTheirWindow) {
    SetTimer(m_window, 3, 100, nullptr);
    clock_advance(100);
    DestroyWindow(m_window);
    MessageLog::get().clear();
    EXPECT_EQ(ticks(), Ids{});
}

std::vector<std::pair<HWND, UINT_PTR>> g_callbacks;
void record_callback(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    g_callbacks.push_back({hwnd, id});
}

// A callback is called instead of the window procedure; a thread timer gets an id of its own.
TEST_F(TimerTest, CallbacksAndThreadTimers) {
    g_callbacks.clear();
    SetTimer(m_window, 4, 100, record_callback);
    UINT_PTR thread_id = SetTimer(nullptr, 0, 100, record_callback);
    EXPECT_NE(thread_id, 0u);
    UINT_PTR second = SetTimer(nullptr, 0, 100, record_callback);
    EXPECT_NE(second, thread_id);
    EXPECT_TRUE(KillTimer(nullptr, second));
    clock_advance(100);
    EXPECT_EQ(ticks(), Ids{});
    EXPECT_EQ(g_callbacks, (std::vector<std::pair<HWND, UINT_PTR>>{{m_window, 4}, {nullptr, thread_id}}));
    // A WM_TIMER posted by hand with an lParam that is no live callback calls nothing.
    g_callbacks.clear();
    PostMessage(m_window, WM_TIMER, 99, reinterpret_cast<LPARAM>(record_callback));
    pump();
    EXPECT_TRUE(g_callbacks.empty());
}

TEST_F(TimerTest, OnlyTheOwningThreadSetsTimers) {
    UINT_PTR id = 1;
    DWORD error = 0;
    std::thread([&] {
        SetLastError(0xdeadbeef);
        id = SetTimer(m_window, 1, 100, nullptr);
        error = GetLastError();
    }).join();
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Timers keep firing inside a nested message loop (a message box's, say): the GUI thread waits
// in the nested GetMessage and another thread moves the clock on.
TEST_F(TimerTest, TimersFireInsideANestedLoop) {
    std::atomic<int> nested_ticks{0};
    bool nested = false;
    set_hook([&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_TIMER && nested) {
            ++nested_ticks;
            return true;
        }
        if (m != WM_USER)
            return false;
        nested = true;
        SetTimer(hwnd, 9, 500, nullptr);
        MSG msg;
        while (nested_ticks < 3 && GetMessage(&msg, nullptr, 0, 0))
            DispatchMessage(&msg);
        nested = false;
        r = 0;
        return true;
    });
    std::thread clock_mover([&] {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(eventually([&] { return nested_ticks == i && waiting_thread_count() > 0; }));
            clock_advance(500);
        }
    });
    PostMessage(m_window, WM_USER, 0, 0);
    pump();
    clock_mover.join();
    EXPECT_EQ(nested_ticks.load(), 3);
}

} // namespace
} // namespace olza::test
