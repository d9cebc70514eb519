// Opening the library through the proxy with the simulated instrument: the strip, event 0 until
// the instrument answers, event 1 with its sound, the level screen's steps once per connection,
// the display modes; closing it with and without the host's stop.

#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "platform/files/registry.h"
#include "platform/kernel/module.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"

#include <filesystem>

namespace {

using tsbar_test::run_for;
using tsbar_test::run_until;
using tsbar_test::StatusBarTest;

size_t thread_count() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

DWORD registry_mode() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 99;
    DWORD v = 99, size = sizeof v, type = 0;
    RegQueryValueEx(key, u"StatusBarMode", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    RegCloseKey(key);
    return v;
}

using Connection = StatusBarTest;

TEST_F(Connection, NullWindowOpensNothing) {
    EXPECT_EQ(TSLINKInit(nullptr), -1);
    EXPECT_EQ(TSLINKHwnd(), nullptr);
    EXPECT_EQ(TSLINKFini(), 0);
}

TEST_F(Connection, StripSitsOnTheWorkAreaAndConnects) {
    olza::testkit::on_next_modal(close_unchanged); // the distance-correction screen
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    const HWND bar = TSLINKHwnd();
    ASSERT_NE(bar, nullptr);
    RECT work{}, r{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.bottom, work.bottom);
    EXPECT_NE(GetWindowLong(bar, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // Event 0 repeats until the instrument has connected, then event 1 once, with its sound
    // played to the end.
    ASSERT_TRUE(run_until([&] { return view().count(1) > 0; }));
    const auto& ev = view().events();
    const auto first1 = std::find(ev.begin(), ev.end(), 1);
    EXPECT_GE(std::count(ev.begin(), first1, 0), 1);
    EXPECT_EQ(ev.front(), 0);
    bool waited = false;
    EXPECT_TRUE(tsbar_test::played(887, &waited));
    EXPECT_TRUE(waited);
    // The level screen (posted) ran; its steps enabled the controls.
    ASSERT_TRUE(run_until([&] { return IsWindowEnabled(control(1008)) != FALSE; }));
    const size_t zeros = view().count(0);
    run_for(2000);
    EXPECT_EQ(view().count(0), zeros) << "event 0 goes on after the connection";
    EXPECT_EQ(view().count(1), 1u);
    EXPECT_NE(line(1010).find(u"HA:"), std::u16string::npos);
    olza::testkit::save_screenshot("tslinkT_statusbar_connected_mode0");
}

TEST_F(Connection, TapsCycleTheDisplayModes) {
    ASSERT_TRUE(ready());
    const HWND bar = TSLINKHwnd();
    RECT r{};
    GetWindowRect(bar, &r);
    const char16_t* labels[] = {u"VD:", u"V%:", u"VA:"};
    const DWORD modes[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        // The gap between the status lines and the buttons belongs to the strip itself.
        olza::testkit::tap_at(r.left + 2, r.bottom - 2);
        EXPECT_EQ(registry_mode(), modes[i]);
        run_for(300);
        EXPECT_EQ(line(1011).substr(0, 3), labels[i]);
        olza::testkit::save_screenshot("tslinkT_statusbar_mode" + std::to_string(modes[i]));
    }
}

TEST_F(Connection, FiniWithoutTheStopLeavesNoThreadAndUnloads) {
    const size_t before = thread_count();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(connect());
        EXPECT_EQ(TSLINKFini(), 0);
        EXPECT_EQ(TSLINKHwnd(), nullptr);
        for (int i = 0; i < 2000 && olza::waiting_thread_count() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        olza_tslink_unload_for_tests();
        EXPECT_EQ(GetModuleHandle(u"tslinkT"), nullptr);
        EXPECT_TRUE(run_until([&] { return thread_count() <= before; }, 0, 5000)) << "round " << round;
    }
}

TEST_F(Connection, StopWhileThePollThreadSendsDoesNotHang) {
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    // Stop from inside an event 0 handler: the poll thread is then inside its send.
    bool stopped = false;
    view().on_event = [&](int code) {
        if (code == 0 && !stopped) {
            stopped = true;
            SendMessage(TSLINKHwnd(), tsbar_test::kInstControl, 0, 0);
        }
    };
    linkhost::set_local_instrument(nullptr); // nothing answers: event 0 keeps coming
    ASSERT_TRUE(run_until([&] { return stopped; }));
    view().on_event = nullptr;
    EXPECT_EQ(TSLINKFini(), 0);
}

TEST_F(Connection, NegativeCountStartsNothing) {
    ASSERT_TRUE(ready());
    EXPECT_EQ(TSLINKStartDistWithAve(-1), -1);
    run_for(500);
    EXPECT_EQ(view().count(26), 0u);
    EXPECT_EQ(olza::testkit::text_of(control(1008)), u"測距");
}

TEST_F(Connection, ClosedLibraryAnswers) {
    EXPECT_EQ(TSLINKStartDist(), -1);
    EXPECT_EQ(TSLINKStopDist(), -1);
    EXPECT_EQ(TSLINKSearch(2), -1);
    EXPECT_EQ(TSLINKSetMsrMode(1, 2), 0);
}

} // namespace
