// Instrument events through the proxy with the simulated instrument: the sequences of a single,
// mean and repeated distance, a time-out at the empty sky, a distance-mode change, the face
// change, the tilt alarm, hot key 135, the horizontal-angle setting and the searches.

#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"
#include "libs/tslinkT/tests/window_pixels.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

using olza::testkit::find_control;
using olza::testkit::text_of;
using tsbar_test::inside_next_screen;
using tsbar_test::run_for;
using tsbar_test::run_until;
using tsbar_test::StatusBarTest;

using StatusBarEvents = StatusBarTest;
using Ev = std::vector<int>;

TEST_F(StatusBarEvents, DistanceSequences) {
    ASSERT_TRUE(ready());
    struct Case {
        int n;
        int last;
        Ev expected;
    };
    const Case cases[] = {{1, 20, {26, 20}}, {3, 20, {21, 21, 21, 26, 20}}};
    for (const Case& c : cases) {
        const size_t from = view().events().size();
        ASSERT_EQ(TSLINKStartDistWithAve(c.n), 0);
        ASSERT_TRUE(run_until([&] {
            return view().count(c.last) > 0 && view().since(from).back() == c.last;
        })) << "n = "
            << c.n << ", events " << ::testing::PrintToString(view().since(from));
        run_for(300);
        EXPECT_EQ(view().since(from), c.expected) << "n = " << c.n;
        view().clear();
    }
    // Repeat measuring: 22 for each result until the stop, then 26.
    ASSERT_EQ(TSLINKStartDist(), 0);
    ASSERT_TRUE(run_until([&] { return view().count(22) >= 2; }));
    EXPECT_EQ(TSLINKStartDist(), 0); // already measuring: nothing changes
    EXPECT_EQ(TSLINKStopDist(), 0);
    run_for(300);
    const Ev seen = view().since(0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 26);
    EXPECT_EQ(view().count(26), 1u);
    EXPECT_EQ(view().count(20) + view().count(21), 0u);
}

TEST_F(StatusBarEvents, EmptySkyTimesOutAfterThirtySeconds) {
    ASSERT_TRUE(ready());
    instrument().control("look 0 10");
    run_for(1500);
    view().clear();
    ASSERT_EQ(TSLINKStartDistWithAve(1), 0);
    run_for(29000, 20);
    EXPECT_EQ(view().count(25), 0u);
    ASSERT_TRUE(run_until([&] { return view().count(25) > 0; }, 20));
    EXPECT_EQ(view().since(0), (Ev{26, 25}));
    EXPECT_TRUE(tsbar_test::beeped(49));
}

TEST_F(StatusBarEvents, ModeChangeWhileMeasuringStopsThenChanges) {
    ASSERT_TRUE(ready());
    ASSERT_EQ(TSLINKStartDist(), 0);
    run_for(100);
    const size_t from = view().events().size();
    EXPECT_EQ(TSLINKSetMsrMode(1, 2), 0);
    const Ev seen = view().since(from);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(Ev(seen.begin(), seen.begin() + 2), (Ev{26, 23}));
    EXPECT_EQ(TSLINKSetMsrMode(1, 2), 0); // the same mode: nothing
    EXPECT_EQ(view().since(from).size(), seen.size());
    EXPECT_EQ(TSLINKSetMsrMode(1, 3), -1);
    EXPECT_EQ(TSLINKSetMsrMode(2, 2), -1);
    TSLINKStopDist();
}

// The surveyor switches the distance mode on the strip during a mean of three: the measurement
// starts again in the new mode, and the shot already taken still counts towards the mean.
TEST_F(StatusBarEvents, ModeSwitchedDuringAMeanKeepsItsShots) {
    ASSERT_TRUE(ready());
    std::vector<double> shots;
    double final_distance = 0;
    view().on_event = [&](int code) {
        if (code == 21)
            shots.push_back(TSLINKGetDistData(4));
        if (code == 20)
            final_distance = TSLINKGetDistData(4);
    };
    const size_t from = view().events().size();
    ASSERT_EQ(TSLINKStartDistWithAve(3), 0);
    ASSERT_TRUE(run_until([&] { return view().count(21) == 1; }));
    olza::testkit::tap(find_control(TSLINKHwnd(), 1006)); // 切替: tracking measurement
    ASSERT_TRUE(run_until([&] { return view().count(20) > 0; }));
    run_for(300);
    view().on_event = nullptr;
    EXPECT_EQ(view().since(from, {0, 10, 11, 22}), (Ev{21, 26, 23, 21, 21, 26, 20}));
    ASSERT_EQ(shots.size(), 3u);
    const double mean = (shots[0] + shots[1] + shots[2]) / 3;
    EXPECT_NEAR(final_distance, std::round(mean * 1000) / 1000, 1e-9);
    EXPECT_EQ(TSLINKGetMsrMode(1), 2);
}

// Distances without noise: the reported deviation is 0, inside every limit.
class QuietDistances : public StatusBarTest {
protected:
    tssim::World world() const override { return tsbar_test::QuietWorld(); }
};

// A non-prism distance outside the shortest and longest distance of the non-prism settings is
// dropped in every distance mode, tracking (2) included; inside them it is taken.
TEST_F(QuietDistances, NonPrismRangeHoldsInEveryDistanceMode) {
    ASSERT_TRUE(ready());
    ASSERT_EQ(TSLINKSetMsrMode(2, 1), 0);
    ASSERT_EQ(TSLINKGetMsrMode(2), 1);
    const struct {
        int mode;
        double longest;
        bool taken;
    } cases[] = {{0, 300.0, true}, {0, 3.0, false}, {2, 300.0, true}, {2, 3.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", longest " << c.longest);
        ASSERT_EQ(TSLINKSetCnfFactor(121, c.longest), 0);
        TSLINKSetMsrMode(1, c.mode);
        view().clear();
        ASSERT_EQ(TSLINKStartDist(), 0);
        run_for(3000);
        TSLINKStopDist();
        run_for(300);
        EXPECT_EQ(view().count(22) > 0, c.taken) << ::testing::PrintToString(view().since(0));
    }
}

TEST_F(StatusBarEvents, FaceChangeFollowsAnAngleEvent) {
    ASSERT_TRUE(ready());
    view().clear();
    // The wait screen stays while the instrument turns, refusing other actions, and goes when
    // the turn has ended.
    std::u16string text;
    int refused = 0;
    inside_next_screen([&](HWND wait) {
        text = text_of(find_control(wait, IDC_WAIT_TEXT));
        refused = TSLINKReverseAngle();
        olza::testkit::save_screenshot("tslinkT_statusbar_turning");
        run_until([&] { return !IsWindowVisible(wait); });
    });
    ASSERT_EQ(TSLINKReverseAngle(), 0);
    ASSERT_TRUE(run_until([&] { return view().count(13) > 0; })) << ::testing::PrintToString(view().since(0));
    EXPECT_EQ(text, u"機器を旋回中...");
    EXPECT_EQ(refused, -1);
    EXPECT_TRUE(tsbar_test::played(894));
    const auto& ev = view().events();
    ASSERT_EQ(view().count(11), 1u);
    const auto at = std::find(ev.begin(), ev.end(), 11);
    ASSERT_NE(at, ev.begin());
    EXPECT_EQ(*(at - 1), 10);
    EXPECT_EQ(TSLINKGetAngleFace(), 1);
}

TEST_F(StatusBarEvents, PrismHoldOnAPrismLockedAlreadyIsHeld) {
    // The first hold locks the prism in sight and reports it held; a second one asked while it
    // is locked is held again, never timed out as lost.
    ASSERT_TRUE(ready());
    for (int hold = 1; hold <= 2; ++hold) {
        SCOPED_TRACE("hold " + std::to_string(hold));
        const size_t from = view().events().size();
        ASSERT_EQ(TSLINKPrismHold(1), 0);
        ASSERT_TRUE(run_until([&] {
            const Ev seen = view().since(from);
            return std::find(seen.begin(), seen.end(), 30) != seen.end() ||
                   std::find(seen.begin(), seen.end(), 32) != seen.end();
        })) << ::testing::PrintToString(view().since(from));
        const Ev seen = view().since(from);
        EXPECT_NE(std::find(seen.begin(), seen.end(), 30), seen.end()) << ::testing::PrintToString(seen);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), 32), seen.end()) << ::testing::PrintToString(seen);
        EXPECT_EQ(TSLINKPrismHold(2), 2);
    }
}

TEST_F(StatusBarEvents, TiltAlarmOpensTheLevelScreenAndItsEndFollows) {
    ASSERT_TRUE(ready());
    view().clear();
    instrument().control("tilt 200 0");
    std::u16string range, ha, va;
    bool stayed = false, beeped_out_of_range = false;
    inside_next_screen([&](HWND level) {
        // The first tilt report while it is open.
        run_until([&] { return line(1010) == u"HA:  -----  "; });
        range = tsbar_test::range_text(level);
        ha = line(1010);
        va = line(1011);
        olza::testkit::save_screenshot("tslinkT_statusbar_tilt_alarm_level");
        // Hot key 135 confirms the screen as OK does: out of range that only beeps.
        olza::wave_log_clear();
        olza::testkit::press(135);
        stayed = IsWindowVisible(level) != FALSE;
        beeped_out_of_range = tsbar_test::played(893);
        olza::testkit::tap(find_control(level, IDC_COMPENSATOR_OFF));
        olza::testkit::tap(find_control(level, IDOK));
    });
    ASSERT_TRUE(run_until([&] { return view().count(111) > 0; }));
    EXPECT_EQ(range, u"コンペンセータ：範囲外");
    EXPECT_EQ(ha, u"HA:  -----  ");
    EXPECT_EQ(va, u"VA:  -----  ");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(beeped_out_of_range);
    const Ev seen = view().since(0);
    const auto a = std::find(seen.begin(), seen.end(), 110);
    const auto b = std::find(seen.begin(), seen.end(), 111);
    ASSERT_NE(a, seen.end());
    EXPECT_LT(a, b);
    EXPECT_TRUE(tsbar_test::beeped(31));
    // Switched off on the screen: the compensator and the tilt watch with it.
    EXPECT_EQ(TSLINKGetCompensatorSw(), 0);
    run_for(1500);
    EXPECT_EQ(view().count(110), 1u);
    EXPECT_EQ(TSLINKGetCompensatorCheck(), 0);
    EXPECT_NE(line(1010), u"HA:  -----  ");
}

// A tilt alarm closes every library screen before the level screen opens: a settings screen
// open at that moment is closed unchanged (no event 50), not left standing under the level.
TEST_F(StatusBarEvents, TiltAlarmClosesAnOpenSettingsScreenFirst) {
    ASSERT_TRUE(ready());
    view().clear();
    bool level_ran = false, settings_under_level = true;
    inside_next_screen([&](HWND settings) {
        inside_next_screen([&](HWND level) {
            level_ran = true;
            settings_under_level = IsWindowVisible(settings) != FALSE;
            olza::testkit::tap(find_control(level, IDC_COMPENSATOR_OFF));
            olza::testkit::tap(find_control(level, IDOK));
        });
        instrument().control("tilt 200 0");
        run_until([&] { return level_ran; });
        if (IsWindowVisible(settings))
            SendMessage(settings, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(TSLINKDlgExecute(0), 0);
    ASSERT_TRUE(run_until([&] { return view().count(111) > 0; }));
    EXPECT_TRUE(level_ran);
    EXPECT_FALSE(settings_under_level);
    EXPECT_EQ(view().count(50), 0u) << "the settings screen closed unchanged";
}

// The level screen a tilt alarm opens shows at once what the alarm saw: the strip's angle lines
// give way to dashes and the bubble stands where the tilt puts it, before any further report.
TEST_F(StatusBarEvents, TheTiltAlarmsLevelShowsTheTiltAtOnce) {
    ASSERT_TRUE(ready());
    instrument().control("tilt 200 0");
    std::u16string ha, va;
    bool bubble = false;
    inside_next_screen([&](HWND level) {
        ha = line(1010);
        va = line(1011);
        const std::vector<COLORREF> pixels = tslink_test::window_pixels(level);
        bubble = std::count(pixels.begin(), pixels.end(), RGB(120, 220, 120)) > 0; // its middle
        olza::testkit::tap(find_control(level, IDC_COMPENSATOR_OFF));
        olza::testkit::tap(find_control(level, IDOK));
    });
    ASSERT_TRUE(run_until([&] { return view().count(111) > 0; }));
    EXPECT_EQ(ha, u"HA:  -----  ");
    EXPECT_EQ(va, u"VA:  -----  ");
    EXPECT_TRUE(bubble);
}

TEST_F(StatusBarEvents, HotKey135GivesOneRecordPerHalfSecond) {
    ASSERT_TRUE(ready());
    view().clear();
    olza::testkit::press(135);
    run_for(200);
    olza::testkit::press(135);
    run_for(1000);
    EXPECT_EQ(view().count(41), 1u);
    olza::testkit::press(135);
    run_for(600);
    olza::testkit::press(135);
    run_for(1000);
    EXPECT_EQ(view().count(41), 3u);
}

// Angles without the instrument's reading noise, so that a set angle reads back exactly.
class QuietAngles : public StatusBarTest {
protected:
    tssim::World world() const override {
        tssim::World w = tssim::DefaultWorld();
        w.angle_noise_sec = 0;
        return w;
    }
};

TEST_F(QuietAngles, HorizontalAngleSetAfterHalfASecond) {
    CreateDirectory(u"\\Disk", nullptr);
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    ASSERT_TRUE(ready());
    view().clear();
    ASSERT_EQ(TSLINKInputHAngle(0), 0);
    run_for(400);
    EXPECT_EQ(view().count(15), 0u);
    ASSERT_TRUE(run_until([&] { return view().count(15) > 0; }));
    const int ha = TSLINKGetAngleData(1);
    EXPECT_TRUE(ha <= 1 || ha >= 1296000 - 1) << ha;
    run_for(500);
    const int later = TSLINKGetAngleData(1);
    EXPECT_TRUE(later <= 1 || later >= 1296000 - 1) << later;
    HANDLE f =
        CreateFile(u"\\Disk\\olzadata\\tslink.cfg", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(f, nullptr), 256u);
    CloseHandle(f);
}

// A program that sets the horizontal angle and turns at once: the turn aims with the new
// setting, though the setting alone would wait for its half second.
TEST_F(QuietAngles, ATurnAskedRightAfterAnAngleSetAimsWithTheNewSetting) {
    ASSERT_TRUE(ready());
    run_for(500);
    const int set = (TSLINKGetAngleData(1) + 324000) % 1296000; // the circle turned by 90°
    const int va = TSLINKGetAngleData(3);
    ASSERT_EQ(TSLINKInputHAngle(set), 0);
    inside_next_screen([&](HWND wait) { run_until([&] { return !IsWindowVisible(wait); }, 10, 30000); });
    ASSERT_EQ(TSLINKRotateAngle(set, va), 0); // where the telescope already points
    run_for(1000);
    const int off = std::abs(TSLINKGetAngleData(1) - set);
    EXPECT_LE(std::min(off, 1296000 - off), 10) << TSLINKGetAngleData(1) << " against " << set;
}

// Every turn asked for while a horizontal-angle setting still waits (the stored-angle turn of a
// program, the reversals) turns on the new circle and ends reading the direction it turned to,
// not pulled back by the setting applied half-way through the motion.
TEST_F(QuietAngles, TurnsRightAfterAnAngleSetEndOnTheNewCircle) {
    ASSERT_TRUE(ready());
    struct Case {
        const char* name;
        int (*turn)(int set);
        int turned; // arc-seconds the telescope turns
    } cases[] = {
        {"stored angles",
         [](int set) {
             TSLINKSetRotateAngle((set + 162000) % 1296000, TSLINKGetAngleData(3));
             return TSLINKSttRotateAngle();
         },
         162000},
        {"horizontal reversal", [](int) { return TSLINKReverseHAngle(); }, 648000},
    };
    for (const Case& c : cases) {
        instrument().control("look 10 90");
        ASSERT_TRUE(run_until([] { return TSLINKGetAngleData(3) != -1; }));
        run_for(500);
        const double raw_before = instrument().state().ha;
        const int set = (TSLINKGetAngleData(1) + 324000) % 1296000; // the circle turned by 90°
        ASSERT_EQ(TSLINKInputHAngle(set), 0);
        inside_next_screen([&](HWND wait) { run_until([&] { return !IsWindowVisible(wait); }, 10, 30000); });
        ASSERT_EQ(c.turn(set), 0) << c.name;
        run_for(1000);
        const int want = (set + c.turned) % 1296000;
        const int off = std::abs(TSLINKGetAngleData(1) - want);
        EXPECT_LE(std::min(off, 1296000 - off), 10)
            << c.name << ": " << TSLINKGetAngleData(1) << " for " << want;
        const double moved =
            std::remainder(instrument().state().ha - raw_before, 2 * std::numbers::pi) * 206264.806;
        EXPECT_NEAR(std::abs(moved), std::min(c.turned, 1296000 - c.turned), 10) << c.name;
    }
}

TEST_F(StatusBarEvents, SearchFindsNothingOrIsCancelled) {
    ASSERT_TRUE(ready());
    instrument().control("look 0 10");
    run_for(1500);
    view().clear();
    olza::wave_log_clear();
    std::u16string text;
    int running = 0;
    inside_next_screen([&](HWND wait) {
        text = text_of(find_control(wait, IDC_WAIT_TEXT));
        olza::testkit::save_screenshot("tslinkT_statusbar_search_wait");
        run_for(50);
        running = TSLINKSearch(2);
        run_until([&] { return !IsWindowVisible(wait); }, 10, 30000);
    });
    ASSERT_EQ(TSLINKSearch(0), 0);
    ASSERT_TRUE(run_until([&] { return view().count(90) > 0; }, 10, 30000));
    EXPECT_EQ(text, u"検索中...");
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(tsbar_test::played(893));
    EXPECT_EQ(TSLINKSearch(2), 0);
    EXPECT_EQ(TSLINKSearch(1), -1); // none runs

    // Cancelled by the export, then by the screen's own button: 91, and the instrument stops.
    struct Case {
        const char* how;
        bool button;
    } cases[] = {{"export", false}, {"button", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        view().clear();
        inside_next_screen([&](HWND wait) {
            run_for(50);
            if (c.button) {
                olza::testkit::tap(find_control(wait, IDCANCEL));
                return;
            }
            EXPECT_EQ(TSLINKSearch(1), 0);
            run_until([&] { return !IsWindowVisible(wait); });
        });
        ASSERT_EQ(TSLINKSearch(0), 0);
        ASSERT_TRUE(run_until([&] { return view().count(91) > 0; }));
        EXPECT_EQ(view().count(90), 0u);
        EXPECT_TRUE(run_until([&] { return !instrument().state().moving; }));
        EXPECT_EQ(TSLINKSearch(2), 0);
    }
}

} // namespace
