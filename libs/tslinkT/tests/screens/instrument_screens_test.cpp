// The settings screens of the instrument's functions headless: non-prism, guide light, search
// window and its sighting, radio, instrument settings, aiming and autofocus, with screenshots.

#include "libs/tslinkT/screens/aim_set_dialog.h"
#include "libs/tslinkT/screens/guide_dialog.h"
#include "libs/tslinkT/screens/inst_dialog.h"
#include "libs/tslinkT/screens/non_prism_dialog.h"
#include "libs/tslinkT/screens/radio_set_dialog.h"
#include "libs/tslinkT/screens/robot_mode_dialog.h"
#include "libs/tslinkT/screens/search_set_dialog.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"
#include "libs/tslinkT/screens/soft_reset_dialog.h"
#include "libs/tslinkT/screens/turn_dialog.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/screens/screen_kit.h"

#include "platform/testkit/screen_layout.h"
#include "platform/user/commctrl/trackbar.h"
#include "platform/user/controls/button.h"
#include "platform/user/position.h"

#include <functional>

namespace tscore_test {
namespace {

using namespace screen_kit;
using olza::testkit::on_next_modal;
using olza::testkit::save_screenshot;
using olza::testkit::tap;

// Runs the instrument's settings dialogs modally against the simulated instrument. A test fills a
// screen's record or fields, sets the capabilities where they matter, and hands run() a handler
// that types, taps and reads the controls while the dialog is open; after OK or Cancel it checks
// what the screen kept and which requests reached the status bar. Angles are in seconds of arc,
// 3600 to the degree.
class InstrumentScreens : public OpenLibraryTest {
protected:
    // Client coordinates, so that positions read from two separate openings of a screen can be
    // compared wherever its window stands.
    static int top_of(HWND d, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(d, id), &r);
        POINT p{r.left, r.top};
        ScreenToClient(d, &p);
        return p.y;
    }
};

TEST_F(InstrumentScreens, NonPrismEntriesAndTheWeakSignalBox) {
    // The pairs sit on the edges of the ranges: 500 is still a valid shortest value and 501 not,
    // 9999 a valid longest one and 10000 not. A refused entry shows the value the record held, for
    // example 5 after 0 or 1000.
    const Entry cases[] = {
        {IDC_NP_DEVIATION, u"0", u"5"},     {IDC_NP_DEVIATION, u"1000", u"5"},
        {IDC_NP_DEVIATION, u"3", u"3"},     {IDC_NP_SHORTEST, u"500", u"500"},
        {IDC_NP_SHORTEST, u"501", u"1"},    {IDC_NP_SHORTEST, u"1", u"1"},
        {IDC_NP_LONGEST, u"0", u"500"},     {IDC_NP_LONGEST, u"9999", u"9999"},
        {IDC_NP_LONGEST, u"10000", u"500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.id << ", entry " << (&c - cases));
        NonPrismSetDialog screen;
        screen.record = DefaultCnfRecord();
        // The field shows thousandths of the recorded value: 0.005 appears as 5, and 3 comes back
        // as 0.003 below.
        screen.record.np_deviation_limit = 0.005;
        screen.record.np_shortest = 1;
        screen.record.np_longest = 500;
        run(screen, [&](HWND d) {
            // The entry is finished by moving to another field, so this has to differ from the one
            // typed into.
            const int next = c.id == IDC_NP_LONGEST ? IDC_NP_DEVIATION : IDC_NP_LONGEST;
            enter(d, c.id, c.typed, next);
            EXPECT_EQ(text(d, c.id), c.shown);
            SendMessage(d, WM_COMMAND, IDOK, 0);
        });
        if (c.id == IDC_NP_DEVIATION && c.typed == std::u16string(u"3")) {
            EXPECT_DOUBLE_EQ(screen.record.np_deviation_limit, 0.003);
        }
    }
    // Without the weak-signal capability the box is gone and the rest moved 32 pixels up.
    int with_box = 0;
    // The round with the capability must come first: it notes the position that the second one
    // compares with.
    for (uint16_t caps : {uint16_t{0x40}, uint16_t{0}}) {
        m_core->Measure().capability1 = caps;
        NonPrismSetDialog screen;
        screen.record = DefaultCnfRecord();
        // Set in both rounds: without the capability the box must be unchecked although the record
        // says 1.
        screen.record.np_weak_signals = 1;
        run(screen, [&](HWND d) {
            EXPECT_EQ(IsWindowVisible(GetDlgItem(d, IDC_NP_WEAK)) != FALSE, caps != 0);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_NP_WEAK) == BST_CHECKED, caps != 0);
            if (caps)
                with_box = top_of(d, IDC_NP_DEVIATION);
            else
                EXPECT_EQ(top_of(d, IDC_NP_DEVIATION), with_box - 32);
            save_screenshot(caps ? "tslinkT_non_prism" : "tslinkT_non_prism_no_weak_signal");
            SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        });
    }
}

TEST_F(InstrumentScreens, GuideLightChoiceIsTheScreensRecord) {
    GuideDialog screen;
    screen.record = DefaultCnfRecord();
    // The record holds the index in the list: 1 shows 高速 here, and choosing entry 2 stores 2.
    screen.record.guide_blink = 1;
    run(screen, [&](HWND d) {
        EXPECT_EQ(text(d, IDC_GL_BLINK), u" 高速 ");
        choose(d, IDC_GL_BLINK, 2);
        save_screenshot("tslinkT_guide_light");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.record.guide_blink, 2);
}

TEST(SearchWindow, WidthKeepsTheCentreAndCornersGiveAtMostHalfACircle) {
    int32_t start = 0, end = 108000;
    // The centre is 54000 and half the new width 162000, which gives -108000 and 216000; the start
    // wraps by the full circle of 1296000 to 1188000, or 330 degrees.
    SearchWidthChange(start, end, 324000); // 90 degrees around the centre at 15
    EXPECT_EQ(start, 1188000);
    EXPECT_EQ(end, 216000);
    // The corners are 350 and 10 degrees, in either order. Going up from 36000 to 1260000 would be
    // 340 degrees, so the window is the other way round, the 20 degrees through zero, with start
    // above end.
    for (auto [a, b] : {std::pair{1260000, 36000}, std::pair{36000, 1260000}}) {
        SearchCorners(start, end, a, b);
        EXPECT_EQ(start, 1260000);
        EXPECT_EQ(end, 36000);
    }
}

TEST_F(InstrumentScreens, SearchSettingsWidthsSwitchesAndSighting) {
    SearchSetDialog screen;
    screen.record = DefaultCnfRecord();
    screen.record.search_follow = 1;
    screen.record.search_on_lost = 1;
    screen.record.search_h_start = 0;
    screen.record.search_h_end = 108000;
    screen.record.search_v_start = 300000;
    screen.record.search_v_end = 348000;
    run(screen, [&](HWND d) {
        EXPECT_EQ(olza::testkit::text_of(d), u"サーチ設定");
        EXPECT_EQ(text(d, IDC_SS_H_WIDTH), u" 30-00-00");
        save_screenshot("tslinkT_search_settings");
        enter(d, IDC_SS_H_WIDTH, u"90.0000", IDC_SS_V_WIDTH);
        EXPECT_EQ(text(d, IDC_SS_H_WIDTH), u" 90-00-00");
        // Centring off clears and greys the automatic search.
        tap(GetDlgItem(d, IDC_SS_CENTRING));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_SS_AUTO_SEARCH)));
        EXPECT_NE(IsDlgButtonChecked(d, IDC_SS_AUTO_SEARCH), static_cast<UINT>(BST_CHECKED));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    // The same sum as in the test above: 30 degrees widened to 90 about the centre at 15 runs from
    // 330 to 60.
    EXPECT_EQ(screen.record.search_h_start, 1188000);
    EXPECT_EQ(screen.record.search_h_end, 216000);
    EXPECT_EQ(screen.record.search_follow, 0);
    EXPECT_EQ(screen.record.search_on_lost, 0);

    // Sighting: corner A at 10 degrees, B at 350: the window runs from 350 to 10.
    TsMeasure& m = m_core->Measure();
    run(screen, [&](HWND d) {
        // Registered before the tap on IDC_SS_SIGHT below, which opens the range screen and comes
        // back only when that has closed.
        on_next_modal([&](HWND range) {
            EXPECT_EQ(text(range, IDC_SR_TEXT), u"Ａ点を視準後、\n[設定]ボタンを\n押してください。");
            // The angles stand for where the instrument points and must be in place before the
            // tap, which takes them as the corner.
            m.ha = 36000;
            m.va = 300000;
            tap(GetDlgItem(range, IDC_SR_SET));
            EXPECT_EQ(text(range, IDC_SR_TEXT), u"Ｂ点を視準後、\n[設定]ボタンを\n押してください。");
            save_screenshot("tslinkT_search_range");
            m.ha = 1260000;
            m.va = 340000;
            tap(GetDlgItem(range, IDC_SR_SET));
        });
        tap(GetDlgItem(d, IDC_SS_SIGHT));
        EXPECT_EQ(text(d, IDC_SS_H_WIDTH), u" 20-00-00");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    // Corner B became the start, though it was sighted second: the horizontal pair takes the
    // shorter way round and the vertical pair is in rising order.
    EXPECT_EQ(screen.record.search_h_start, 1260000);
    EXPECT_EQ(screen.record.search_h_end, 36000);
    EXPECT_EQ(screen.record.search_v_start, 300000);
    EXPECT_EQ(screen.record.search_v_end, 340000);
}

// The rows try both sides of the upper limits, 30 for the channel and 255 for the network, and 0
// for the channel. After a refused entry the old 5 or 7 remains and OK still closes the screen.
TEST_F(InstrumentScreens, RadioValuesOutsideTheirRangeAreRefused) {
    const struct {
        int id;
        const char16_t* typed;
        int channel, network;
    } cases[] = {
        {IDC_RS_CHANNEL, u"0", 5, 7},   {IDC_RS_CHANNEL, u"31", 5, 7},    {IDC_RS_CHANNEL, u"30", 30, 7},
        {IDC_RS_NETWORK, u"256", 5, 7}, {IDC_RS_NETWORK, u"255", 5, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << (&c - cases));
        RadioSetDialog screen;
        screen.channel = 5;
        screen.network = 7;
        EXPECT_EQ(run(screen,
                      [&](HWND d) {
                          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, c.id))) << "locked until 解除";
                          tap(GetDlgItem(d, IDC_RS_UNLOCK));
                          enter(d, c.id, c.typed, c.id == IDC_RS_CHANNEL ? IDC_RS_NETWORK : IDC_RS_CHANNEL);
                          if (c.id == IDC_RS_NETWORK && c.network == 255)
                              save_screenshot("tslinkT_radio");
                          SendMessage(d, WM_COMMAND, IDOK, 0);
                      }),
                  IDOK);
        EXPECT_EQ(screen.channel, c.channel);
        EXPECT_EQ(screen.network, c.network);
    }
    // Over a radio link the values can only be viewed.
    connect(3, 2);
    RadioSetDialog screen;
    EXPECT_EQ(run(screen,
                  [&](HWND d) {
                      EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_RS_UNLOCK)));
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_RS_CHANNEL)));
                      save_screenshot("tslinkT_radio_view_only");
                      // OK is ignored over the radio link, so the screen is still there and Cancel
                      // has to close it.
                      SendMessage(d, WM_COMMAND, IDOK, 0);
                      EXPECT_TRUE(IsWindowVisible(d));
                      SendMessage(d, WM_COMMAND, IDCANCEL, 0);
                  }),
              IDCANCEL);
}

TEST_F(InstrumentScreens, InstrumentSettingsSendEachChangeAndNoneForTheSameSpot) {
    TestStatusBar& b = bar();
    for (uint16_t caps : {uint16_t{0x2002}, uint16_t{0}}) {
        SCOPED_TRACE(caps);
        m_core->Measure().capability1 = caps;
        // The bar outlives the round, so the messages of the one before must not be counted.
        b.messages.clear();
        InstDialog screen;
        screen.record = DefaultCnfRecord();
        // Level 0 is the lower end: the text is 0% and the left button disabled. One step is 10%,
        // so ten taps reach 100% and disable the right one.
        screen.record.reticle_level = 0;
        screen.record.long_range = 1;
        screen.model = u"MODEL-9";
        screen.firmware = u"1.23";
        run(screen, [&](HWND d) {
            EXPECT_EQ(text(d, IDC_IS_MODEL), u"MODEL-9");
            EXPECT_EQ(text(d, IDC_IS_LEVEL_TEXT), u"0%");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_IS_LEFT)));
            EXPECT_EQ(IsWindowVisible(GetDlgItem(d, IDC_IS_LONG_RANGE)) != FALSE, caps != 0);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_IS_LONG_RANGE) == BST_CHECKED, caps != 0);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_IS_LONG_RANGE)) != FALSE, caps != 0);
            // The return leaves only the handler; the round ends below with the check that nothing
            // was sent.
            if (!caps) {
                SendMessage(d, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            for (int i = 0; i < 10; ++i)
                tap(GetDlgItem(d, IDC_IS_RIGHT));
            EXPECT_EQ(text(d, IDC_IS_LEVEL_TEXT), u"100%");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_IS_RIGHT)));
            const HWND slider = GetDlgItem(d, IDC_IS_SLIDER);
            // The slider to where it is sends nothing; to 4 sends one change.
            SendMessage(d, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 10), reinterpret_cast<LPARAM>(slider));
            // TBM_SETPOS moves the slider without telling its parent, so the WM_HSCROLL that a
            // real drag would send follows by hand.
            SendMessage(slider, TBM_SETPOS, TRUE, 4);
            SendMessage(d, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 4), reinterpret_cast<LPARAM>(slider));
            EXPECT_EQ(text(d, IDC_IS_LEVEL_TEXT), u"40%");
            tap(GetDlgItem(d, IDC_IS_FACE2_LIGHT));
            tap(GetDlgItem(d, IDC_IS_LONG_RANGE));
            save_screenshot("tslinkT_instrument_settings");
            SendMessage(d, WM_COMMAND, IDOK, 0);
        });
        if (!caps) {
            EXPECT_TRUE(b.messages.empty());
            continue;
        }
        // Keeps just the setting changes, whose wparam tells which one: 0 the reticle level, 1 the
        // face 2 light, 2 the long range.
        std::vector<WPARAM> sent;
        for (const BarMessage& m : b.messages)
            if (m.message == WM_USER + 114)
                sent.push_back(m.wparam);
        // In parentheses this is ten zeros, one for each tap to the right; braces would make the
        // two elements 10 and 0.
        std::vector<WPARAM> expected(10, 0);
        // The eleventh 0 is the slider's move to 4. A message for the scroll to 10, where it
        // already stood, would be a twelfth and fail the comparison.
        expected.insert(expected.end(), {0, 1, 2});
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(screen.record.reticle_level, 4);
        EXPECT_EQ(screen.record.face2_light, 1);
        EXPECT_EQ(screen.record.long_range, 0);
    }
}

// Each aiming method's description shows every line whole inside its frame, none broken before
// its end or below the frame's foot.
TEST_F(InstrumentScreens, EachAimingDescriptionReadsWhole) {
    m_core->Measure().capability2 = 0x03;
    AimSetDialog screen;
    screen.record = DefaultCnfRecord();
    run(screen, [&](HWND d) {
        ASSERT_EQ(items(d, IDC_AM_METHOD), 3);
        for (int method = 0; method < 3; ++method) {
            SCOPED_TRACE(method);
            choose(d, IDC_AM_METHOD, method);
            const std::u16string description = text(d, IDC_AM_DESCRIPTION);
            // A text with n newlines should be drawn in n + 1 lines, 2 giving 3; a larger count
            // means a line was wrapped.
            EXPECT_EQ(olza::formkit::screen_test::drawn_lines(GetDlgItem(d, IDC_AM_DESCRIPTION)),
                      std::count(description.begin(), description.end(), u'\n') + 1)
                << "a line broken before its end";
            olza::testkit::expect_reads_whole(d);
            save_screenshot("tslinkT_aiming_" + std::to_string(method));
        }
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(InstrumentScreens, AimingMethodsByCapabilityAndWhatOkKeeps) {
    // Without the narrow-grip capabilities only the prism hold is offered.
    AimSetDialog plain;
    plain.record = DefaultCnfRecord();
    run(plain, [&](HWND d) {
        EXPECT_EQ(items(d, IDC_AM_METHOD), 1);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_AM_TIME)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_AM_OUTSIDE)));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    m_core->Measure().capability2 = 0x03;
    AimSetDialog screen;
    screen.record = DefaultCnfRecord();
    screen.record.aim_method = 0;
    screen.record.adopt_outside_grip = 1;
    // The record counts from 1 and the list from 0: 3 is the third entry, shown as 2秒, and
    // choosing entry 0 below stores 1.
    screen.record.tracking_time = 3;
    run(screen, [&](HWND d) {
        ASSERT_EQ(items(d, IDC_AM_METHOD), 3);
        EXPECT_EQ(text(d, IDC_AM_TIME), u" 2秒");
        choose(d, IDC_AM_METHOD, 1);
        // The two controls replace each other: the outside-grip switch belongs to method 1 and the
        // time to method 0.
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_AM_OUTSIDE)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_AM_TIME)));
        EXPECT_EQ(text(d, IDC_AM_DESCRIPTION).rfind(u"　　静止したプリズム(20m", 0), 0u);
        save_screenshot("tslinkT_aiming_narrow_grip");
        // Switched under method 1 and then hidden by going back to method 0; OK stores the change
        // all the same.
        tap(GetDlgItem(d, IDC_AM_OUTSIDE));
        choose(d, IDC_AM_METHOD, 0); // and back before OK
        choose(d, IDC_AM_TIME, 0);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.record.aim_method, 0);
    EXPECT_EQ(screen.record.adopt_outside_grip, 0);
    EXPECT_EQ(screen.record.tracking_time, 1);
    // Connected without the continuation-time capability: named, and stored all the same.
    connect(3);
    std::u16string seen;
    run(screen, [&](HWND d) {
        choose(d, IDC_AM_TIME, 3);
        answer_box(IDC_TMB_OK, &seen);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(seen, u"接続している機器は追尾継続時間の設定が行えません。（ファームアップが必要です）");
    EXPECT_EQ(screen.record.tracking_time, 4);
}

// Two of the settings are switched and focus_on_lock is left alone, so a switch that pulled
// another along would show in the record.
TEST_F(InstrumentScreens, AutofocusSwitchesAreIndependent) {
    FocusSetDialog screen;
    screen.record = DefaultCnfRecord();
    screen.record.focus_linked = 1;
    run(screen, [&](HWND d) {
        tap(GetDlgItem(d, IDC_FS_LINKED));
        tap(GetDlgItem(d, IDC_FS_TRIGGER));
        save_screenshot("tslinkT_autofocus");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(screen.record.focus_linked, 0);
    EXPECT_EQ(screen.record.focus_on_lock, 0);
    EXPECT_EQ(screen.record.trigger_focus, 1);
}

TEST_F(InstrumentScreens, TurningScreenShowsTheVerticalInItsConventionAndAsksForTurns) {
    // Has to be set before the screen opens; with it the vertical is shown from the horizon, while
    // va stays counted from the zenith.
    CnfUpdate([](TsCnfRecord& r) { r.horizon_zero = 1; });
    TestStatusBar& b = bar();
    TurnDialog screen;
    screen.speed = 2;
    screen.ha = 3600;
    screen.va = 288000; // 80 degrees from the zenith: 10 above the horizon
    EXPECT_EQ(
        run(screen,
            [&](HWND d) {
                EXPECT_EQ(text(d, IDC_TN_HA), u"1.0000") << "the focused field shows ddd.mmss";
                EXPECT_EQ(text(d, IDC_TN_VA), u" 10-00-00");
                // Shown from the horizon and stored from the zenith: 90 - 20 = 70 degrees, 70 *
                // 3600 = 252000.
                enter(d, IDC_TN_VA, u"20.0000", IDC_TN_HA);
                EXPECT_EQ(text(d, IDC_TN_VA), u" 20-00-00");
                // An emptied field is a valid entry and comes back as -1 in ha.
                enter(d, IDC_TN_HA, u"", IDC_TN_VA);
                EXPECT_EQ(text(d, IDC_TN_HA), u"");
                save_screenshot("tslinkT_turning");
                // The buttons are tapped in the order of their request numbers, 0 to 4, which the
                // list at the end relies on.
                for (int id : {IDC_TN_START, IDC_TN_H_ZERO, IDC_TN_LEVEL, IDC_TN_REVERSE_H, IDC_TN_REVERSE_V})
                    tap(GetDlgItem(d, id));
                EXPECT_TRUE(IsWindowVisible(d)) << "the turns leave the screen open";
                SendMessage(d, WM_COMMAND, IDOK, 0);
            }),
        IDOK);
    EXPECT_EQ(screen.ha, -1);
    EXPECT_EQ(screen.va, 252000); // 70 degrees from the zenith
    EXPECT_EQ(screen.speed, 2);
    std::vector<WPARAM> requests;
    for (const BarMessage& m : b.messages)
        if (m.message == WM_USER + 115)
            requests.push_back(m.wparam);
    EXPECT_EQ(requests, (std::vector<WPARAM>{0, 1, 2, 3, 4}));
}

TEST_F(InstrumentScreens, RobotModeAsksForTheSearchSettingsAndConfirmsThePowerOff) {
    TestStatusBar& b = bar();
    RobotModeDialog screen;
    bool greyed = false;
    EXPECT_EQ(run(screen,
                  [&](HWND d) {
                      EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDOK)));
                      save_screenshot("tslinkT_robot_mode");
                      tap(GetDlgItem(d, IDC_RM_AIM_SEARCH));
                      // Cancelled, the notice changes nothing; confirmed, the screen greys.
                      on_next_modal([](HWND notice) { SendMessage(notice, WM_COMMAND, IDCANCEL, 0); });
                      tap(GetDlgItem(d, IDC_RM_START));
                      EXPECT_TRUE(IsWindowEnabled(d));
                      on_next_modal([](HWND notice) {
                          EXPECT_EQ(olza::testkit::text_of(notice), u"電源OFF");
                          save_screenshot("tslinkT_power_off");
                          tap(GetDlgItem(notice, IDOK));
                      });
                      tap(GetDlgItem(d, IDC_RM_START));
                      // Read here, between the confirmation and the close, and kept for the check
                      // made after the dialog has gone.
                      greyed = !IsWindowEnabled(d);
                      olza::testkit::pump();
                      // Confirming the notice does not end the screen; this call does, and makes
                      // the run give IDOK although the OK button is hidden.
                      screen.CloseConfirmed(); // what the status bar does for WM_INSTPOWERDLG
                  }),
              IDOK);
    EXPECT_TRUE(greyed);
    // The whole list is compared, so the cancelled notice must have sent nothing: 105 comes from
    // the search settings button and the single WM_USER + 116 from the confirmed start.
    EXPECT_EQ(b.messages, (std::vector<BarMessage>{{WM_INSTSCREEN, 105, 0}, {WM_USER + 116, 0, 0}}));
}

TEST_F(InstrumentScreens, SoftResetNotice) {
    SoftResetDialog screen;
    EXPECT_EQ(run(screen,
                  [&](HWND d) {
                      EXPECT_EQ(olza::testkit::text_of(d), u"Soft Reset");
                      save_screenshot("tslinkT_soft_reset");
                      tap(GetDlgItem(d, IDOK));
                  }),
              IDOK);
}

} // namespace
} // namespace tscore_test
