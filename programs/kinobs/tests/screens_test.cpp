// The frame and its pages, headless, with a stand-in GNSS link: the navigation table, the menu,
// the antenna page and the base-point page, with screenshots of each.

#include "programs/kinobs/antenna_page.h"
#include "programs/kinobs/frame.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/menu_page.h"
#include "programs/kinobs/navigation.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/reg_data_dialog.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/tests/registered_base.h"
#include "programs/kinobs/tests/screens_fixture.h"
#include "programs/kinobs/work_record.h"

#include "libs/formkit/tests/full_screen_layout.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/gnsscalc/gnsscalc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>

namespace olza::kinobs {
namespace {

using test::FakeReceiver;
using test::Screens;

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

// The frame fills the screen and its pages fill the frame above the GNSS window, as do the
// overview and the registered data; the modal screens shown at their own size keep it.
TEST(Layout, TheFrameItsPagesAndTheMaximisedScreensFillTheScreen) {
    const UINT full[] = {IDD_ROVER_FRAME,      IDD_ROVER_MENU,       IDD_ANTENNA_PAGE, IDD_BASE_POINT_PAGE,
                         IDD_OBS_SCREEN,       IDD_CONFIRM_DIAGRAM,  IDD_SURVEY_LINE,  IDD_GUIDANCE,
                         IDD_OVERVIEW,         IDD_REG_DATA,         IDD_ENV_DATUM,    IDD_ENV_ZONE,
                         IDD_ENV_GEOID,        IDD_ENV_DEVICE,       IDD_ENV_PORT,     IDD_ENV_LINE,
                         IDD_ENV_NTRIP_FORMAT, IDD_ENV_NTRIP_CASTER, IDD_ENV_RECORD,   IDD_WIZ_PREP,
                         IDD_WIZ_SETTINGS,     IDD_WIZ_ANTENNA,      IDD_WIZ_BASE,     IDD_WIZ_DIAL,
                         IDD_WIZ_OBS,          IDD_WIZ_HANGUP};
    for (UINT id : full) {
        // The helpers below raise their expectations without knowing the template, so the trace
        // adds the dialog ID to a failure.
        SCOPED_TRACE(id);
        const DialogTemplate* t = find_dialog_template(GetModuleHandle(nullptr), id);
        // The pointer is dereferenced below, so a missing template ends the test here and the IDs
        // after it in the array go untested.
        ASSERT_NE(t, nullptr);
        if (id == IDD_ROVER_FRAME) { // the frame has no controls of its own
            formkit::screen_test::expect_spans_the_screen(*t);
            continue;
        }
        // A page ends above the GNSS window docked along the frame's foot, and so does a screen
        // shown maximised while it shows.
        formkit::screen_test::expect_fills_the_screen_above_the_gnss_window(*t);
    }
    const UINT own_size[] = {IDD_VRP_REGISTER,    IDD_CHECK_SETTINGS, IDD_DIFF_LIMITS,
                             IDD_BASELINE_LIMITS, IDD_INIT_CHECK,     IDD_DIFFERENCES,
                             IDD_INSPECT,         IDD_OBS_DATA,       IDD_RECALC};
    for (UINT id : own_size) {
        const DialogTemplate* t = find_dialog_template(GetModuleHandle(nullptr), id);
        ASSERT_NE(t, nullptr);
        // The bound is on the width alone, in dialog units; a screen of its own size may have any
        // height.
        EXPECT_LE(t->cx, 132) << id;
    }
}

// NextSlot is tested as a plain function, without windows: a slot, a navigation code and the two
// conditions give the next slot, or kStay or kEndProgram. A change of route in the navigation
// table needs its row changed here too.
TEST(Navigation, Table) {
    struct Case {
        int slot, code, baseChoice;
        bool dials;
        int next;
    };
    // Pairs of rows that differ in one condition show what that condition decides. Next from 134
    // goes to 135 with base choice 1 but skips to 137 with 0; dialling puts 155 after 154 and 157
    // after 156, where otherwise 156 follows 154 and then ends the program. The unknown slot 999
    // stays put. A failure prints only slot and code, so such a pair must be told apart by its
    // expected value.
    for (const Case& c :
         {Case{130, kNavEnd, 1, false, kEndProgram}, Case{130, kNavStart, 1, false, 134},
          Case{130, kNavNext, 1, false, kStay},      Case{134, kNavNext, 1, false, 135},
          Case{134, kNavNext, 0, false, 137},        Case{134, kNavEnd, 1, false, 130},
          Case{135, kNavBack, 1, false, 134},        Case{135, kNavNext, 1, false, 137},
          Case{137, kNavAlt, 1, false, 135},         Case{137, kNavEnd, 1, false, 130},
          Case{151, kNavNext, 1, false, 152},        Case{152, kNavAlt, 1, false, 158},
          Case{152, kNavStart, 1, false, 153},       Case{154, kNavNext, 1, true, 155},
          Case{154, kNavNext, 1, false, 156},        Case{156, kNavNext, 1, false, kEndProgram},
          Case{156, kNavNext, 1, true, 157},         Case{156, kNavBack, 1, false, 154},
          Case{157, kNavNext, 1, true, kEndProgram}, Case{158, kNavBack, 1, false, kStay},
          Case{160, kNavNext, 1, false, 161},        Case{164, kNavEnd, 1, false, 152},
          Case{999, kNavEnd, 1, false, kStay}})
        EXPECT_EQ(NextSlot(c.slot, c.code, {c.baseChoice, c.dials}), c.next) << c.slot << " " << c.code;
}

TEST_F(Screens, MenuStartNeedsTheReceiverAndVrsListsFollowTheService) {
    // Set before Run so that the menu already finds the receiver absent when it opens.
    rx.connected = 0;
    Run(kProgramRtk, [&](HWND frame) {
        EXPECT_EQ(rx.windowMode, 2);
        EXPECT_FALSE(Enabled(frame, IDC_MENU_START));
        EXPECT_FALSE(IsWindowVisible(find_control(frame, IDC_MENU_BASE)));
        EXPECT_EQ(text_of(find_control(frame, IDC_MENU_DATUM)), u"世界測地系:9系");
        testkit::save_screenshot("kinobs_menu_rtk_no_receiver");
        // Code 2 enables the start button and code 1 disables it again while the menu stays open,
        // so the button follows the link's notifications and not just the state found at opening.
        Notify(frame, 2);
        EXPECT_TRUE(Enabled(frame, IDC_MENU_START));
        Notify(frame, 1);
        EXPECT_FALSE(Enabled(frame, IDC_MENU_START));
        // End on the menu closes the frame, which lets Run return; each script has to finish this
        // way.
        tap(find_control(frame, IDC_PAGE_END));
    });

    // The VRS program shows the base list that the RTK menu hides. Its first two entries are
    // compared by position, because other tests here select them by index.
    rx.connected = 1;
    Run(kProgramVrs, [&](HWND frame) {
        EXPECT_EQ(rx.windowMode, 3);
        EXPECT_TRUE(IsWindowVisible(find_control(frame, IDC_MENU_BASE)));
        EXPECT_EQ(ComboText(frame, IDC_MENU_BASE, 0), u"仮想基準点算出");
        EXPECT_EQ(ComboText(frame, IDC_MENU_BASE, 1), u"既知点に設置");
        testkit::save_screenshot("kinobs_menu_vrs");
        tap(find_control(frame, IDC_PAGE_END));
    });

    // The service is set between two runs, so the menu is built afresh with it. Both entries
    // change their text, not only the first.
    SetVrsService(1);
    Run(kProgramVrs, [&](HWND frame) {
        EXPECT_EQ(ComboText(frame, IDC_MENU_BASE, 0), u"電子基準点利用");
        EXPECT_EQ(ComboText(frame, IDC_MENU_BASE, 1), u"登録電子基準点利用");
        testkit::save_screenshot("kinobs_menu_vrs_service");
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// The work is first filled and saved, then the program is started again and the same work
// reopened, so the refusal rests on base uses read back from the store.
TEST_F(Screens, TenBasesRefuseTheVirtualReferencePoint) {
    StartProgram(kProgramVrs, u"VRS観測");
    ASSERT_EQ(VigilancyStt(nullptr, kProgramVrs, u"VRS観測", 0), 0);
    Work().Open(nullptr, 0);
    Work().SetName(u"TEN");
    ASSERT_EQ(Work().SaveHeader(), 0);
    // Ten different numbers make ten base uses, the count at which the menu refuses another
    // virtual point.
    for (int n = 1; n <= 10; ++n) {
        records::BaseUseRec r;
        r.number = n;
        ASSERT_EQ(Work().PutBaseUse(r), 0);
    }
    // Kept so that the work just saved, and not a new one, is opened after the second start.
    const int part = Work().Part();
    StartProgram(kProgramVrs, u"VRS観測");
    LoadGeneralSettings();
    Work().LoadBaseList();
    ASSERT_EQ(Work().Open(nullptr, part), 0);
    // The script has to be registered before DoModal, which returns only once the frame is closed.
    testkit::on_next_modal([&](HWND frame) {
        // Entry 0 computes a virtual reference point, which would add an eleventh base; entry 1
        // sets up on a known point.
        Select(frame, IDC_MENU_BASE, 0);
        tap(find_control(frame, IDC_MENU_START));
        // Checked before boxes[0] is read. A failed ASSERT in a script leaves only the lambda, not
        // the test.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], std::u16string(u"エラー|") + kTooManyBases);
        EXPECT_TRUE(IsWindowVisible(find_control(frame, IDC_MENU_START))) << "the menu stays";
        // A known point can still be used.
        Select(frame, IDC_MENU_BASE, 1);
        tap(find_control(frame, IDC_MENU_START));
        // Still one box: the second start added no further message.
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_NE(find_control(frame, IDC_ANT_TYPE), nullptr) << "on to the antenna page";
        // Two taps are needed: End on the antenna page goes back to the menu, and End on the menu
        // closes the frame.
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
    RoverFrame frame;
    frame.DoModal();
}

// Twelve runs build up the histories through the page itself, each run opening a new frame, so
// what is compared at the end has gone through the stored settings and not through a page kept
// open.
TEST_F(Screens, AntennaPageLocksABuiltInAntennaAndKeepsItsHistories) {
    SetStrJkn(u"RovAntenaType", u"85");
    // The height is stored in whole millimetres and shown in metres, so 8192 appears as 8.192 in
    // the first round.
    SetStrJkn(u"RovAntenaHigt", u"8192");
    // Eleven serial numbers typed one after another, "S3" twice, and heights.
    const char16_t* const serials[] = {u"S1", u"S2", u"S3", u"S4", u"S5",  u"S6",
                                       u"S7", u"S8", u"S9", u"S3", u"S10", u"S11"};
    int round = 0;
    for (const char16_t* serial : serials) {
        Run(kProgramRtk, [&](HWND frame) {
            tap(find_control(frame, IDC_MENU_START));
            HWND height = find_control(frame, IDC_ANT_HEIGHT);
            ASSERT_NE(height, nullptr);
            if (round == 0) {
                EXPECT_EQ(text_of(height), u"8.192");
            }
            SetWindowText(find_control(frame, IDC_ANT_SERIAL), serial);
            // Only the first round types 2.046; the eleven after it repeat 1.565, which must take
            // up one history entry and not eleven.
            SetWindowText(height, round == 0 ? u"2.046" : u"1.565");
            tap(find_control(frame, IDC_PAGE_NEXT));
            EXPECT_EQ(find_control(frame, IDC_ANT_TYPE), nullptr) << "on to the base-point page";
            // As in the other scripts, one End leaves the page for the menu and the next closes
            // the frame.
            tap(find_control(frame, IDC_PAGE_END));
            tap(find_control(frame, IDC_PAGE_END));
        });
        if (round == 0) {
            // 2.046 m must come back as 2046. A conversion that cut off the fraction could give
            // 2045 if the product fell just short of the whole number.
            EXPECT_EQ(GetIntJkn(u"RovAntenaHigt"), 2046) << "rounded to the millimetre";
        }
        ++round;
    }
    // Newest first, ten at most, without duplicates. After S9 the list runs S9 to S1; the second
    // S3 moves to the front and leaves nine entries; S10 makes ten; S11 pushes out the oldest, S1.
    // S2 is therefore the last one left.
    const std::vector<std::u16string> expected = {u"S11", u"S10", u"S3", u"S9", u"S8",
                                                  u"S7",  u"S6",  u"S5", u"S4", u"S2"};
    // The index is turned into a single digit for the key, which works for exactly the ten keys 0
    // to 9.
    for (size_t i = 0; i < expected.size(); ++i) {
        WCHAR text[260] = {};
        GetStrJkn((u"GpsAntSnoHist" + std::u16string(1, char16_t(u'0' + i))).c_str(), text);
        EXPECT_EQ(std::u16string(text), expected[i]) << i;
    }
    WCHAR h0[260] = {}, h1[260] = {}, h2[260] = {};
    GetStrJkn(u"GpsAntHgtHist0", h0);
    GetStrJkn(u"GpsAntHgtHist1", h1);
    GetStrJkn(u"GpsAntHgtHist2", h2);
    EXPECT_EQ(std::u16string(h0), u"1.565");
    EXPECT_EQ(std::u16string(h1), u"2.046");
    // The third slot is empty, which shows that the repeated 1.565 was not entered again.
    EXPECT_EQ(std::u16string(h2), u"");

    // The receiver now reports an antenna of its own. The page must take type and serial number
    // from it and ignore the S11 typed last.
    rx.internal = true;
    rx.antType = 97;
    Run(kProgramRtk, [&](HWND frame) {
        tap(find_control(frame, IDC_MENU_START));
        EXPECT_FALSE(Enabled(frame, IDC_ANT_TYPE));
        EXPECT_FALSE(Enabled(frame, IDC_ANT_SERIAL));
        // The drop-down of earlier serial numbers is locked as well, or it would be a way round
        // the locked field.
        EXPECT_FALSE(Enabled(frame, IDC_ANT_SERIAL_DROP));
        EXPECT_EQ(text_of(find_control(frame, IDC_ANT_SERIAL)), u"SN-INT");
        EXPECT_EQ(text_of(find_control(frame, IDC_ANT_TYPE)), u"Velmar 50/40 Internal");
        testkit::save_screenshot("kinobs_antenna_builtin");
        // Another receiver after the link came back.
        rx.internal = false;
        // The link goes down and comes up again while the page is open; after that the page must
        // have asked the receiver anew and unlocked its fields.
        Notify(frame, 1);
        Notify(frame, 2);
        EXPECT_TRUE(Enabled(frame, IDC_ANT_TYPE));
        EXPECT_TRUE(Enabled(frame, IDC_ANT_SERIAL));
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// The base page's tab row stands on the screen's light green, RGB(230, 255, 230), and the tab
// shown is the highlighted one, as a tap moves it.
TEST_F(Screens, BasePointTabsStandOnTheScreensGreenWithTheShownTabHighlighted) {
    // A registered base gives the page an entry to show.
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        tap(find_control(frame, IDC_MENU_START));
        tap(find_control(frame, IDC_PAGE_NEXT));
        HWND tabs = find_control(frame, IDC_BP_TAB);
        ASSERT_NE(tabs, nullptr);
        // UpdateWindow paints at once what InvalidateRect marked. Without it the pixel could be
        // read before the row has been drawn.
        InvalidateRect(tabs, nullptr, TRUE);
        UpdateWindow(tabs);
        // Index 2 is the last tab, so a point 10 pixels right of its edge lies on the bare part of
        // the row.
        const RECT last = formkit::screen_test::tab_rect(tabs, 2);
        HDC dc = GetDC(tabs);
        EXPECT_EQ(GetPixel(dc, last.right + 10, last.top + 3), RGB(230, 255, 230)) << "beside the tabs";
        ReleaseDC(tabs, dc);
        EXPECT_EQ(formkit::screen_test::highlighted_tabs(tabs), std::vector<int>{0});
        // Tab 0 is shown at first, so each tap in this order moves the selection, and the last one
        // returns to the tab whose method control is checked afterwards.
        for (int shown : {1, 2, 0}) {
            SCOPED_TRACE(shown);
            const RECT r = formkit::screen_test::tab_rect(tabs, shown);
            formkit::screen_test::tap_client(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), shown);
            // The selected index and the drawn highlight are checked separately, since a
            // custom-drawn row could move one without the other. Comparing the whole list also
            // catches a second tab left highlighted.
            EXPECT_EQ(formkit::screen_test::highlighted_tabs(tabs), std::vector<int>{shown});
        }
        EXPECT_TRUE(IsWindowVisible(find_control(frame, IDC_BP_METHOD)));
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// One long run on a single frame: each step starts from the sessions, link state and page the step
// before it left, so the order of the blocks matters.
TEST_F(Screens, BasePointChecksSatellitesAndDistanceAndContinuesTheLastSession) {
    // The two bases lie 120 m and 600 m from the receiver, on either side of the 500 m limit named
    // in the warning.
    AddRtkBase(1, 120.0, 0.0);
    AddRtkBase(2, 0.0, 600.0);
    SetStrJkn(u"RovAntenaType", u"85");
    SetStrJkn(u"RovAntenaHigt", u"1565");
    // The way from the menu to the base page, so it may only be called while the menu is showing.
    auto toBasePage = [&](HWND frame) {
        tap(find_control(frame, IDC_MENU_START));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_BP_LIST), nullptr);
    };
    Run(kProgramRtk, [&](HWND frame) {
        toBasePage(frame);
        // The last entry is chosen first: the far base.
        EXPECT_EQ(text_of(find_control(frame, IDC_BP_LIST)), u"    2:遠い基準点");
        testkit::save_screenshot("kinobs_base_point_page");
        // With 4 satellites only the satellite question is asked.
        rx.satellites = 4;
        // This notification follows the drop to 4 satellites. The later change to 5 is made
        // without one, and the check at Next must still see it.
        Notify(frame, 11);
        // Answers for the message boxes to come, queued before the tap because the box opens
        // inside it.
        answers = {IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        // The far base is still chosen here, so a single box shows that No to the satellite
        // question ends the checks before the distance is looked at.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"警告|衛星数が不足しています。\n作業を続けますか？");
        // With 5 the distance: 600 m asks, and No stays.
        rx.satellites = 5;
        boxes.clear();
        answers = {IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0],
                  u"警告|指示された基準局データと\n現在地は500m以上離れています。\n作業を続けますか？");
        // Finding the list proves that the page did not move on.
        EXPECT_NE(find_control(frame, IDC_BP_LIST), nullptr);
        EXPECT_EQ(Work().BaseUseCount(), 0) << "nothing written before the checks pass";
        // The 120 m base opens session 1.
        boxes.clear();
        // List index 0 is base 1; at 120 m it raises no question, and as there is no earlier
        // session there is nothing to continue either.
        Select(frame, IDC_BP_LIST, 0);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Work().SessionCount(), 1);
        EXPECT_EQ(Work().BaseUseCount(), 1);
        EXPECT_EQ(Work().CurrentBase(), 1);
        tap(find_control(frame, IDC_OBS_B1)); // the observation screen's "終了", back to the menu
        // Again on the same day: continuing adds nothing.
        toBasePage(frame);
        // The far base would bring up the distance question first, so the near one is chosen
        // again.
        Select(frame, IDC_BP_LIST, 0);
        answers = {IDYES};
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"確認|直前の観測作業を引き継ぎますか？");
        // Still one session: Yes resumes session 1 instead of adding a record.
        EXPECT_EQ(Work().SessionCount(), 1);
        tap(find_control(frame, IDC_OBS_B1));
        // "No" opens session 2.
        toBasePage(frame);
        Select(frame, IDC_BP_LIST, 0);
        answers = {IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        // A new session takes the next ID even though base and day are the same as before.
        EXPECT_EQ(Work().SessionCount(), 2);
        EXPECT_EQ(Work().LastId(), 2);
        tap(find_control(frame, IDC_OBS_B1));
        // The link is up and has read no position yet: its zeros would put the base 6000 km
        // away, so the distance is not tested.
        Notify(frame, 1);
        Notify(frame, 2);
        // The whole receiver state is copied, so that the position can be put back after the
        // zeros.
        const FakeReceiver before = rx;
        rx.lat = rx.lon = rx.h = 0.0;
        toBasePage(frame);
        Select(frame, IDC_BP_LIST, 1);
        boxes.clear();
        tap(find_control(frame, IDC_PAGE_NEXT));
        // Neither question comes up: the distance cannot be judged without a position, and the
        // last session was on base 1, so base 2 has none to continue.
        EXPECT_TRUE(boxes.empty());
        // Base 2 is written as the second base in use; the repeated sessions on base 1 added none.
        EXPECT_EQ(Work().BaseUseCount(), 2);
        tap(find_control(frame, IDC_OBS_B1));
        // Outside the observation screen the link reads positions without notifying them: once
        // it has one, the distance is tested; with the link down it is not.
        rx = before;
        toBasePage(frame);
        Select(frame, IDC_BP_LIST, 1);
        boxes.clear();
        // No at the distance question leaves the base page open, so the next tap on Next below
        // works on the same page.
        answers = {IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0],
                  u"警告|指示された基準局データと\n現在地は500m以上離れています。\n作業を続けますか？");
        // The position is still the valid one 600 m away, so what suppresses the distance question
        // now is the link being down.
        Notify(frame, 1);
        boxes.clear();
        answers = {IDYES};
        tap(find_control(frame, IDC_PAGE_NEXT));
        // The last session was on this same base, so the continue question does appear this time.
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"確認|直前の観測作業を引き継ぎますか？"})
            << "no distance question while the link is down";
        tap(find_control(frame, IDC_OBS_B1));
        // The observation screen has already returned to the menu, so one End is enough here.
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// The text depends on kind, remeasure count and the indirect flag together. Kind 1 reads 検測
// directly but 復路(←) indirectly, while the count shows only with kind 2. A count of 6 or an
// unknown kind 4 gives an empty text.
TEST(RegData, ObservationTypes) {
    struct Case {
        int kind, remeasure;
        bool indirect;
        const char16_t* text;
    };
    for (const Case& c : {Case{0, 0, false, u"観測"}, Case{1, 0, false, u"検測"}, Case{2, 2, false, u"再測2"},
                          Case{3, 0, false, u"点検"}, Case{2, 2, true, u"再測2(→)"},
                          Case{1, 0, true, u"復路(←)"}, Case{3, 0, true, u"復路(→)"},
                          Case{0, 0, true, u"往路(→)"}, Case{2, 6, false, u""}, Case{4, 0, true, u""}}) {
        records::RtkObsRec r;
        // The record keeps these fields in one byte; the values of the table all fit.
        r.kind = static_cast<uint8_t>(c.kind);
        r.remeasure = static_cast<uint8_t>(c.remeasure);
        EXPECT_EQ(ObservationTypeText(r, c.indirect), c.text)
            << c.kind << " " << c.remeasure << " " << c.indirect;
    }
}

// Adds a stored work with known bases, sessions and observations to the screens fixture, for the
// tests of the registered data.
class RegDataScreen : public Screens {
protected:
    // Base 7 with IDs 1 and 3 (three observations), base 8 with ID 2 (one).
    void Store() {
        StartProgram(kProgramRtk, u"RTK観測");
        ASSERT_EQ(VigilancyStt(nullptr, kProgramRtk, u"RTK観測", 0), 0);
        LoadGeneralSettings();
        Work().LoadBaseList();
        ASSERT_EQ(Work().Open(nullptr, 0), 0);
        Work().SetName(u"REG");
        ASSERT_EQ(Work().SaveHeader(), 0);
        // The names go into the point list under the numbers of the base uses, from where the
        // screen shows them beside the number. The call returns a negative value on failure.
        ASSERT_GE(JZaAppendNoName(7, u"基準A"), 0);
        ASSERT_GE(JZaAppendNoName(8, u"基準B"), 0);
        for (int32_t base : {7, 8}) {
            records::BaseUseRec b;
            b.number = base;
            b.kind = records::kPosGnss;
            b.a = 36.103;
            b.b = 140.087;
            b.c = 50;
            ASSERT_EQ(Work().PutBaseUse(b), 0);
        }
        // The IDs alternate between the bases, 7, 8, 7, so a list that assumed one base's IDs to
        // be adjacent would show the wrong rows.
        const struct {
            int id;
            int32_t base;
            int count;
        } sessions[] = {{1, 7, 2}, {2, 8, 1}, {3, 7, 1}};
        for (const auto& s : sessions) {
            records::ObsRunRec run;
            run.id = static_cast<int16_t>(s.id);
            run.baseNumber = s.base;
            run.date = 20241015;
            ASSERT_EQ(Work().AddSession(run), 0);
            // The observations of the session's base are loaded before any are added to it.
            Work().LoadObservations(s.base);
            for (int i = 0; i < s.count; ++i) {
                records::RtkObsRec r;
                r.id = static_cast<int16_t>(s.id);
                // The point number carries the ID: session 1 holds 100 and 101, session 2 holds
                // 200 and session 3 holds 300, so a cell tells which session its row came from.
                r.point = 100 * s.id + i;
                // Only the second observation of a session is a remeasurement, and only session 1
                // has two, so exactly one row reads 再測2.
                r.kind = static_cast<uint8_t>(i == 1 ? 2 : 0);
                r.remeasure = static_cast<uint8_t>(i == 1 ? 2 : 0);
                r.latitude = 36.103;
                r.longitude = 140.087;
                r.height = 50;
                r.solution = 1;
                // Times are packed as HHMMSS and dates as YYYYMMDD: 101112 is shown as 10:11:12
                // and 20241015 as 24/10/15.
                r.start = 101112;
                r.end = 101213;
                r.date = 20241015;
                ASSERT_EQ(Work().AddObservation(r), 0);
            }
        }
    }
};

TEST_F(RegDataScreen, StepTwoAndDeletions) {
    // An ASSERT inside Store returns only from Store; this wrapper stops the test too, so the
    // script does not run on a half-filled work.
    ASSERT_NO_FATAL_FAILURE(Store());
    testkit::on_next_modal([&](HWND dialog) {
        EXPECT_EQ(Rows(dialog, IDC_REG_BASES), 2);
        EXPECT_EQ(Cell(dialog, IDC_REG_BASES, 0, 2), u"基準A");
        // Nothing selected: the step and the deletion ask for a row.
        tap(find_control(dialog, IDC_REG_STEP2));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"選択エラー|基準点を選択してください。");
        // By base: every ID of base 7.
        SelectRow(dialog, IDC_REG_BASES, 0);
        tap(find_control(dialog, IDC_REG_STEP2));
        // Two observations from ID 1 and one from ID 3, although ID 2 of the other base was stored
        // between them.
        EXPECT_EQ(Rows(dialog, IDC_REG_OBS), 3);
        EXPECT_EQ(text_of(dialog), u"データ確認　[登録数：3点]");
        EXPECT_EQ(Cell(dialog, IDC_REG_OBS, 1, 4), u"再測2");
        EXPECT_EQ(Cell(dialog, IDC_REG_OBS, 0, 6), u"FIX");
        EXPECT_EQ(Cell(dialog, IDC_REG_OBS, 0, 8), u"10:11:12");
        // 36.103 degrees is 36 degrees and 6.18 minutes, and 0.18 minutes is 10.8 seconds.
        EXPECT_EQ(Cell(dialog, IDC_REG_OBS, 0, 10), u" 36-06-10.80000");
        testkit::save_screenshot("kinobs_reg_data_step2");
        tap(find_control(dialog, IDC_REG_STEP1));
        EXPECT_EQ(text_of(dialog), u"データ確認");
        // By ID: only ID 3 of base 7.
        tap(find_control(dialog, IDC_REG_BY_ID));
        EXPECT_EQ(Rows(dialog, IDC_REG_IDS), 3);
        EXPECT_EQ(Cell(dialog, IDC_REG_IDS, 2, 4), u"24/10/15");
        SelectRow(dialog, IDC_REG_IDS, 2);
        tap(find_control(dialog, IDC_REG_STEP2));
        EXPECT_EQ(Rows(dialog, IDC_REG_OBS), 1);
        EXPECT_EQ(Cell(dialog, IDC_REG_OBS, 0, 2), u"300");
        tap(find_control(dialog, IDC_REG_STEP1));
        testkit::save_screenshot("kinobs_reg_data_ids");
        // Deleting ID 3 keeps base 7, which still has ID 1.
        boxes.clear();
        answers = {IDYES};
        // The lists were left by step two and come back with step one, so the row is selected
        // again before deleting.
        SelectRow(dialog, IDC_REG_IDS, 2);
        tap(find_control(dialog, IDC_REG_DELETE));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"確認|基準点\n[7:基準A]\nを基準局として観測したID[3]"
                            u"の\nデータを削除します。\n\nよろしいですか？");
        EXPECT_EQ(Rows(dialog, IDC_REG_IDS), 2);
        EXPECT_EQ(Rows(dialog, IDC_REG_BASES), 2);
        // Deleting base 8's only ID takes the base too.
        answers = {IDYES};
        // With ID 3 gone the rows are ID 1 and ID 2, so row 1 is now base 8's only session.
        SelectRow(dialog, IDC_REG_IDS, 1);
        tap(find_control(dialog, IDC_REG_DELETE));
        EXPECT_EQ(Rows(dialog, IDC_REG_IDS), 1);
        EXPECT_EQ(Rows(dialog, IDC_REG_BASES), 1);
        EXPECT_FALSE(Work().BaseInUse(8));
        // "No" keeps everything.
        answers = {IDNO};
        tap(find_control(dialog, IDC_REG_BY_BASE));
        SelectRow(dialog, IDC_REG_BASES, 0);
        tap(find_control(dialog, IDC_REG_DELETE));
        // The remaining base, 7, is still there because the question was answered No.
        EXPECT_EQ(Rows(dialog, IDC_REG_BASES), 1);
        tap(find_control(dialog, IDOK));
    });
    RegDataDialog dialog;
    dialog.DoModal();
    // Reopening rebuilds the same indexes.
    const int part = Work().Part();
    // Opening the part again reads the work from the store, so the counts below check what the
    // deletions wrote and not just the lists in memory.
    ASSERT_EQ(Work().Open(nullptr, part), 0);
    EXPECT_EQ(Work().BaseUseCount(), 1);
    EXPECT_EQ(Work().SessionCount(), 1);
    Work().LoadObservations(7);
    // The two observations of ID 1; the one of ID 3 went with its session.
    EXPECT_EQ(Work().ObservationCount(), 2);
}

// A deletion the store refuses is said, and the rows stay over what is still stored.
TEST_F(RegDataScreen, RefusedDeletionIsSaidAndKeepsItsRows) {
    ASSERT_NO_FATAL_FAILURE(Store());
    testkit::on_next_modal([&](HWND dialog) {
        // Both ways of deleting are refused in turn: by base, where row 1 is base 8, and by ID,
        // where row 1 is ID 2.
        for (const bool byBase : {true, false}) {
            tap(find_control(dialog, byBase ? IDC_REG_BY_BASE : IDC_REG_BY_ID));
            SelectRow(dialog, byBase ? IDC_REG_BASES : IDC_REG_IDS, 1);
            boxes.clear();
            // Two boxes come up in one tap, so two answers are queued: Yes to the question and OK
            // to the error.
            answers = {IDYES, IDOK};
            // The disk-full error is in force only around the tap; reset comes straight after it
            // so that later file access works again.
            file_ops::inject({FileOp::any, 1, ENOSPC, 0});
            tap(find_control(dialog, IDC_REG_DELETE));
            file_ops::reset();
            ASSERT_EQ(boxes.size(), 2u) << byBase;
            EXPECT_EQ(boxes[1],
                      u"削除エラー|データを削除できませんでした。\n本機のメモリ残量を確認してください");
            // Both lists are counted in both rounds, since a deletion through one view would also
            // change the other.
            EXPECT_EQ(Rows(dialog, IDC_REG_BASES), 2) << byBase;
            EXPECT_EQ(Rows(dialog, IDC_REG_IDS), 3) << byBase;
        }
        tap(find_control(dialog, IDOK));
    });
    RegDataDialog dialog;
    dialog.DoModal();
    // Asked of the work itself after the dialog has closed: its indexes must still hold what the
    // refused deletions left stored.
    EXPECT_TRUE(Work().BaseInUse(8));
    EXPECT_EQ(Work().SessionCount(), 3);
}

} // namespace
} // namespace olza::kinobs
