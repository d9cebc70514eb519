#pragma once
// The main program with the real instrument library behind the proxy and the simulated
// instrument in the process ("LL Local"), headless on the manual clock: started and connected
// as a surveyor would, with the level screen closed.

#include "shell/resource.h"
#include "shell/tests/shell_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/tslink/tslink.h"

#include "outside/linkhost/delivery_wait.h"
#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/padstate/padstate.h"
#include "sim/instrument/instrument.h"

#include "platform/kernel/clock.h"
#include "platform/testkit/clock_mover.h"
#include "platform/testkit/device_test.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace olza::shell::test {

// The strip's measure and record keys and the first of its status lines.
inline constexpr int kMeasureKey = 1008;
inline constexpr int kRecordKey = 1009;
inline constexpr int kStatusLine = 1010;

inline size_t thread_count() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The simulated instrument of the running test.
inline tssim::Instrument* g_instrument = nullptr;

// Serves the application's messages and moves the manual clock on, once what the instrument
// sent has been delivered and the library's threads have handled it, until done holds or
// limit_ms of real time have passed.
inline bool run_until(const std::function<bool()>& done, int limit_ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
        mfc_pump_until_idle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (g_instrument) {
            linkhost::wait_delivered(g_instrument);
            mfc_pump_until_idle();
        }
        clock_advance(5);
    }
}

// Lets ms of simulated time pass, for the instrument's reports of what changed to come in;
// false when limit_ms of real time ran out first.
inline bool run_for(uint64_t ms, int limit_ms = 60000) {
    const uint64_t end = clock_now_ms() + ms;
    return run_until([&] { return clock_now_ms() >= end; }, limit_ms);
}

class InstrumentTest : public ShellTest {
protected:
    void SetUp() override {
        Padstate_AppInitialize(); // its one event lives for the process
        ShellTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libtslinkT.so",
                                        bin() / "libtslinkT.so");
        ASSERT_EQ(linkhost::register_class(), S_OK);
        tssim::World world = tssim::DefaultWorld();
        world.angle_noise_sec = 0;
        world.distance_noise_mm = 0;
        world.distance_noise_ppm = 0;
        m_world = world;
        m_instrument = std::make_shared<tssim::Instrument>(world);
        g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
        // Steps of the clock from inside a screen (a wait screen's, a progress screen's) wait
        // like run_until's: a reply already given must not be overtaken by its time-out.
        testkit::set_before_clock_step([] { linkhost::wait_delivered(g_instrument); });
        m_threads_before = thread_count();
    }

    void TearDown() override {
        {
            // Closing the program closes the instrument library, whose threads may be inside a
            // time-out on the manual clock: it keeps moving until they have ended.
            const testkit::ClockMover moving;
            ShellTest::TearDown();
        }
        linkhost::set_local_instrument(nullptr);
        g_instrument = nullptr;
        m_instrument.reset();
        linkhost::unregister_class();
    }

    HWND strip() const { return TSLINKHwnd(); }
    HWND strip_control(int id) const { return testkit::find_control(strip(), id); }

    // Started, connected, and the level screen (when the library opens one) closed as a
    // surveyor would: the strip's keys are enabled then.
    bool start_connected() {
        testkit::on_next_modal([this](HWND screen) { close_level_screen(screen); });
        // The distance-correction screen of the first connection follows; closed unchanged.
        testkit::on_next_modal([](HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); });
        const bool ready = start() && strip() != nullptr &&
                           run_until([&] { return IsWindowEnabled(strip_control(kMeasureKey)) != FALSE; });
        // A library that opens no level screen leaves the answer unused.
        testkit::forget_pending_answers();
        EXPECT_FALSE(m_level_left_open) << "the level screen did not take the surveyor's OK";
        return ready;
    }

    // The instrument stands levelled: OK ends the screen once its tilt readings are in.
    void close_level_screen(HWND screen) {
        for (int i = 0; i < 100 && modal_open(screen); ++i) {
            testkit::tap(GetDlgItem(screen, IDOK));
            // The instrument sends its tilt readings first, however busy the machine is.
            if (modal_open(screen) && g_instrument)
                linkhost::wait_delivered(g_instrument);
            if (modal_open(screen))
                testkit::advance(20);
        }
        m_level_left_open = modal_open(screen);
        // Ended anyway, so that a screen that ignores OK fails the test instead of hanging it.
        if (dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen)) != nullptr)
            formkit::screen_test::end_if_open(screen);
        else if (IsWindow(screen))
            EndDialog(screen, IDCANCEL);
    }

    static bool modal_open(HWND window) {
        if (!IsWindow(window))
            return false;
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
        return dialog == nullptr || dialog->ContinueModal();
    }

    // The exit command, served until the main window is gone.
    bool exit_program() {
        HWND main = frame()->m_hWnd;
        frame()->PostMessage(WM_COMMAND, ID_SYS_EXIT, 0);
        return run_until([&] { return !IsWindow(main); });
    }

    tssim::World m_world;
    std::shared_ptr<tssim::Instrument> m_instrument;
    bool m_level_left_open = false;
    size_t m_threads_before = 0;
};

} // namespace olza::shell::test
