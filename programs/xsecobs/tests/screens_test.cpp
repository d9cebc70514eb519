// The memo screen (139) from the current-condition menu (137), the observation widths (144)
// and 縦横断設定 (138), headless, with screenshots: what each shows, composes and stores.

#include "programs/xsecobs/memo_screen.h"
#include "programs/xsecobs/settings_screen.h"
#include "programs/xsecobs/widths_screen.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/menu_ui.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/button.h"
#include "platform/user/focus.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

namespace olza::xsecobs {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using formkit::screen_test::next_screen;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class XsecScreensTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The tests count on keys being absent until they write them: HabaR has to show its
        // default and ClPichi has to read as missing.
        JKJknInit();
    }
    // GetAppJkn returns 0 on success. The marker text keeps an absent key apart from one stored as
    // an empty string, which the prefix check at the end needs.
    static std::u16string Stored(int program, const char16_t* key) {
        WCHAR text[260] = {};
        return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"(missing)";
    }
    static void Enter(HWND d, int id, std::u16string_view text) {
        HWND field = GetDlgItem(d, id);
        // A fatal assertion in a helper leaves only the helper, so the calling script runs on
        // after a missing field.
        ASSERT_NE(field, nullptr) << id;
        tap(field);
        // Clearing first keeps the typed text from joining what the field already shows. With
        // empty text this alone leaves the field blank.
        SetWindowText(field, u"");
        testkit::type(text);
        // Moving the focus to the next control makes the field lose it, as when the user leaves
        // it, so the screen can react before the caller checks anything.
        SendMessage(d, WM_NEXTDLGCTL, 0, FALSE);
        testkit::pump();
    }
    static void Ok(HWND d) {
        // SendMessage returns only after the command is handled, so an answer to a message box
        // raised by OK must be arranged before this call.
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
    }
    // The memo composed from the menu item `item` of group `group`, the screen driven by script.
    static bool FromMenu(std::u16string_view group, std::u16string_view item, std::u16string* memo,
                         std::function<void(HWND)> script) {
        // The menu hook and the screen script are both set before ChooseConditionMemo, which runs
        // the menu and then the screen before it returns.
        testkit::on_next_menu([group = std::u16string(group), item = std::u16string(item)](HMENU menu) {
            EXPECT_EQ(testkit::menu_texts(menu),
                      (std::vector<std::u16string>{u"位置形状", u"矩形形状", u"区間形状", u"文字記入", u"建物形状",
                                                   u"同レベル"}));
            testkit::choose_menu_item(GetSubMenu(menu, Group(group)), item);
        });
        next_screen(std::move(script));
        return ChooseConditionMemo(Host(), 0, 0, memo);
    }
    // The screen the menu is opened from (the observation screen in the program).
    static CWnd* Host() {
        // One host window serves all tests and is created again once the old one is gone. The
        // handle is kept rather than the CWnd pointer, which is looked up on each call.
        static HWND host = nullptr;
        if (!IsWindow(host))
            host = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        return CWnd::FromHandle(host);
    }
    // The index is used as the submenu position, so this list must keep the order of the menu
    // titles checked in FromMenu. An unknown title gives -1.
    static int Group(std::u16string_view g) {
        const std::u16string_view groups[] = {u"位置形状", u"矩形形状", u"区間形状", u"文字記入", u"建物形状", u"同レベル"};
        for (int i = 0; i < 6; ++i)
            if (groups[i] == g)
                return i;
        return -1;
    }
};

TEST_F(XsecScreensTest, MemoOfEachPictureGroupComposedAsTyped) {
    // 矩形形状: HB with its picture, H and W enabled, the rest not.
    std::u16string memo;
    bool ok = FromMenu(u"矩形形状", u"HB：ブロック塀", &memo, [](HWND d) {
        EXPECT_EQ(text_of(d), u"ブロック塀");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_XSEC_MEMO_PICTURE)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_XSEC_MEMO_H)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_XSEC_MEMO_W)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_XSEC_MEMO_L)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_XSEC_LEFT)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_XSEC_MEMO_END)));
        // Append is ticked from the start, yet the result below has no "&" because the current
        // memo is empty.
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_XSEC_MEMO_APPEND), BST_CHECKED);
        Enter(d, IDC_XSEC_MEMO_H, u"1.5");
        // The memo stays blank until both enabled values are there; H alone gives nothing, H and W
        // together give "HB1.5W0.3".
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_MEMO_TEXT)), u""); // W still empty
        Enter(d, IDC_XSEC_MEMO_W, u"0.3");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_MEMO_TEXT)), u"HB1.5W0.3");
        save_screenshot("xsecobs_139_rect_HB");
        Ok(d);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(memo, u"HB1.5W0.3");

    // Added to the current memo, on the right: X&L1R0.25W0.4.
    memo = u"X";
    ok = FromMenu(u"矩形形状", u"L1：Ｌ字溝", &memo, [](HWND d) {
        Enter(d, IDC_XSEC_MEMO_H, u"0.25");
        Enter(d, IDC_XSEC_MEMO_W, u"0.4");
        tap(GetDlgItem(d, IDC_XSEC_RIGHT));
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_MEMO_TEXT)), u"X&L1R0.25W0.4");
        tap(GetDlgItem(d, IDC_XSEC_MEMO_APPEND));
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_MEMO_TEXT)), u"L1R0.25W0.4");
        // The first tap dropped the "X&" prefix; this one restores it, so that OK returns the
        // joined memo.
        tap(GetDlgItem(d, IDC_XSEC_MEMO_APPEND));
        save_screenshot("xsecobs_139_rect_L1");
        Ok(d);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(memo, u"X&L1R0.25W0.4");

    // Inside this test the name hides the fixture's Group function. FromMenu still calls the
    // function, as it has its own scope.
    struct Group {
        std::u16string_view group, item, shot;
        std::function<void(HWND)> fill;
        std::u16string memo;
        bool picture;
    };
    // Each row shows one way the memo is built after its two-letter code. An untouched side gives
    // L, as in "PGL0.8"; the end button turns the section's S into E; and "6" is written as "6.0".
    const std::vector<Group> groups = {
        {u"位置形状", u"PG：ガードレール", u"xsecobs_139_position_PG",
         [](HWND d) { Enter(d, IDC_XSEC_MEMO_H, u"0.8"); }, u"PGL0.8", true},
        {u"区間形状", u"RA：アスファルト", u"xsecobs_139_section_RA",
         [](HWND d) { tap(GetDlgItem(d, IDC_XSEC_MEMO_END)); }, u"RAE", false},
        {u"文字記入", u"MT：宅地", u"xsecobs_139_text_MT", [](HWND) {}, u"MTS", false},
        {u"建物形状", u"TC：コンクリート住宅", u"xsecobs_139_building_TC",
         [](HWND d) {
             Enter(d, IDC_XSEC_MEMO_H, u"6");
             Enter(d, IDC_XSEC_MEMO_W, u"12.5");
         },
         u"TCL6.0W12.5", true},
        {u"同レベル", u"LT：以降宅地", u"xsecobs_139_level_LT",
         [](HWND d) { Enter(d, IDC_XSEC_MEMO_L, u"12"); }, u"LT12.0", false},
    };
    for (const Group& g : groups) {
        // The trace names the row in any failure, including those inside the screen script.
        // Narrowing unit by unit works because the shot names are plain ASCII.
        SCOPED_TRACE(std::string(g.shot.begin(), g.shot.end()));
        // Append is ticked when the screen opens, so a memo left from the previous row would be
        // put in front of this one with "&".
        memo.clear();
        ok = FromMenu(g.group, g.item, &memo, [&g](HWND d) {
            EXPECT_EQ(IsWindowVisible(GetDlgItem(d, IDC_XSEC_MEMO_PICTURE)) != FALSE, g.picture);
            g.fill(d);
            save_screenshot(std::string(g.shot.begin(), g.shot.end()));
            Ok(d);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(memo, g.memo);
    }
}

TEST_F(XsecScreensTest, AnEmptyMemoIsRefusedAndAClosedMenuOpensNothing) {
    std::u16string memo = u"KEEP";
    Box box;
    bool opened = false;
    const bool ok = FromMenu(u"矩形形状", u"HB：ブロック塀", &memo, [&box, &opened](HWND d) {
        opened = true;
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_MEMO_TEXT)), u"");
        // The answer is arranged first because the box opens and closes inside Ok; its text and
        // caption are then in box.
        answer_box(IDC_TMB_OK, &box);
        Ok(d);
        EXPECT_TRUE(IsWindow(d)); // still open
        EXPECT_EQ(box.text, u"データを入力してください。");
        EXPECT_EQ(box.caption, u"入力エラー");
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(ok);
    EXPECT_EQ(memo, u"KEEP");

    bool shown = false;
    testkit::on_next_menu([&shown](HMENU) {
        // Without this flag the test would also pass if no menu had opened, since the call returns
        // false either way.
        shown = true;
        testkit::close_menu();
    });
    // Called directly rather than through FromMenu, which would set a script for a screen that
    // must not open.
    EXPECT_FALSE(ChooseConditionMemo(Host(), 0, 0, &memo));
    EXPECT_TRUE(shown);
    EXPECT_EQ(memo, u"KEEP");
}

TEST_F(XsecScreensTest, WidthsShownAndWritten) {
    // Only the left width and the check flag are stored, so the right width and the show flag must
    // come up with their defaults, 0.000 and off.
    SetAppJkn(301, u"HabaL", u"4.000");
    SetAppJkn(301, u"HabaChk", u"1");
    WidthsScreen screen;
    next_screen([](HWND d) {
        EXPECT_EQ(text_of(d), u"観測幅設定");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_WIDTH_LEFT)), u"4.000");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_WIDTH_RIGHT)), u"0.000");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_XSEC_WIDTH_CHECK), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_XSEC_WIDTH_SHOW), BST_UNCHECKED);
        save_screenshot("xsecobs_144_widths");
        tap(GetDlgItem(d, IDC_XSEC_WIDTH_SHOW));
        Enter(d, IDC_XSEC_WIDTH_LEFT, u"");
        // Widths are stored with three decimals, so "2.5" is read back as "2.500".
        Enter(d, IDC_XSEC_WIDTH_RIGHT, u"2.5");
        Ok(d);
    });
    EXPECT_EQ(screen.DoModal(), IDOK);
    EXPECT_EQ(Stored(301, u"HabaDsp"), u"1");
    EXPECT_EQ(Stored(301, u"HabaChk"), u"1");
    EXPECT_EQ(Stored(301, u"HabaL"), u"0.000"); // empty is written as 0.000
    EXPECT_EQ(Stored(301, u"HabaR"), u"2.500");
}

TEST_F(XsecScreensTest, StationSettingsShareTheProfileKeys) {
    section::Pitches p;
    next_screen([](HWND d) {
        EXPECT_EQ(text_of(d), u"縦横断設定");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_STATION_PITCH)), u"20");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_INTER_PITCH)), u"10"); // missing: 10 here
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_XSEC_PREFIX)), u"No.");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_XSEC_PREFIX_ON), BST_CHECKED);
        save_screenshot("xsecobs_138_settings");
        Box box;
        // With a station pitch of 20, an intermediate pitch of 25 is refused and the 5 entered
        // later is accepted.
        Enter(d, IDC_XSEC_INTER_PITCH, u"25");
        answer_box(IDC_TMB_OK, &box);
        Ok(d);
        EXPECT_EQ(box.text, u"中間ﾋﾟｯﾁの入力に誤りがあります。");
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_XSEC_INTER_PITCH));
        EXPECT_EQ(Stored(99999, u"ClPichi"), u"(missing)"); // nothing written
        // The refusal leaves the screen open, so the same script can correct the value and press
        // OK again.
        Enter(d, IDC_XSEC_INTER_PITCH, u"5");
        tap(GetDlgItem(d, IDC_XSEC_PREFIX_ON));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_XSEC_PREFIX)));
        Ok(d);
    });
    EXPECT_TRUE(RunSettingsScreen(&p));
    EXPECT_EQ(Stored(99999, u"StPichi"), u"20");
    EXPECT_EQ(Stored(99999, u"ClPichi"), u"5");
    // Switching the prefix off stores an empty string; it does not leave the key absent, which
    // would read as "(missing)".
    EXPECT_EQ(Stored(99999, u"FKname"), u"");
    // The profile program reads the same keys.
    const section::Pitches profile = section::ReadPitches();
    // Reading through ReadPitches shows that the stored text "5" comes back as a number and the
    // empty prefix is not replaced by "No.".
    EXPECT_EQ(profile.inter, 5);
    EXPECT_EQ(profile.prefix, u"");
}

} // namespace
} // namespace olza::xsecobs
