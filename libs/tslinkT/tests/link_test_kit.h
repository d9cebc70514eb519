#pragma once
// For the tests of the link layer against the link server stand-in and the simulated
// instrument in this process: a status bar window on the test's thread that records what the
// link layer sends it, message pumping with the manual clock, and work run on a thread of its
// own (as the library's link thread would) while the test's thread serves its window.

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/module_start.h"
#include "libs/tslinkT/driver/ts_report.h"

#include "outside/linkhost/delivery_wait.h"
#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/padstate/padstate.h"
#include "sim/instrument/instrument.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/device_test.h"
#include "platform/user/queue.h"
#include "platform/user/styles.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tslink_test {

// The process's threads by id.
inline std::set<std::string> thread_ids() {
    std::set<std::string> ids;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(e.path().filename().string());
    return ids;
}

// How many of the process's threads were not among `before`. A count of all threads would take
// one that an earlier test ended, and that the system has not yet removed, for one still there.
inline size_t threads_since(const std::set<std::string>& before) {
    size_t n = 0;
    for (const std::string& id : thread_ids())
        n += before.count(id) ? 0 : 1;
    return n;
}

// What the status bar window received: WM_INSTREPORT with its kind, or WM_INSTCONTROL (kind
// kControl + wParam).
inline constexpr WPARAM kControl = 1000;
struct Received {
    WPARAM kind = 0;
    bool sent_from_other_thread = false;
    TsReport report{}; // for kind 20
};

class StatusBar {
public:
    StatusBar() {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = u"TsLinkTestStatusBar";
            return RegisterClass(&wc) != 0;
        }();
        (void)registered;
        s_current = this;
        m_hwnd = CreateWindowEx(0, u"TsLinkTestStatusBar", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        SetStatusBarWindow(m_hwnd);
    }
    ~StatusBar() {
        SetStatusBarWindow(nullptr);
        DestroyWindow(m_hwnd);
        s_current = nullptr;
    }
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    HWND hwnd() const { return m_hwnd; }

    std::vector<Received> received() const {
        std::lock_guard g(m_lock);
        return m_received;
    }
    void clear() {
        std::lock_guard g(m_lock);
        m_received.clear();
    }
    size_t count(WPARAM kind) const {
        std::lock_guard g(m_lock);
        size_t n = 0;
        for (const Received& r : m_received)
            n += r.kind == kind ? 1 : 0;
        return n;
    }
    // The last angle report that matches, if any arrived.
    bool last_report(const std::function<bool(const TsReport&)>& match, TsReport* out = nullptr) const {
        std::lock_guard g(m_lock);
        for (auto it = m_received.rbegin(); it != m_received.rend(); ++it) {
            if (it->kind == kReportAngles && match(it->report)) {
                if (out)
                    *out = it->report;
                return true;
            }
        }
        return false;
    }

    // Runs inside the window procedure for every WM_INSTREPORT, after it was recorded.
    std::function<void(const Received&)> on_report;

private:
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if ((message == WM_INSTREPORT || message == WM_INSTCONTROL) && s_current) {
            Received r;
            r.kind = message == WM_INSTCONTROL ? kControl + wparam : wparam;
            r.sent_from_other_thread = InSendMessage() != FALSE;
            if (message == WM_INSTREPORT && wparam == kReportAngles && lparam)
                r.report = *reinterpret_cast<const TsReport*>(lparam);
            {
                std::lock_guard g(s_current->m_lock);
                s_current->m_received.push_back(r);
            }
            if (s_current->on_report)
                s_current->on_report(r);
            return 0;
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
    }

    static inline StatusBar* s_current = nullptr;
    HWND m_hwnd = nullptr;
    mutable std::mutex m_lock;
    std::vector<Received> m_received;
};

// The simulated instrument behind "LL Local" while a LinkLibraryTest runs.
inline tssim::Instrument* g_local_instrument = nullptr;

// Serves the calling thread's messages until done holds, moving the manual clock on by step ms
// each round (0: not at all) once the instrument has sent what was due, what the link server
// holds is delivered and the library's threads are back in their waits. Gives up after limit_ms
// of real time.
inline bool pump_until(const std::function<bool()>& done, uint64_t step_ms = 0, int limit_ms = 15000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
        olza::pump_until_idle(1000);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (step_ms && olza::clock_is_manual()) {
            linkhost::wait_delivered(g_local_instrument);
            olza::clock_advance(step_ms);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// Runs work on a thread of its own while this thread serves its messages and moves the manual
// clock on by step ms per round; returns the work's result (a default one when it did not end
// within limit_ms of real time, after which the test fails).
template <typename T>
T run_elsewhere(std::function<T()> work, uint64_t step_ms = 0, int limit_ms = 30000) {
    std::packaged_task<T()> task(std::move(work));
    std::future<T> result = task.get_future();
    std::thread t(std::move(task));
    const bool ended =
        pump_until([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                   step_ms, limit_ms);
    EXPECT_TRUE(ended) << "the work did not end";
    if (!ended) {
        t.detach();
        return T{};
    }
    t.join();
    return result.get();
}

// As run_elsewhere, but the clock moves on only while the work is blocked in a wait (and every
// thread that waited before it started is too), so that a thread slow to run never sees the clock
// race past its deadline: how long the work took on the clock is then exact to one step.
template <typename T>
T run_while_waiting(std::function<T()> work, uint64_t step_ms, int limit_ms = 30000) {
    // The threads that wait already: the most seen over a while, since some wake now and then
    // (after a move of the clock) and the clock must not move while the work itself runs.
    size_t baseline = 0;
    for (int i = 0; i < 20; ++i) {
        baseline = std::max(baseline, olza::waiting_thread_count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The clock moves only while the work itself waits: another thread that starts waiting
    // meanwhile (a callback thread, a busy machine's late wake) must not move it while the
    // work runs between two of its waits.
    std::atomic<DWORD> worker{0};
    std::packaged_task<T()> task([&worker, work = std::move(work)] {
        worker = GetCurrentThreadId();
        return work();
    });
    std::future<T> result = task.get_future();
    std::thread t(std::move(task));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    bool ended = false;
    int idle_rounds = 0;
    while (std::chrono::steady_clock::now() < end) {
        olza::pump_until_idle(1000);
        if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            ended = true;
            break;
        }
        const DWORD id = worker.load();
        if (olza::waiting_thread_count() > baseline && id != 0 && olza::thread_is_waiting(id)) {
            olza::clock_advance(step_ms);
            idle_rounds = 0;
        } else if (++idle_rounds > 1000 && baseline > 0) {
            --baseline; // a thread that waited then has stopped waiting for good
            idle_rounds = 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended) << "the work did not end";
    if (!ended) {
        t.detach();
        return T{};
    }
    t.join();
    return result.get();
}

// A fresh device with the module started, the link server class in the process's class table
// and the simulated instrument of the built-in world behind "LL Local".
class LinkLibraryTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        Padstate_AppInitialize(); // its one event lives for the process
        DeviceTest::SetUp();
        ASSERT_EQ(linkhost::register_class(), S_OK);
        m_instrument = std::make_shared<tssim::Instrument>(world());
        linkhost::set_local_instrument(m_instrument);
        g_local_instrument = m_instrument.get();
        if (start_module())
            TsModuleStart();
        ImSetLinkLayers(kLinkLocal, kLinkNone, kLinkNone);
    }
    void TearDown() override {
        TsModuleStop();
        ImSetLinkLayers(kLinkLocal, kLinkTcpIp, kLinkRadio);
        g_local_instrument = nullptr;
        m_instrument.reset();
        linkhost::set_local_instrument(nullptr);
        linkhost::unregister_class();
        olza::user_reset_for_tests();
        DeviceTest::TearDown();
    }

    virtual tssim::World world() const { return tssim::DefaultWorld(); }
    virtual bool start_module() const { return true; }

    tssim::Instrument& instrument() { return *m_instrument; }

    std::shared_ptr<tssim::Instrument> m_instrument;
};

} // namespace tslink_test
