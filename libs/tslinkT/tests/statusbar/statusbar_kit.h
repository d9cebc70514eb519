#pragma once
// The status bar through the proxy, as a program meets it: the proxy binds the real tslinkT,
// the link server class is in the process and the simulated instrument stands behind "LL
// Local"; a view window of the test records every instrument event. Time is the manual clock,
// moved on in small steps while the test's thread serves its windows.

#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "libs/tslinkT/tslinkT_resource.h"

#include "outside/linkhost/delivery_wait.h"
#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/padstate/padstate.h"
#include "sim/instrument/instrument.h"

#include "platform/core/constants.h"
#include "platform/device/play_sound.h"
#include "platform/device/sound.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/clock_mover.h"
#include "platform/testkit/threads_at_rest.h"
#include "platform/testkit/ui.h"
#include "platform/user/focus.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tsbar_test {

inline constexpr UINT kInstEvent = 0x0400 + 100;
inline constexpr UINT kInstControl = 0x8000;

// The view of the test: records instrument events in order.
class View {
public:
    View() {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = u"TsBarTestView";
            return RegisterClass(&wc) != 0;
        }();
        (void)registered;
        s_current = this;
        m_hwnd = CreateWindowEx(0, u"TsBarTestView", u"view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    }
    ~View() {
        DestroyWindow(m_hwnd);
        s_current = nullptr;
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    HWND hwnd() const { return m_hwnd; }
    const std::vector<int>& events() const { return m_events; }
    void clear() {
        m_events.clear();
        m_data.clear();
    }
    size_t count(int code) const {
        return static_cast<size_t>(std::count(m_events.begin(), m_events.end(), code));
    }
    // The events since `from`, without the repeating 0 and the angle reports (10), which come
    // and go with the clock.
    std::vector<int> since(size_t from, std::vector<int> ignore = {0, 10}) const {
        std::vector<int> out;
        for (size_t i = from; i < m_events.size(); ++i)
            if (std::find(ignore.begin(), ignore.end(), m_events[i]) == ignore.end())
                out.push_back(m_events[i]);
        return out;
    }
    // The data of the events with this code since `from`, in order.
    std::vector<LPARAM> data_of(int code, size_t from = 0) const {
        std::vector<LPARAM> out;
        for (size_t i = from; i < m_events.size(); ++i)
            if (m_events[i] == code)
                out.push_back(m_data[i]);
        return out;
    }
    std::function<void(int)> on_event;

private:
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == kInstEvent && s_current) {
            s_current->m_events.push_back(static_cast<int>(wparam));
            s_current->m_data.push_back(lparam);
            if (s_current->on_event)
                s_current->on_event(static_cast<int>(wparam));
            return 0;
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    static inline View* s_current = nullptr;
    HWND m_hwnd = nullptr;
    std::vector<int> m_events;
    std::vector<LPARAM> m_data;
};

// The simulated instrument of the running test, if any.
inline tssim::Instrument* g_instrument = nullptr;

// Serves this thread's messages and moves the clock on by step ms a round until done holds or
// limit_ms of real time have passed.
inline bool run_until(const std::function<bool()>& done, uint64_t step_ms = 5, int limit_ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
        olza::testkit::pump();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        // What the pump sent the library is handled before the clock moves.
        olza::testkit::pump();
        linkhost::wait_delivered(g_instrument);
        olza::clock_advance(step_ms);
    }
}

// Lets simulated time pass.
inline void run_for(uint64_t ms, uint64_t step_ms = 5) {
    const uint64_t end = olza::clock_now_ms() + ms;
    run_until([&] { return olza::clock_now_ms() >= end; }, step_ms, 60000);
}

// The level and wait screens the status bar opens are modal: the test's thread is inside their
// loop until they close, so what happens there is said beforehand (olza::testkit::on_next_modal);
// fn runs inside the loop and may let time pass with run_until / run_for.
inline void inside_next_screen(std::function<void(HWND)> fn) {
    olza::testkit::on_next_modal(std::move(fn));
}

inline std::u16string range_text(HWND level) {
    return olza::testkit::text_of(olza::testkit::find_control(level, IDC_RANGE_TEXT));
}

// Answers the next level screen: once a tilt report in range has reached it, OK (the
// compensator stays as it is).
inline void answer_level_screen() {
    inside_next_screen([](HWND level) {
        run_until([&] { return range_text(level) == u"コンペンセータ：範囲内"; });
        olza::testkit::tap(olza::testkit::find_control(level, IDOK));
    });
}

inline bool played(int number, bool* waited = nullptr) {
    std::u16string name = u"#";
    for (char ch : std::to_string(number))
        name.push_back(static_cast<char16_t>(ch));
    for (const olza::WaveSound& w : olza::wave_log())
        if (w.name == name) {
            if (waited)
                *waited = w.wait;
            return true;
        }
    return false;
}

inline bool beeped(int number) {
    for (const olza::SoundEvent& e : olza::sound_log())
        if (e.kind == olza::SoundEvent::Kind::NumberedBeep && e.number == number)
            return true;
    return false;
}

// Unloads the library once it has been closed. A library freed while its power monitor's
// thread is still starting would wait for that thread, which needs the loader the unload holds:
// every thread left reaches its wait first (with the clock standing, so none is woken by it
// meanwhile). The clock moves during the unload, which waits for the library's threads.
inline void unload_library() {
    ASSERT_TRUE(olza::testkit::wait_threads_at_rest([] { return true; }, std::chrono::seconds(60)))
        << "the library's threads never came to rest; not unloaded";
    const olza::testkit::ClockMover moving;
    olza_tslink_unload_for_tests();
}

// Closes the library and unloads it, as a test's end does. The clock keeps moving meanwhile:
// the library's threads, which the close waits for, may be inside a request's time-out or a look
// for the instrument, which only the clock ends.
inline void close_library() {
    {
        const olza::testkit::ClockMover moving;
        if (TSLINKHwnd())
            SendMessage(TSLINKHwnd(), kInstControl, 0, 0);
        TSLINKFini();
    }
    unload_library();
}

class StatusBarTest : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        Padstate_AppInitialize();
        ScreenTest::SetUp();
        // The data folder the program makes at start: the settings screens save into it.
        std::filesystem::create_directories(root() / "Disk/olzadata");
        unsetenv("OLZA_COM1");
        unsetenv("OLZA_COM2");
        olza_tslink_unload_for_tests();
        ASSERT_EQ(linkhost::register_class(), S_OK);
        m_instrument = std::make_shared<tssim::Instrument>(world());
        linkhost::set_local_instrument(m_instrument);
        g_instrument = m_instrument.get();
        m_view = std::make_unique<View>();
    }
    void TearDown() override {
        close_library();
        m_view.reset();
        linkhost::set_local_instrument(nullptr);
        g_instrument = nullptr;
        m_instrument.reset();
        linkhost::unregister_class();
        ScreenTest::TearDown();
    }

    virtual tssim::World world() const { return tssim::DefaultWorld(); }
    tssim::Instrument& instrument() { return *m_instrument; }
    View& view() { return *m_view; }

    // Opens the library and waits for event 1. The level screen that follows is answered with
    // OK; the distance-correction screen, which the library shows once after the first
    // connection, is closed unchanged unless the test handles it.
    bool connect(std::function<void(HWND)> start_screen = close_unchanged) {
        answer_level_screen();
        olza::testkit::on_next_modal(std::move(start_screen));
        if (TSLINKInit(m_view->hwnd()) != 0)
            return false;
        return run_until([&] { return m_view->count(1) > 0; });
    }
    // Connected, with the level screen's steps done (the controls are enabled).
    bool ready() {
        if (!connect())
            return false;
        return run_until([&] { return IsWindowEnabled(control(1008)) != FALSE; });
    }
    static void close_unchanged(HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); }
    HWND control(int id) const { return olza::testkit::find_control(TSLINKHwnd(), id); }
    std::u16string line(int id) const { return olza::testkit::text_of(control(id)); }

    std::shared_ptr<tssim::Instrument> m_instrument;
    std::unique_ptr<View> m_view;
};

// The default world without reading noise, so that angles and distances read back exactly.
inline tssim::World QuietWorld() {
    tssim::World w = tssim::DefaultWorld();
    w.angle_noise_sec = 0;
    w.distance_noise_mm = 0;
    w.distance_noise_ppm = 0;
    return w;
}

// A test in a world that change makes from the default one.
template <void (*change)(tssim::World&)>
class ChangedWorld : public StatusBarTest {
protected:
    tssim::World world() const override {
        tssim::World w = tssim::DefaultWorld();
        change(w);
        return w;
    }
};

} // namespace tsbar_test
