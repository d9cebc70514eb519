// Opening the library through the proxy with the simulated instrument: the strip, event 0 until
// the instrument answers, event 1 with its sound, the level screen's steps once per connection,
// the display modes; closing it with and without the host's stop.

#include "libs/tslinkT/screens/settings_screens_resource.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"
#include "libs/tslinkT/tests/window_pixels.h"

#include "platform/device/power.h"
#include "platform/device/standins.h"
#include "platform/files/registry.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/module.h"
#include "platform/kernel/thread.h"
#include "platform/testkit/threads_at_rest.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using tsbar_test::inside_next_screen;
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

constexpr UINT kInstReport = 0x0400 + 110;
constexpr WPARAM kReportNoInstrument = 1;

using Connection = StatusBarTest;

TEST_F(Connection, NullWindowOpensNothing) {
    EXPECT_EQ(TSLINKInit(nullptr), -1);
    EXPECT_EQ(TSLINKHwnd(), nullptr);
    EXPECT_EQ(TSLINKFini(), 0);
}

TEST_F(Connection, StripSitsOnTheWorkAreaAndConnects) {
    tsbar_test::answer_level_screen();
    olza::testkit::on_next_modal(close_unchanged); // the distance-correction screen
    RECT before{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &before, 0);
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    const HWND bar = TSLINKHwnd();
    ASSERT_NE(bar, nullptr);
    RECT work{}, r{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, before.left);
    EXPECT_EQ(r.right, before.right);
    EXPECT_EQ(r.bottom, before.bottom);
    EXPECT_NE(GetWindowLong(bar, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Docked there: the screens' work area ends above it.
    EXPECT_EQ(work.bottom, r.top);
    EXPECT_EQ(work.top, before.top);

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

TEST_F(Connection, LevelScreenAfterTheConnectionThenTheControls) {
    std::u16string ha, range;
    bool enabled_inside = true;
    tsbar_test::inside_next_screen([&](HWND level) {
        run_until([&] {
            return line(1010) == u"HA:  -----  " &&
                   tsbar_test::range_text(level) == u"コンペンセータ：範囲内";
        });
        ha = line(1010);
        range = tsbar_test::range_text(level);
        enabled_inside = IsWindowEnabled(control(1008)) != FALSE;
        EXPECT_EQ(olza::testkit::text_of(level), u"気泡管");
        olza::testkit::save_screenshot("tslinkT_statusbar_level_after_connection");
        // Switched off here: the compensator and the tilt watch with it.
        olza::testkit::tap(olza::testkit::find_control(level, IDC_COMPENSATOR_OFF));
        olza::testkit::tap(olza::testkit::find_control(level, IDOK));
    });
    olza::testkit::on_next_modal(close_unchanged); // the distance-correction screen
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return IsWindowEnabled(control(1008)) != FALSE; }));
    EXPECT_EQ(ha, u"HA:  -----  ");
    EXPECT_EQ(range, u"コンペンセータ：範囲内");
    EXPECT_FALSE(enabled_inside);
    EXPECT_EQ(TSLINKGetCompensatorSw(), 0);
    instrument().control("tilt 200 0");
    run_for(1500);
    EXPECT_EQ(view().count(110), 0u);
    EXPECT_NE(line(1010), u"HA:  -----  ");
}

// The poll thread looks for the connection, then reports: a report that no instrument is
// connected may arrive after the connection has completed. It changes nothing: no event 0, no
// second connection, the commands queued meanwhile run.
TEST_F(Connection, LateNoInstrumentReportLeavesTheConnection) {
    ASSERT_TRUE(ready());
    // A second connection would open the level screen again.
    bool second_level = false;
    tsbar_test::inside_next_screen([&](HWND level) {
        second_level = true;
        olza::testkit::tap(olza::testkit::find_control(level, IDC_COMPENSATOR_OFF));
        olza::testkit::tap(olza::testkit::find_control(level, IDOK));
    });
    const size_t zeros = view().count(0);
    ASSERT_EQ(TSLINKStartDistWithAve(1), 0);
    SendMessage(TSLINKHwnd(), kInstReport, kReportNoInstrument, 0);
    EXPECT_TRUE(run_until([&] { return view().count(20) > 0; })) << ::testing::PrintToString(view().since(0));
    EXPECT_EQ(view().count(0), zeros);
    EXPECT_EQ(view().count(1), 1u);
    EXPECT_FALSE(second_level);
}

// Each start of the library (TSLINKInit, as each start of the program makes) shows the
// distance-correction screen after the level screen while its switch "起動時に本画面を表示する" is
// on, and at no start once a surveyor has cleared it there: ten starts, the library unloaded in
// between as the program's end does. Every other start taps the level screen's OK before the
// instrument's first tilt report in range: that OK only beeps, the screen stays, and the later OK
// still leads on to the distance-correction screen.
TEST_F(Connection, DistanceCorrectionScreenAtEveryStartWhileItsSwitchIsOn) {
    constexpr int kClearedAt = 5;
    std::vector<int> shown;
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE(start);
        const bool early = start % 2 == 0;
        bool stayed = false, beeped = false;
        inside_next_screen([&](HWND level) {
            if (early) {
                olza::wave_log_clear();
                olza::testkit::tap(olza::testkit::find_control(level, IDOK));
                stayed = IsWindowVisible(level) != FALSE;
                beeped = tsbar_test::played(893);
            }
            run_until([&] { return tsbar_test::range_text(level) == u"コンペンセータ：範囲内"; });
            olza::testkit::tap(olza::testkit::find_control(level, IDOK));
        });
        olza::testkit::on_next_modal([&](HWND screen) {
            shown.push_back(start);
            EXPECT_EQ(olza::testkit::text_of(screen), u"距離補正設定");
            if (start == kClearedAt) {
                olza::testkit::tap(GetDlgItem(screen, IDC_DC_AT_START));
                SendMessage(screen, WM_COMMAND, IDOK, 0);
            } else {
                close_unchanged(screen);
            }
        });
        ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
        ASSERT_TRUE(run_until([&] { return view().count(1) == static_cast<size_t>(start); }));
        ASSERT_TRUE(run_until([&] { return IsWindowEnabled(control(1008)) != FALSE; }));
        // The screen is posted after the level screen's steps: time enough for it to come.
        run_for(1000);
        if (early) {
            EXPECT_TRUE(stayed) << "an OK before the tilt was in range closed the level screen";
            EXPECT_TRUE(beeped);
        }
        olza::testkit::forget_pending_answers();
        tsbar_test::close_library();
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The instrument answers over the radio link (link kind 2).
class OverRadio : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\linkhost", 0, nullptr, 0,
                                 KEY_SET_VALUE, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        const std::u16string radio = u"4";
        RegSetValueEx(key, u"InstrumentLayer", 0, REG_SZ, reinterpret_cast<const BYTE*>(radio.c_str()),
                      static_cast<DWORD>((radio.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
};

TEST_F(OverRadio, EachConnectionSwitchesTheFace2LightOff) {
    ASSERT_TRUE(ready());
    ASSERT_EQ(TSLINKGetStatus(0), 2);
    // The surveyor lights the instrument's face-2 display on the instrument settings screen.
    olza::testkit::on_next_modal([](HWND screen) {
        olza::testkit::tap(olza::testkit::find_control(screen, IDC_IS_FACE2_LIGHT));
        SendMessage(screen, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(TSLINKDlgExecute(7), 0);
    ASSERT_TRUE(run_until([&] { return instrument().state().back_face_light == 1; }));
    // The radio link drops and comes back: the connection sends the light switched off.
    tsbar_test::answer_level_screen();
    ASSERT_EQ(instrument().control("drop"), "ok");
    ASSERT_TRUE(run_until([&] { return view().count(1) == 2; }, 5, 60000));
    EXPECT_EQ(instrument().state().back_face_light, 0);
    EXPECT_EQ(TSLINKGetStatus(0), 2);
}

// A model the library has no weather correction for.
void model_without_weather_correction(tssim::World& w) {
    w.model_code = 9;
}
using UncorrectedModel = tsbar_test::ChangedWorld<model_without_weather_correction>;

TEST_F(UncorrectedModel, WarningAtTheConnection) {
    std::u16string text;
    olza::testkit::answer_next_message_box(IDOK, &text);
    ASSERT_TRUE(connect());
    EXPECT_EQ(text, u"モデル番号(9)\n\n未対応の機種のため、気象補正を行えません。");
    EXPECT_EQ(TSLINKCalcPPM(20.0, 1000.0), 0.0);
}

// An instrument without the capability extension: its interface is too old.
void without_capability_extension(tssim::World& w) {
    std::fill(std::begin(w.capability_words), std::end(w.capability_words), 0u);
}
using OldInterface = tsbar_test::ChangedWorld<without_capability_extension>;

TEST_F(OldInterface, ToldOnceAndNeverConnected) {
    std::u16string first, second;
    olza::testkit::answer_next_message_box(IDOK, &first);
    olza::testkit::answer_next_message_box(IDOK, &second);
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return !first.empty(); }));
    run_for(3000);
    EXPECT_EQ(first,
              u"インターフェースバージョンが古いため、接続できません。\n機器をアップグレードしてください。");
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(view().count(1), 0u);
}

// An instrument that offers both narrow-grip kinds (capability reply word 2 bits 21 and 22).
void with_narrow_grip(tssim::World& w) {
    w.capability_words[1] |= 0x00600000u;
}
using NarrowGrip = tsbar_test::ChangedWorld<with_narrow_grip>;

TEST_F(NarrowGrip, BothKindsAreReportedAndSelectable) {
    ASSERT_TRUE(ready());
    EXPECT_EQ(TSLINKGetStatus(3) & 3, 3);
    const int kinds[][2] = {{0, 0}, {1, 1}, {2, 2}};
    for (const auto& [setting, status] : kinds) {
        TSLINKSetCnfMode(90, setting);
        EXPECT_EQ(TSLINKGetStatus(7), status) << setting;
    }
}

TEST_F(Connection, WithoutNarrowGripStatusSevenStaysZero) {
    ASSERT_TRUE(ready());
    EXPECT_EQ(TSLINKGetStatus(3) & 3, 0);
    TSLINKSetCnfMode(90, 1);
    EXPECT_EQ(TSLINKGetStatus(7), 0);
}

// Capability reply word 2 with bit 23 as well: status 1 stays 0 whatever the instrument reports,
// and the words are the default instrument's, word 1 with the record's twelfth flag (bit 12).
void word2_bit23(tssim::World& w) {
    w.capability_words[1] |= 0x00800000u;
}
using ReplyWord2Bit23 = tsbar_test::ChangedWorld<word2_bit23>;

TEST_F(ReplyWord2Bit23, StatusOneStaysZero) {
    ASSERT_TRUE(ready());
    EXPECT_EQ(TSLINKGetStatus(1), 0);
    EXPECT_EQ(TSLINKGetStatus(2), 0xFF7F);
    EXPECT_EQ(TSLINKGetStatus(3), 0x000C);
}

// The telescope's grade shows before any distance: it needs only the vertical angle.
class QuietConnection : public StatusBarTest {
protected:
    tssim::World world() const override { return tsbar_test::QuietWorld(); }
};

TEST_F(QuietConnection, GradeLineFollowsTheVerticalAngleWithoutADistance) {
    ASSERT_TRUE(ready());
    RECT r{};
    GetWindowRect(TSLINKHwnd(), &r);
    olza::testkit::tap_at(r.left + 2, r.bottom - 2); // mode 1
    olza::testkit::tap_at(r.left + 2, r.bottom - 2); // mode 2
    ASSERT_EQ(registry_mode(), 2u);
    ASSERT_TRUE(run_until([&] { return line(1011).find_first_of(u"0123456789") != std::u16string::npos; }));
    EXPECT_EQ(TSLINKGetDistData(4), 1e-37) << "no distance measured";
    const int z = TSLINKGetAngleData(3);
    ASSERT_NE(z, -1);
    const int folded = z <= 648000 ? z : 1296000 - z;
    const double grade = TSLINKRoundPercent(100.0 * std::tan((324000 - folded) * (M_PI / 648000)));
    ASSERT_NE(grade, 0.0) << "the telescope should not be level in the default world";
    EXPECT_EQ(TSLINKGetPercentData(7), grade);
    char text[32];
    std::snprintf(text, sizeof text, "%7.2f", grade);
    EXPECT_EQ(line(1011), u"V%:" + std::u16string(text, text + std::strlen(text)) + u" %");
    olza::testkit::save_screenshot("tslinkT_statusbar_grade_without_distance");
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

TEST_F(Connection, EnterOnAStripButtonClicksItAndTabMovesTheFocus) {
    ASSERT_TRUE(ready());
    const HWND mode = control(1006);
    SetFocus(mode);
    ASSERT_EQ(GetFocus(), mode);
    const size_t changes = view().count(23);
    olza::testkit::press(VK_RETURN); // as a tap: the distance mode changes
    EXPECT_TRUE(run_until([&] { return view().count(23) == changes + 1; }));
    const HWND next = GetNextDlgTabItem(TSLINKHwnd(), mode, FALSE);
    ASSERT_NE(next, mode);
    olza::testkit::press(VK_TAB);
    EXPECT_EQ(GetFocus(), next);
    olza::input_key_down(VK_SHIFT);
    olza::testkit::press(VK_TAB);
    olza::input_key_up(VK_SHIFT);
    olza::testkit::pump();
    EXPECT_EQ(GetFocus(), mode);
    EXPECT_EQ(view().count(23), changes + 1);
}

// The applet opens on a thread of its own: its request is in the log once it is there and every
// thread that was started is back in a wait or has ended.
std::vector<olza::DeviceRequest> requests_after_tap(HWND gauge) {
    olza::device_requests_reset_for_tests();
    olza::testkit::tap(gauge);
    EXPECT_TRUE(olza::testkit::wait_threads_at_rest([] { return !olza::device_request_log().empty(); },
                                                    std::chrono::seconds(60)));
    return olza::device_request_log();
}

// The two battery gauges open the device's power settings, with an instrument or without one;
// without one the strip's other buttons do nothing.
TEST_F(Connection, BatteryGaugesOpenThePowerSettingsWithOrWithoutAnInstrument) {
    // An instrument that does not answer: none connects, and no level screen comes between.
    instrument().control("mute");
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return view().count(0) > 0; }));
    for (int id : {1096, 1097}) {
        SCOPED_TRACE(id);
        const std::vector<olza::DeviceRequest> log = requests_after_tap(control(id));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].kind, olza::DeviceRequest::Kind::Applet);
        EXPECT_EQ(log[0].detail, u"Power");
    }
    const size_t from = view().events().size();
    olza::testkit::tap(control(1008));
    run_for(600);
    EXPECT_EQ(view().since(from), std::vector<int>{}) << "no measuring without an instrument";
    tsbar_test::close_library();

    instrument().control("unmute");
    ASSERT_TRUE(ready());
    for (int id : {1096, 1097}) {
        SCOPED_TRACE(id);
        const std::vector<olza::DeviceRequest> log = requests_after_tap(control(id));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].detail, u"Power");
    }
}

// The collector's gauge takes its level from the charge as the instrument's does: above 10 % the
// charge counts 5 more, then tenths. So 95 % shows as full as 100 %, 94 % one step less, and
// 25 % as 30 % (three tenths); a plain tenth of the charge showed 95 % one step short.
TEST_F(Connection, TheCollectorGaugeShowsTheChargeAsTheInstrumentGaugeCountsIt) {
    ASSERT_TRUE(ready());
    const HWND gauge = control(1096);
    // The gauge reads the device's charge every 5 s.
    const auto face_at = [&](int percent) {
        olza::set_battery(percent, false);
        run_for(5100);
        return tslink_test::window_pixels(gauge);
    };
    const auto full = face_at(100);
    EXPECT_EQ(face_at(95), full);
    EXPECT_NE(face_at(94), full);
    EXPECT_EQ(face_at(25), face_at(30));
    EXPECT_NE(face_at(24), face_at(25));
    // A device without a reading of its charge: no value, not a full battery.
    EXPECT_NE(face_at(BATTERY_PERCENTAGE_UNKNOWN), full);
}

TEST_F(Connection, FiniWithoutTheStopLeavesNoThreadAndUnloads) {
    const size_t before = thread_count();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(connect());
        // Every thread the library started, its power monitor's among them, has reached its
        // wait: the unload would wait for a thread still starting, which needs the loader.
        ASSERT_TRUE(olza::testkit::wait_threads_at_rest([] { return true; }, std::chrono::seconds(60)));
        {
            const olza::testkit::ClockMover moving; // the library's threads may be in a time-out
            EXPECT_EQ(TSLINKFini(), 0);
            EXPECT_EQ(TSLINKHwnd(), nullptr);
            olza_tslink_unload_for_tests();
        }
        EXPECT_EQ(GetModuleHandle(u"tslinkT"), nullptr);
        EXPECT_TRUE(run_until([&] { return thread_count() <= before; }, 0, 5000)) << "round " << round;
    }
}

// The stop while the poll thread looks for the instrument and the node's report is held up, as
// on a busy machine: the stop waits for the poll thread, whose wait for the node runs out on the
// manual clock only, so a test's teardown must keep the clock moving (as the kit's does). The
// report stays held until the stop has ended; a stop that waited for it instead is freed once the
// clock has run far past the look's longest wait, which fails the test. The clock moves a step
// only while the stop waits and every thread the library started is in a wait: however slowly
// the machine runs them, the stop's end comes at the same reading.
TEST_F(Connection, StopWhileThePollThreadLooksEndsWithTheClockMoving) {
    struct HoldEnd {
        ~HoldEnd() { linkhost::hold_callbacks(0); }
    } hold_end;
    instrument().control("mute");
    // Event 0 comes just before the look; the clock stands still from there.
    bool reported = false;
    view().on_event = [&](int code) {
        if (code == 0 && !reported) {
            reported = true;
            linkhost::hold_callbacks(3600 * 1000);
        }
    };
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return reported; }));
    view().on_event = nullptr;
    // The node's report, queued by the look's start, is held: the poll thread is in the look.
    ASSERT_TRUE(run_until([] { return linkhost::callbacks_pending(); }, 0, 60000));
    constexpr uint64_t kFreedAfterMs = 60000; // fifteen times the look's longest wait for the node
    const uint64_t start = olza::clock_now_ms();
    const DWORD stopper = GetCurrentThreadId();
    std::atomic<bool> freed{false}, never_at_rest{false};
    std::jthread clock_mover([&](std::stop_token stop) {
        const auto stop_waits = [&] { return olza::thread_is_waiting(stopper); };
        // Only a broken run goes a minute without the stop and the threads in their waits; the
        // clock then moves all the same, so that the run ends.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!stop.stop_requested()) {
            if (!olza::testkit::wait_threads_at_rest(stop_waits, std::chrono::milliseconds(10))) {
                if (std::chrono::steady_clock::now() < give_up)
                    continue;
                never_at_rest = true;
            }
            olza::clock_advance(5);
            give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            if (!freed && olza::clock_now_ms() - start > kFreedAfterMs) {
                freed = true;
                linkhost::hold_callbacks(0);
            }
        }
    });
    SendMessage(TSLINKHwnd(), tsbar_test::kInstControl, 0, 0);
    clock_mover.request_stop();
    clock_mover.join();
    EXPECT_FALSE(freed) << "the stop waited for the node's report, not for the clock";
    EXPECT_FALSE(never_at_rest) << "the stop or the library's threads never came to rest";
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
    const olza::testkit::ClockMover moving;
    EXPECT_EQ(TSLINKFini(), 0);
}

// The instrument's end drops the link: event 0 comes again, and as soon as the node is found
// again the instrument connects anew (event 1, the level screen, the controls).
TEST_F(Connection, DroppedLinkRepeatsEventZeroThenConnectsAgain) {
    ASSERT_TRUE(ready());
    bool second_level = false;
    inside_next_screen([&](HWND level) {
        second_level = true;
        run_until([&] { return tsbar_test::range_text(level) == u"コンペンセータ：範囲内"; });
        olza::testkit::tap(olza::testkit::find_control(level, IDOK));
    });
    const size_t from = view().events().size();
    ASSERT_EQ(instrument().control("drop"), "ok");
    ASSERT_TRUE(run_until([&] { return view().count(1) == 2; }));
    ASSERT_TRUE(run_until([&] { return IsWindowEnabled(control(1008)) != FALSE; }));
    const auto again = view().since(from, {10});
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), 0) << ::testing::PrintToString(again);
    EXPECT_EQ(std::count(again.begin(), again.end(), 1), 1) << ::testing::PrintToString(again);
    EXPECT_TRUE(second_level);
    const size_t zeros = view().count(0);
    run_for(1500);
    EXPECT_EQ(view().count(0), zeros) << "event 0 goes on after the second connection";
    EXPECT_NE(line(1010).find(u"HA:"), std::u16string::npos);
    // The new session measures.
    ASSERT_EQ(TSLINKStartDistWithAve(1), 0);
    EXPECT_TRUE(run_until([&] { return view().count(20) > 0; })) << ::testing::PrintToString(view().since(0));
}

// The command line with "logconventional" while the object lives, so TSLINKInit logs.
class LogSwitch {
public:
    LogSwitch() : m_program(std::filesystem::read_symlink("/proc/self/exe").string()) {
        const char* argv[] = {m_program.c_str(), "logconventional"};
        olza::set_command_line(2, const_cast<char**>(argv));
    }
    ~LogSwitch() {
        const char* plain[] = {m_program.c_str()};
        olza::set_command_line(1, const_cast<char**>(plain));
    }
    LogSwitch(const LogSwitch&) = delete;
    LogSwitch& operator=(const LogSwitch&) = delete;

private:
    std::string m_program;
};

TEST_F(Connection, DeviceSuspendAndResumeAreLoggedAndTheLinkComesBack) {
    LogSwitch log_switch;
    ASSERT_TRUE(ready());
    const auto log_text = [&] {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(root() / "Disk/olzadata"))
            if (e.path().filename().string().rfind("tslink2", 0) == 0)
                all += read_host(e.path());
        return all;
    };
    tsbar_test::answer_level_screen(); // the new connection after the resume asks for it
    olza::power_suspend();
    ASSERT_TRUE(
        run_until([&] { return log_text().find("<nimbraIMDriver_OnSuspend>") != std::string::npos; }));
    EXPECT_EQ(log_text().find("<nimbraIMDriver_OnResume>"), std::string::npos);
    olza::power_resume();
    ASSERT_TRUE(run_until([&] { return log_text().find("<nimbraIMDriver_OnResume>") != std::string::npos; }));
    EXPECT_LT(log_text().find("<nimbraIMDriver_OnSuspend>"), log_text().find("<nimbraIMDriver_OnResume>"));
    EXPECT_TRUE(run_until([&] { return view().count(1) == 2; }));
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
