// The tab's dialogs: the TS-mode settings with their protocol rules and the save, the speed and
// averaging dialogs, the registered point and target height dialog in its three uses, and the
// instrument-function page of the functions menu.

#include "shell/tstab/tests/tstab_fixture.h"

#include "shell/tstab/inst_fnc_dialog.h"
#include "shell/tstab/tgt_height_dialog.h"
#include "shell/tstab/ts_mode_dialog.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/tstab_resource.h"

#include "libs/formkit/formkit_resource.h"

#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"

#include <gtest/gtest.h>

namespace olza::tstab::test {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using formkit::screen_test::button_look;

// Drives the dialogs as a user would, by tapping buttons and filling in fields, then checks the
// controls, the stored settings and what the tab took over. A modal box blocks the tap that opens
// it, so its answer or callback is registered before that tap. The fake instrument behind m_ts
// records port writes, measurement starts and keyboard holds, and the tests feed it angles,
// distances and events. Tests that loop over cases set the shared settings they depend on, since a
// setting saved in one round would otherwise carry into the next.
bool dword_stored(const char16_t* name) {
    // 12345 is the default returned for a missing value, so getting it back means nothing was
    // stored. A value that really is 12345 would also count as missing.
    return ReadTsDword(kTsKey, name, 12345) != 12345;
}

std::u16string shared_text(const char16_t* name) {
    WCHAR text[MAX_PATH] = {};
    // The marker text keeps a missing entry apart from one stored as an empty string.
    return GetAppJkn(99999, name, text) == 0 ? std::u16string(text) : u"<none>";
}

// Puts the text into the field as typed, leaving the focus there.
void type_into(HWND field, std::u16string_view text) {
    testkit::tap(field);
    // Selecting the whole text makes the typing replace it. With an empty string nothing is typed,
    // so the old text would stay.
    SendMessage(field, EM_SETSEL, 0, -1);
    testkit::type(text);
}

class TsDialogsTest : public TsTabTest {
protected:
    // The settings page opened from its P1/3 button.
    TsModeDialog* open_ts_mode() {
        tap_item(kFunctionButton1 + 2);
        // The cast gives null when another page or none is open, which is why callers assert the
        // result before using it.
        return dynamic_cast<TsModeDialog*>(svy()->current_sub_page());
    }
    HWND control(CWnd* dialog, int id) const { return ::GetDlgItem(dialog->m_hWnd, id); }
};

TEST_F(TsDialogsTest, ProtocolWithHorizontalDistanceSwitchesToSlope) {
    // Horizontal distance is the one setting this protocol does not allow, so starting from it
    // forces the box and the switch to slope.
    SetDistKind(1);
    ASSERT_TRUE(start_on_tab());
    TsModeDialog* mode = open_ts_mode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(m_ts->keybd_holds, 1) << "the page holds the keyboard while open";
    testkit::save_screenshot("tstab_mode_dialog_average");
    testkit::tap(control(mode, IDC_TS_MODE2));
    EXPECT_EQ(mode->current_tab(), IDC_TS_MODE2);
    EXPECT_TRUE(IsWindowEnabled(control(mode, IDC_TS_HORIZONTAL)));
    Box seen;
    // The answer has to be waiting before the tap, because the tap does not return until the box
    // is closed.
    answer_box(IDC_TMB_OK, &seen);
    testkit::tap(control(mode, IDC_TS_PROTOCOL1));
    EXPECT_EQ(seen.caption, u"ハルボプロトコル");
    EXPECT_EQ(seen.text.substr(0, 10), u"ハルボプロトコルでは");
    EXPECT_EQ(mode->protocol(), 1);
    EXPECT_EQ(mode->dist_kind(), 0);
    EXPECT_EQ(SendMessage(control(mode, IDC_TS_SLOPE), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(control(mode, IDC_TS_HORIZONTAL)));
    // The speed button gets its label under protocol 1 alone; below, choosing the other protocol
    // empties it again.
    EXPECT_EQ(testkit::text_of(control(mode, IDC_TS_FUNC3)), u"速度");
    testkit::save_screenshot("tstab_mode_dialog_link");

    // The other box clears the first; clearing it leaves no protocol.
    testkit::tap(control(mode, IDC_TS_PROTOCOL2));
    EXPECT_EQ(mode->protocol(), 2);
    EXPECT_EQ(SendMessage(control(mode, IDC_TS_PROTOCOL1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(testkit::text_of(control(mode, IDC_TS_FUNC3)), u"");
    // A second tap on a checked box clears it, which gives protocol 0 and makes the horizontal
    // choice available again.
    testkit::tap(control(mode, IDC_TS_PROTOCOL2));
    EXPECT_EQ(mode->protocol(), 0);
    EXPECT_TRUE(IsWindowEnabled(control(mode, IDC_TS_HORIZONTAL)));

    testkit::tap(control(mode, IDC_TS_FUNC1));
    EXPECT_EQ(mode->m_hWnd, nullptr);
    EXPECT_FALSE(dword_stored(u"Protcal")) << "終了 writes nothing";
    // The page had already switched its own copy to slope (0). The stored kind is still 1, so the
    // page's changes stay local until they are saved.
    EXPECT_EQ(GetDistKind(), 1);
    EXPECT_EQ(m_ts->keybd_holds, 0);
}

TEST_F(TsDialogsTest, SaveWritesEverythingAndTheTabReloads) {
    // The second case picks 4800 and still expects 9600: the speed is chosen under protocol 1,
    // then protocol 2 is selected and saved with 9600.
    const struct {
        int protocol_box; // 0 none
        bool choose_slow;
        DWORD bps;
    } cases[] = {{IDC_TS_PROTOCOL1, true, 4800}, {IDC_TS_PROTOCOL2, true, 9600}, {0, false, 9600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol_box);
        SetComSpeed(9600);
        // The previous round saved its protocol. Left in place, its box would start checked and
        // the tap below would clear it instead of setting it.
        SetProtocol(0);
        ASSERT_TRUE(start_on_tab());
        TsModeDialog* mode = open_ts_mode();
        ASSERT_NE(mode, nullptr);
        SetWindowText(control(mode, IDC_TS_COUNT), u"3");
        testkit::tap(control(mode, IDC_TS_MODE2));
        // Both protocol cases go through protocol 1 first, because the speed button needed below
        // works from there.
        if (c.protocol_box == IDC_TS_PROTOCOL2 || c.protocol_box == IDC_TS_PROTOCOL1)
            testkit::tap(control(mode, IDC_TS_PROTOCOL1));
        if (c.choose_slow) {
            testkit::on_next_modal([](HWND speed) {
                EXPECT_EQ(testkit::text_of(speed), u"通信速度設定");
                HWND combo = GetDlgItem(speed, IDC_TS_SPEED);
                // Entry 1 is the current 9600 and entry 0 is 4800, so selecting 0 makes a real
                // change.
                EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
                SendMessage(combo, CB_SETCURSEL, 0, 0);
                testkit::save_screenshot("tstab_speed_dialog");
                testkit::tap(GetDlgItem(speed, IDOK));
            });
            testkit::tap(control(mode, IDC_TS_FUNC3));
            EXPECT_EQ(mode->speed(), 4800);
        }
        // Switching after the speed was chosen shows that the saved speed follows the final
        // protocol and not the last choice in the speed dialog.
        if (c.protocol_box == IDC_TS_PROTOCOL2)
            testkit::tap(control(mode, IDC_TS_PROTOCOL2));
        testkit::tap(control(mode, IDC_TS_FUNC4));
        EXPECT_EQ(mode->m_hWnd, nullptr);
        // The count was typed on the averaging tab before the switch to the link tab, so this also
        // proves that the hidden tab's field is saved.
        EXPECT_EQ(GetAveCount(), 3);
        EXPECT_EQ(ReadTsDword(kTsKey, u"Bps", 0), c.bps);
        EXPECT_EQ(svy()->ave_count(), 3) << "the tab reloaded";
        EXPECT_EQ(svy()->protocol(), GetProtocol());
        stop();
    }
}

// The robotic protocol greets the external device with a NAK at the tab's first paint once the
// port is open. Chosen on the settings page, the greeting goes out as soon as the page is gone,
// when the tab is used at once.
TEST_F(TsDialogsTest, RoboticProtocolChosenOnTheSettingsPageGreetsOnceThePageCloses) {
    SetProtocol(0);
    // The port is open from the start, so the greeting waits for nothing but the protocol and a
    // paint.
    m_ts->port_open = 1;
    ASSERT_TRUE(start_on_tab());
    TsModeDialog* mode = open_ts_mode();
    ASSERT_NE(mode, nullptr);
    testkit::tap(control(mode, IDC_TS_MODE2));
    testkit::tap(control(mode, IDC_TS_PROTOCOL2));
    ASSERT_EQ(mode->protocol(), 2);
    testkit::tap(control(mode, IDC_TS_FUNC4)); // "登録"
    ASSERT_EQ(mode->m_hWnd, nullptr);
    EXPECT_EQ(svy()->protocol(), 2);

    // Turning to the second button page is the ordinary use of the tab that must bring the
    // greeting out.
    tap_item(kFunctionButton4);
    EXPECT_EQ(text(kFunctionButton4), u"P2/3");
    testkit::save_screenshot("tstab_robotic_chosen");
    EXPECT_TRUE(svy()->nak_sent());
    // The length is asserted first so that the comparison below does not read bytes that were not
    // sent. The 0x15 in the middle is the NAK itself, and the rest is the frame around it.
    ASSERT_GE(m_ts->sent_length, 8);
    EXPECT_EQ(std::string(m_ts->sent, 8), std::string("\x01\x54\x43\x15\x4C\x04\x0D\x0A", 8));
}

// Saving the settings reopens the port, and the library makes the change later: the port open
// until then is about to close, and a greeting written to it, or the device's answer, goes with
// it. The greeting goes once, on the reopened port, at the first paint after it is open: whether
// the protocol was chosen on the page, or was already the robotic one in the XYZ mode (the tab
// repaints at once on the save there) with the port opened while the page was up.
TEST_F(TsDialogsTest, SavedSettingsGreetOnceOnTheReopenedPort) {
    const struct {
        const char* name;
        int protocol;
        DWORD def;
        bool port_opens_under_page;
    } cases[] = {{"robotic protocol chosen on the page", 0, 0, false},
                 {"robotic protocol kept, XYZ mode", 2, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetProtocol(c.protocol);
        // With Def at 3 the tab starts in the XYZ mode, where the save repaints at once. That is
        // the paint that could greet too early.
        WriteTsDword(kTsKey, u"Def", c.def);
        m_ts->link_kind = 1;
        m_ts->port_open = 0;
        // Port changes now wait until make_port_change runs, which lets the test look at the time
        // between the request and the reopening.
        m_ts->queue_port_changes = 1;
        m_ts->port_steps_length = 0;
        m_ts->sent_length = 0;
        ASSERT_TRUE(start_on_tab());
        if (!c.port_opens_under_page)
            make_port_change();
        TsModeDialog* mode = open_ts_mode();
        ASSERT_NE(mode, nullptr);
        if (c.port_opens_under_page)
            make_port_change();
        testkit::tap(control(mode, IDC_TS_MODE2));
        // With protocol 2 already set its box is checked, and a tap would turn the protocol off.
        if (c.protocol != 2)
            testkit::tap(control(mode, IDC_TS_PROTOCOL2));
        ASSERT_EQ(mode->protocol(), 2);
        testkit::tap(control(mode, IDC_TS_FUNC4)); // "登録"
        ASSERT_EQ(mode->m_hWnd, nullptr);
        // A forced paint and an event are the two chances to greet on the old port. Neither may
        // use it while the reopening is pending.
        svy()->Invalidate();
        svy()->UpdateWindow();
        event(10);
        // Read against the steps above, R is the request at the start and again on saving, and O
        // is the change carried out between them. An N here would be a greeting on the old port.
        EXPECT_EQ(port_steps(), "ROR") << "nothing written to the port about to close";
        EXPECT_FALSE(svy()->nak_sent());

        make_port_change();
        // The first event lets the tab greet on the new port. The second would add another N if
        // the greeting were repeated.
        event(10);
        event(10);
        EXPECT_EQ(port_steps(), "RORON") << "greeted once, on the reopened port";
        EXPECT_EQ(m_ts->com_init_last, 1);
        EXPECT_TRUE(svy()->nak_sent());
        stop();
    }
}

TEST_F(TsDialogsTest, ConfirmBoxShowsTheLinkSettings) {
    SetProtocol(2);
    ASSERT_TRUE(start_on_tab());
    TsModeDialog* mode = open_ts_mode();
    ASSERT_NE(mode, nullptr);
    // The same button is blank on the averaging tab and opens the confirm box on the link tab, so
    // the tab must be switched before it is tapped.
    EXPECT_EQ(testkit::text_of(control(mode, IDC_TS_FUNC2)), u"") << "no confirm in the averaging tab";
    testkit::tap(control(mode, IDC_TS_MODE2));
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    testkit::tap(control(mode, IDC_TS_FUNC2));
    EXPECT_EQ(seen.caption, u"通信設定確認");
    EXPECT_EQ(seen.text.substr(0, 12), u"通信速度：9600bps");
    EXPECT_NE(seen.text.find(u"※本設定の変更は行えません。"), std::u16string::npos);
    answer_box(IDC_TMB_OK, &seen);
    testkit::tap(control(mode, IDC_TS_HELP2));
    EXPECT_EQ(seen.caption, u"HMRoboプロトコル");
}

TEST_F(TsDialogsTest, TargetHeightDialogSetsTheRegisteredPointAndHistory) {
    // Three history entries are seeded, which is the count the list must show. The middle one
    // matches the height entered below.
    SetAppJkn(99999, u"Fs0", u"1.500");
    SetAppJkn(99999, u"Fs1", u"1.600");
    SetAppJkn(99999, u"Fs2", u"0.000");
    ASSERT_TRUE(start_on_tab());
    tap_item(kModeXyz);
    int shown_entries = -1;
    std::u16string caption;
    // The callback runs inside the tap on the point label, so the captured values are ready once
    // that tap returns.
    testkit::on_next_modal([&](HWND dialog) {
        caption = testkit::text_of(dialog);
        shown_entries =
            static_cast<int>(SendMessage(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST), CB_GETCOUNT, 0, 0));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_TS_HEIGHT_PLAIN)));
        testkit::save_screenshot("tstab_target_height_dialog");
        type_into(GetDlgItem(dialog, IDC_TS_POINT_NO), u"25");
        type_into(GetDlgItem(dialog, IDC_TS_POINT_NAME), u"A-1");
        // Entered as 1.6 and expected back as 1.600, so the dialog formats the height to three
        // decimals before storing it.
        SetWindowText(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST), u"1.6");
        testkit::tap(GetDlgItem(dialog, IDOK));
    });
    tap_item(kPointLabel);
    EXPECT_EQ(caption, u"設定");
    EXPECT_EQ(shown_entries, 3);
    EXPECT_EQ(shared_text(u"NextNo"), u"25");
    EXPECT_EQ(shared_text(u"NextNm"), u"A-1");
    EXPECT_EQ(shared_text(u"Fs"), u"1.600");
    EXPECT_EQ(shared_text(u"Fs2"), u"0.000");
    EXPECT_EQ(shared_text(u"Fs3"), u"<none>") << "only the three entries are written back";
    EXPECT_DOUBLE_EQ(svy()->target_height(), 1.6) << "the tab heard of the new height";
    // The number is padded to five places, so 25 gets three leading spaces. The label shows that
    // the tab took over number, name and height together.
    EXPECT_EQ(text(kPointLabel), u"(   25:A-1             )\n目標高: 1.600");
    EXPECT_EQ(m_ts->keybd_holds, 0);
}

TEST_F(TsDialogsTest, TargetHeightDialogAsksForEmptyFields) {
    ASSERT_TRUE(start_on_tab());
    Box point, height;
    testkit::on_next_modal([&](HWND dialog) {
        type_into(GetDlgItem(dialog, IDC_TS_POINT_NO), u"");
        // Typing an empty text leaves the field as it was, so it is cleared directly here.
        SetWindowText(GetDlgItem(dialog, IDC_TS_POINT_NO), u"");
        answer_box(IDC_TMB_OK, &point);
        testkit::tap(GetDlgItem(dialog, IDOK));
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
        // A valid number gets past the first check, so the second OK reaches the check of the
        // height.
        type_into(GetDlgItem(dialog, IDC_TS_POINT_NO), u"3");
        SetWindowText(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST), u"");
        answer_box(IDC_TMB_OK, &height);
        testkit::tap(GetDlgItem(dialog, IDOK));
        // Both OKs were refused, so the dialog is still up. It has to be closed here or the tap
        // that opened it would not return.
        formkit::screen_test::end_if_open(dialog);
    });
    // The point label is tapped in the XYZ mode. Switching the mode opens no modal, so the
    // callback registered above is still waiting for the dialog.
    tap_item(kModeXyz);
    tap_item(kPointLabel);
    EXPECT_EQ(point.text, u"登録点を入力してください。");
    EXPECT_EQ(point.caption, u"入力エラー");
    EXPECT_EQ(height.text, u"目標高を入力してください。");
}

TEST_F(TsDialogsTest, TargetHeightDialogWithoutThePointAndInPlainMode) {
    ASSERT_TRUE(start_on_tab());
    SetTargetHeight(1.25);
    SetMenuTgtHeight(2.5);
    const struct {
        int show_point;
        int plain;
        const char16_t* caption;
    } cases[] = {{1, 0, u"設定"}, {0, 0, u"目標高設定"}, {0, 1, u"目標高設定"}};
    // Filled by the first case and compared in the later ones, so the case with the point row must
    // stay first.
    int full_height = 0;
    for (const auto& c : cases) {
        // Gives each case its own number in the trace: 10, 0 and 1.
        SCOPED_TRACE(c.show_point * 10 + c.plain);
        TgtHeightDialog dialog;
        dialog.SetModes(c.show_point, c.plain);
        testkit::on_next_modal([&](HWND window) {
            EXPECT_EQ(testkit::text_of(window), c.caption);
            RECT r{};
            GetWindowRect(window, &r);
            if (c.show_point != 0)
                full_height = r.bottom - r.top;
            else
                EXPECT_LT(r.bottom - r.top, full_height) << "shorter by the point row";
            EXPECT_EQ(IsWindowVisible(GetDlgItem(window, IDC_TS_POINT_NO)) != FALSE, c.show_point != 0);
            EXPECT_EQ(IsWindowVisible(GetDlgItem(window, IDC_TS_HEIGHT_PLAIN)) != FALSE, c.plain != 0);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, IDOK)));
            if (c.plain != 0) {
                EXPECT_EQ(testkit::text_of(GetDlgItem(window, IDC_TS_HEIGHT_PLAIN)), u"2.500");
                type_into(GetDlgItem(window, IDC_TS_HEIGHT_PLAIN), u"0.8");
            }
            testkit::save_screenshot(std::string("tstab_target_height_") + (c.plain ? "plain" : "list") +
                                     std::to_string(c.show_point));
            // The case with the point row is cancelled, so it stores neither point nor height. The
            // other two confirm, which lets the checks after the loop see what plain mode wrote.
            testkit::tap(GetDlgItem(window, c.show_point != 0 ? IDCANCEL : IDOK));
            formkit::screen_test::end_if_open(window);
        });
        dialog.DoModal();
    }
    // Plain mode was given 0.8, and that must reach the menu's height alone. The shared height
    // keeps the 1.25 set at the start.
    EXPECT_EQ(shared_text(u"Fs"), u"1.250") << "plain mode leaves Fs alone";
    EXPECT_DOUBLE_EQ(GetMenuTgtHeight(), 0.8);
}

TEST_F(TsDialogsTest, InstrumentFunctionPageFollowsTheSharedMode) {
    const struct {
        int shared;
        int mode;
    } cases[] = {{1116, IDC_TS_INST_LE}, {1000, IDC_TS_INST_AVD}, {1114, IDC_TS_INST_AEH}};
    SetFncAveCount(2);
    ASSERT_TRUE(start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shared);
        // The page picks its mode when it opens, so the shared value has to be set before the
        // message is sent.
        SetTsDispMode(c.shared);
        view()->SendMessage(WM_INSTFUNC, 71, 0);
        mfc_pump_until_idle();
        auto* page = dynamic_cast<InstFncDialog*>(view()->sub_page());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->mode(), c.mode);
        // Opening the page also writes its own button id to the shared mode, so the two agree
        // afterwards.
        EXPECT_EQ(GetTsDispMode(), c.mode);
        testkit::tap(::GetDlgItem(page->m_hWnd, IDC_TS_FUNC1));
        // Closing finishes through queued messages, so the queue is emptied before the page is
        // checked and before the next round opens another.
        mfc_pump_until_idle();
        EXPECT_EQ(view()->sub_page(), nullptr) << "終了 closes the page";
    }
}

TEST_F(TsDialogsTest, InstrumentFunctionPageMeasuresAndStoresNothing) {
    SetFncAveCount(2);
    ASSERT_TRUE(start());
    view()->SendMessage(WM_INSTFUNC, 71, 0);
    mfc_pump_until_idle();
    auto* page = dynamic_cast<InstFncDialog*>(view()->sub_page());
    ASSERT_NE(page, nullptr);
    event(41);
    ASSERT_EQ(m_ts->start_ave_count, 1);
    // The measurement starts with the function's own averaging count, the 2 set at the top.
    EXPECT_EQ(m_ts->start_ave[0], 2);
    EXPECT_EQ(JZaGetCnt(), 0);
    // The distance is taken at direction 0. Turning to 3601 then exceeds the 3600 second limit by
    // one, the smallest whole step that counts as stale.
    m_ts->ha = 0;
    measured(1, 10, 10, 0, 10, 0, 0);
    event(20);
    m_ts->ha = 3601;
    event(10);
    EXPECT_TRUE(page->IsDistanceStale());
    testkit::save_screenshot("tstab_instrument_function_page");

    // Its averaging button: a new count is read back after the dialog saved it.
    testkit::on_next_modal([](HWND dialog) {
        testkit::save_screenshot("tstab_average_dialog");
        SetWindowText(GetDlgItem(dialog, IDC_TS_COUNT), u"5");
        testkit::tap(GetDlgItem(dialog, IDC_TS_FUNC1));
    });
    // On the page this button opens the averaging dialog. Inside that dialog FUNC1 leaves without
    // saving and FUNC4 saves, so the two rounds differ in that one tap.
    testkit::tap(::GetDlgItem(page->m_hWnd, IDC_TS_FUNC4));
    EXPECT_EQ(GetFncAveCount(), 2) << "終了 writes nothing";
    testkit::on_next_modal([](HWND dialog) {
        SetWindowText(GetDlgItem(dialog, IDC_TS_COUNT), u"5");
        testkit::tap(GetDlgItem(dialog, IDC_TS_FUNC4));
    });
    testkit::tap(::GetDlgItem(page->m_hWnd, IDC_TS_FUNC4));
    EXPECT_EQ(GetFncAveCount(), 5);
    // The stored count and the page's copy are checked separately, because the page must reload
    // its own after the dialog closes.
    EXPECT_EQ(page->ave_count(), 5);
    EXPECT_EQ(m_ts->keybd_holds, 0);
}

// The screens colour their own buttons through the dialog base: the current tab or mode on
// navy with its label blue, the others black on sky blue, function buttons black on amber.
void expect_mode_buttons(CWnd* dialog, int first, int last, int current) {
    // Walks the ids from first to last, so the buttons must have consecutive ids. Checking the
    // unselected ones too catches a button left highlighted after a change.
    for (int id = first; id <= last; ++id) {
        SCOPED_TRACE(id);
        const bool selected = id == current;
        const auto look =
            button_look(::GetDlgItem(dialog->m_hWnd, id), selected ? RGB(0, 0, 255) : RGB(0, 0, 0));
        EXPECT_EQ(look.face, selected ? RGB(0, 0, 128) : RGB(0, 204, 255));
        // A button without a label has no text pixels to find, so its text colour is not checked.
        if (::GetWindowTextLength(::GetDlgItem(dialog->m_hWnd, id)) > 0) {
            EXPECT_TRUE(look.has_text_colour);
        }
    }
}

void expect_function_buttons(CWnd* dialog) {
    for (int id = IDC_TS_FUNC1; id <= IDC_TS_FUNC4; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(button_look(::GetDlgItem(dialog->m_hWnd, id), RGB(0, 0, 0)).face, RGB(255, 204, 0));
    }
}

TEST_F(TsDialogsTest, ModeDialogTabsShowWhichIsCurrent) {
    ASSERT_TRUE(start_on_tab());
    TsModeDialog* mode = open_ts_mode();
    ASSERT_NE(mode, nullptr);
    // The page opens on its averaging tab, so the first button must be highlighted before any tap.
    expect_mode_buttons(mode, IDC_TS_MODE1, IDC_TS_MODE2, IDC_TS_MODE1);
    testkit::tap(control(mode, IDC_TS_MODE2));
    expect_mode_buttons(mode, IDC_TS_MODE1, IDC_TS_MODE2, IDC_TS_MODE2);
    testkit::save_screenshot("tstab_mode_dialog_tabs");
}

TEST_F(TsDialogsTest, InstrumentFunctionPageColoursItsModesAndFunctions) {
    ASSERT_TRUE(start());
    // Set before the page opens, so the highlight must come from the shared mode and not from a
    // default.
    SetTsDispMode(IDC_TS_INST_AEH);
    view()->SendMessage(WM_INSTFUNC, 71, 0);
    mfc_pump_until_idle();
    auto* page = dynamic_cast<InstFncDialog*>(view()->sub_page());
    ASSERT_NE(page, nullptr);
    expect_mode_buttons(page, IDC_TS_INST_AVD, IDC_TS_INST_LE, IDC_TS_INST_AEH);
    expect_function_buttons(page);
    // The tap must move the highlight: LE turns navy and AEH goes back to sky blue, both covered
    // by the check that follows.
    testkit::tap(::GetDlgItem(page->m_hWnd, IDC_TS_INST_LE));
    expect_mode_buttons(page, IDC_TS_INST_AVD, IDC_TS_INST_LE, IDC_TS_INST_LE);
}

} // namespace
} // namespace olza::tstab::test
