// The status bar's reports through the proxy with the simulated instrument in the process: an
// angle report from the simulator to event 10 at the program's window with the lines repainted,
// and a distance of repeated measuring to event 22. The manual clock is moved on untimed to the
// instrument's next due time; what is timed is the real time from that move until the event has
// arrived: the instrument sending, the link server and the library delivering.

#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "libs/tslinkT/tslinkT_resource.h"

#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/padstate/padstate.h"
#include "sim/instrument/instrument.h"

#include "platform/core/constants.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"
#include "platform/screen/screen.h"
#include "platform/testkit/clock_mover.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/ui.h"
#include "platform/user/focus.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr UINT kInstEvent = 0x0400 + 100;
int g_counts[128] = {};

LRESULT view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kInstEvent) {
        if (wparam < 128)
            ++g_counts[wparam];
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

tssim::Instrument* g_instrument = nullptr;

bool pump_until(const std::function<bool()>& done, uint64_t step_ms, int limit_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (std::chrono::steady_clock::now() < end) {
        olza::testkit::pump();
        if (done())
            return true;
        if (g_instrument)
            g_instrument->wait_caught_up();
        olza::testkit::pump();
        if (step_ms)
            olza::clock_advance(step_ms);
        std::this_thread::yield();
    }
    return false;
}

// The library open and connected, the controls enabled; torn down at the end.
class Session {
public:
    Session() : m_device(std::make_unique<olza::testkit::TempDevice>()) {
        Padstate_AppInitialize();
        olza::user_reset_for_tests();
        olza::screen_reset_for_tests();
        linkhost::register_class();
        m_instrument = std::make_shared<tssim::Instrument>(tssim::DefaultWorld());
        g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
        WNDCLASS wc{};
        wc.lpfnWndProc = view_proc;
        wc.lpszClassName = u"TsBarBenchView";
        RegisterClass(&wc);
        m_view = CreateWindowEx(0, u"TsBarBenchView", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
        std::fill(std::begin(g_counts), std::end(g_counts), 0);
        // The level screen after the connection is modal: confirmed from inside once the tilt
        // is in range.
        olza::testkit::on_next_modal([](HWND level) {
            const HWND range = olza::testkit::find_control(level, IDC_RANGE_TEXT);
            pump_until([&] { return olza::testkit::text_of(range) == u"コンペンセータ：範囲内"; }, 5, 20000);
            olza::testkit::tap(olza::testkit::find_control(level, IDOK));
        });
        // The distance-correction screen of the first connection, closed unchanged.
        olza::testkit::on_next_modal([](HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); });
        m_ok =
            TSLINKInit(m_view) == 0 && pump_until([] { return g_counts[1] > 0; }, 5, 20000) &&
            pump_until([] { return IsWindowEnabled(olza::testkit::find_control(TSLINKHwnd(), 1008)) != 0; },
                       5, 20000);
    }
    ~Session() {
        olza::testkit::forget_pending_answers();
        // The library's threads, which the close waits for, may be inside a time-out on the
        // manual clock: it keeps moving until the library is gone.
        const olza::testkit::ClockMover moving;
        TSLINKFini();
        // Not while the library's power monitor is still starting (it needs the loader).
        for (int i = 0; i < 2000 && olza::waiting_thread_count() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        olza_tslink_unload_for_tests();
        DestroyWindow(m_view);
        linkhost::set_local_instrument(nullptr);
        g_instrument = nullptr;
        m_instrument.reset();
        linkhost::unregister_class();
        olza::user_reset_for_tests();
    }
    bool ok() const { return m_ok; }

private:
    std::unique_ptr<olza::testkit::TempDevice> m_device;
    std::shared_ptr<tssim::Instrument> m_instrument;
    HWND m_view = nullptr;
    bool m_ok = false;
};

// Moves the clock to the instrument's next due time, once it has sent everything due before, and
// returns the real time from that move until `arrived` holds (waiting without moving the clock);
// nullopt when nothing arrives within a second.
std::optional<double> next_due_to(const std::function<bool()>& arrived) {
    g_instrument->wait_caught_up();
    olza::testkit::pump();
    const uint64_t due = g_instrument->caught_up_to() + 1;
    const uint64_t now = olza::clock_now_ms();
    const auto start = std::chrono::steady_clock::now();
    olza::clock_advance(due > now ? due - now : 0);
    const auto give_up = start + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < give_up) {
        olza::testkit::pump();
        if (arrived())
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::this_thread::yield();
    }
    return std::nullopt;
}

// The time from the moment an angle report falls due until event 10 has reached the program's
// window and the angle lines are repainted; the clock's steps before it are not timed.
void AngleReportToEvent10(benchmark::State& state) {
    Session session;
    if (!session.ok()) {
        state.SkipWithError("the instrument did not connect");
        return;
    }
    const HWND line = olza::testkit::find_control(TSLINKHwnd(), 1010);
    int misses = 0;
    for (auto _ : state) {
        const int before = g_counts[10];
        std::optional<double> took;
        while (!took && misses < 50) {
            took = next_due_to([&] {
                if (g_counts[10] == before)
                    return false;
                UpdateWindow(line);
                return true;
            });
            misses += !took;
        }
        if (!took) {
            state.SkipWithError("no angle report");
            break;
        }
        state.SetIterationTime(*took);
    }
    olza::bench::memcpy_ratio(state, olza::bench::Clock::wall);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AngleReportToEvent10)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The time from the moment a distance of repeated measuring falls due until event 22 reaches the
// program's window. Angle reports fall due in between: their steps are not timed.
void DistanceToEvent22(benchmark::State& state) {
    Session session;
    if (!session.ok() || TSLINKStartDist() != 0) {
        state.SkipWithError("the instrument did not connect");
        return;
    }
    bool failed = false;
    for (auto _ : state) {
        std::optional<double> took;
        for (int step = 0; step < 400 && !took; ++step) {
            const int distances = g_counts[22], reports = g_counts[10];
            // Whatever arrives first: an angle report, or the distance.
            auto first = next_due_to([&] { return g_counts[22] > distances || g_counts[10] > reports; });
            if (first && g_counts[22] > distances)
                took = first;
        }
        if (!took) {
            failed = true;
            break;
        }
        state.SetIterationTime(*took);
    }
    olza::bench::memcpy_ratio(state, olza::bench::Clock::wall);
    TSLINKStopDist();
    if (failed)
        state.SkipWithError("no distance");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DistanceToEvent22)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
