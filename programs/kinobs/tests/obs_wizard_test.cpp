// The observation wizard of guided mode headless with the stand-in link: the first page and its
// base check, the settings summary with its clamps and its way into the environment wizard, the
// antenna and base steps with their checks and the run they open, the call steps by phone and
// by caster, and the observation step storing points; a screenshot of every page on both paths.

#include "programs/kinobs/base_start.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/obs_rules.h"
#include "programs/kinobs/tests/screens_fixture.h"
#include "programs/kinobs/wizard/base_step.h"
#include "programs/kinobs/wizard/obs_step.h"
#include "programs/kinobs/wizard/settings_page.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/radio_settings.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/gnsslink/gnsslink.h"
#include "outside/resultwin/resultwin.h"
#include "platform/device/sound.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/screen_layout.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

using Summary = std::vector<std::pair<std::u16string, std::u16string>>;

class ObsWizard : public test::Screens {
protected:
    // The base fixture is set up first, so the settings and link hooks below are laid over
    // whatever it prepares and are not replaced by it.
    void SetUp() override {
        Screens::SetUp();
        SetIntJkn(u"DisplayMode", 0);
        SetStrJkn(u"RovAntenaType", u"85");
        // Antenna height in whole millimetres, kept as text: 1565 shows as 1.565 on the antenna
        // step and is stored as 1.565 m with an observation.
        SetStrJkn(u"RovAntenaHigt", u"1565");
        SetIntJkn(u"NoMov", 1);
        SetIntJkn(u"ZhyHoho", 1);
        // The observation step offers this number first; after a stored point it shows 1002.
        PutAppInt(kCommonProgram, u"NextNo", 1001);
        // Filling rx.pos does not show a position on a page. The tests send Notify 12 for that,
        // which is how they get "no position yet" and "with a position" from the same data.
        rx.pos.latitude = rx.lat;
        rx.pos.longitude = rx.lon;
        rx.pos.height = rx.h;
        rx.pos.satellites = 9;
        // The comma operator counts the call and returns 0 to the page. The lambda captures the
        // fixture, so the hook needs the fixture alive whenever the link calls it.
        Link().dialup = [this] { return ++dialups, 0; };
        Link().dialcut = [this] { return ++dialcuts, 0; };
        // Keeps the connect flag of each call in order, so a connection made and then cut reads as
        // 1, 0.
        Link().ntripConnect = [this](HWND, int connect) {
            ntripCalls.push_back(connect);
            return 0;
        };
        // The kind alone is kept; the three coordinates handed over with it are not checked by
        // these tests.
        Link().vrsMode = [this](int kind, double, double, double) {
            vrsModes.push_back(kind);
            return 0;
        };
    }
    // Slot of the page now in the frame, 0 when there is none. The cast is unchecked, so the
    // handle must be that of the RoverFrame itself and not of a page or control.
    static int Slot(HWND frame) {
        const RoverPage* page = static_cast<RoverFrame*>(CWnd::FromHandle(frame))->Page();
        return page ? page->Slot() : 0;
    }
    // True once the modal loop has been told to stop. The window can still exist then, so IsWindow
    // would not answer this.
    static bool Ended(HWND frame) { return !CWnd::FromHandle(frame)->ContinueModal(); }
    // IsWindowVisible also looks at the parents: a control on a hidden page counts as not shown
    // even if its own style says visible.
    static bool Shown(HWND frame, int id) { return IsWindowVisible(find_control(frame, id)) != FALSE; }
    static std::u16string Text(HWND frame, int id) { return text_of(find_control(frame, id)); }
    // The number kept behind a row of the steps list: 1 marks a step the chosen device passes
    // over, 0 one that is visited.
    static LPARAM ItemData(HWND frame, int row) {
        LVITEM item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessage(find_control(frame, IDC_WIZ_STEPS), LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        return item.lParam;
    }
    // Starting at -1 makes the search include the first row. The result is -1 when no row is
    // selected.
    static int SelectedStep(HWND frame) {
        return static_cast<int>(SendMessage(find_control(frame, IDC_WIZ_STEPS), LVM_GETNEXTITEM,
                                            static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // The steps list ends at a whole row: the pixels under its header are a whole number of rows.
    static void ExpectWholeSteps(HWND frame) {
        HWND list = find_control(frame, IDC_WIZ_STEPS);
        RECT row{};
        // LVM_GETITEMRECT reads from left which rectangle is wanted before it overwrites the
        // structure. The top visible row is asked for, so row.top is the lower edge of the header
        // even in a scrolled list.
        row.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, SendMessage(list, LVM_GETTOPINDEX, 0, 0),
                                reinterpret_cast<LPARAM>(&row)));
        RECT client{};
        GetClientRect(list, &client);
        // With 20-pixel rows, for example, 140 pixels under the header leave no remainder and
        // pass, while 150 leave 10, a row cut in half.
        EXPECT_EQ((client.bottom - row.top) % (row.bottom - row.top), 0)
            << client.bottom - row.top << " pixels of " << row.bottom - row.top << "-pixel steps";
        // A list with no room under its header would also give remainder 0, so at least one whole
        // row is required as well.
        EXPECT_GE(client.bottom - row.top, row.bottom - row.top);
    }
    // A button of the page pressed even where the diagram covers it.
    static void Press(HWND frame, int id) {
        HWND button = find_control(frame, id);
        // The command goes straight to the button's parent, so neither a window above the button
        // nor its disabled state stops it. What the page does then is decided by its own handler,
        // which is what the tests with Press check.
        SendMessage(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(button));
        testkit::pump();
    }
    // The point typed and the record button pressed; the boxes it raised.
    std::vector<std::u16string> Request(HWND frame, const char16_t* number) {
        SetWindowText(find_control(frame, IDC_WIZ_NO), number);
        // Cleared after the number is typed and right before the message, so the result holds just
        // what this request raised. An empty result means the request was accepted.
        boxes.clear();
        Notify(frame, 322);
        return boxes;
    }
    static int Beeps(int number, int flag) {
        // Counts over the whole sound log, so a caller that wants the beeps of one step has to
        // call sound_log_clear before it.
        int n = 0;
        for (const SoundEvent& e : sound_log())
            n += e.kind == SoundEvent::Kind::NumberedBeep && e.number == number && e.flag == flag;
        return n;
    }
    // From the first page through the settings, antenna and base steps (base 1 chosen).
    void ToBaseStep(HWND frame) {
        // A failed ASSERT leaves this helper but not the test that called it, so callers wrap it
        // in ASSERT_NO_FATAL_FAILURE. It needs the first page switched on, a registered base of
        // the program and a connected receiver; otherwise 次へ does not get through.
        ASSERT_EQ(Slot(frame), kSlotVrsNotice);
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizardCheck);
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizAntenna);
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizBase);
    }
    // On to the observation step (no call step for a radio link).
    void ToObsStep(HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToBaseStep(frame));
        tap(find_control(frame, IDC_PAGE_NEXT));
        // The call step comes up when the device makes calls, so its tap depends on the slot
        // really reached. No call is placed on the way.
        if (Slot(frame) == kSlotWizDial)
            tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizObs);
    }
    // A frame still open after what should have ended it is failed and closed.
    static void ExpectEnded(HWND frame) {
        if (Ended(frame))
            return;
        // ADD_FAILURE is not fatal, so the next line still runs and closes the frame; a fatal
        // assertion would return first and leave it open.
        ADD_FAILURE() << "the program did not end on slot " << Slot(frame);
        SendMessage(frame, kWmPageNav, kSlotVrsNotice, kNavEnd);
    }

    // Written by the hooks from SetUp. A page's button has reached the link when its count or list
    // has grown.
    int dialups = 0, dialcuts = 0;
    std::vector<int> ntripCalls, vrsModes;
};

// Plain rule functions, so no frame and no fixture: the text of a base row, the distance question,
// and the comparison that decides whether a run can be taken over.
TEST(ObsWizardRules, BaseRowsDistancesAndTheSameRun) {
    // The number is set to the right in six places and the name is filled up with blanks on its
    // right. A six-digit number uses its whole field, and an empty name still gives a full-width
    // row.
    EXPECT_EQ(BaseRowText(12, u"基準"), u"   12:基準              ");
    EXPECT_EQ(BaseRowText(123456, u""), u"123456:                ");
    // The limits themselves pass; one millimetre more asks.
    EXPECT_EQ(FarFromBaseQuestion(false, 500.0), nullptr);
    // The flag picks limit and wording together: false asks beyond 500 m, true beyond 3000 m. Null
    // means there is nothing to ask.
    EXPECT_NE(FarFromBaseQuestion(false, 500.001), nullptr);
    EXPECT_EQ(FarFromBaseQuestion(true, 3000.0), nullptr);
    EXPECT_EQ(std::u16string(FarFromBaseQuestion(true, 3000.001)),
              u"指示された基準局データと\n現在地は3km以上離れています。\n作業を続けますか？");
    // The starting run for the comparisons below. Fields not set here keep the record's defaults,
    // which matters to the changes that follow.
    records::ObsRunRec a;
    a.baseNumber = 1;
    a.baseAntennaHeight = 1.8;
    a.date = 20261214;
    a.id = 1;
    records::ObsRunRec b = a;
    b.id = 2;
    EXPECT_TRUE(SameRun(a, b)) << "the id is not compared";
    // One entry for each field whose change must make a run a different one. The new value has to
    // differ from the one in the starting run: marker = 0 proves something because the default is
    // not 0. The 1e-9 shows that heights are compared exactly and not to the millimetre, and index
    // 20 that a serial is compared beyond its first characters. A field newly added to SameRun
    // needs an entry here.
    const std::vector<void (*)(records::ObsRunRec&)> changes = {
        [](records::ObsRunRec& r) { r.baseNumber = 2; },
        [](records::ObsRunRec& r) { r.baseReceiverModel[0] = u'X'; },
        [](records::ObsRunRec& r) { r.baseReceiverSerial[20] = u'X'; },
        [](records::ObsRunRec& r) { r.baseAntennaType = 3; },
        [](records::ObsRunRec& r) { r.baseAntennaSerial[0] = u'X'; },
        [](records::ObsRunRec& r) { r.baseAntennaHeight += 1e-9; },
        [](records::ObsRunRec& r) { r.marker = 0; },
        [](records::ObsRunRec& r) { r.roverAntennaType = 7; },
        [](records::ObsRunRec& r) { r.roverAntennaSerial[3] = u'X'; },
        [](records::ObsRunRec& r) { r.date = 20261215; },
    };
    // Each pass changes a fresh copy, so one change cannot hide another. The printed index leads
    // to the entry that was not noticed.
    for (size_t i = 0; i < changes.size(); ++i) {
        records::ObsRunRec c = a;
        changes[i](c);
        EXPECT_FALSE(SameRun(a, c)) << i;
    }
}

// Compares the summary as item and value pairs without opening a frame: first in-range settings as
// a complete list, then values past the ends, then the rows for a caster.
TEST_F(ObsWizard, SettingsSummaryRowsClampEveryList) {
    StartProgram(kProgramRtk, u"RTK観測");
    // Loaded before the fields are set by hand, so the load does not replace them.
    LoadGeneralSettings();
    Settings().datum = 0;
    Settings().zone = 9;
    Settings().geoid = 1;
    Settings().device = kDeviceRadioModem;
    // Port, speed and parity come first, in this order. The port counts from one, so 2 reads ポート2,
    // while the speed is a place in a list, where 4 is 19200 bps. Parity 2 reads なし.
    gnsscommon::StoreRadio(1, {2, 4, 2, 0});
    SetIntJkn(u"SaveEpocFlg", 1);
    SetIntJkn(u"SaveEpoc", 5);
    SetIntJkn(u"SaveHensaFlg", 0);
    EXPECT_EQ(SettingsSummary(), (Summary{{u"測地系", u"世界測地系"},
                                          {u"座標系", u"9系"},
                                          {u"ジオイド補正", u"する"},
                                          {u"通信機器", u"RM-24"},
                                          {u"受信機ポート", u"ポート2"},
                                          {u"通信速度", u"19200 bps"},
                                          {u"パリティ", u"なし"},
                                          {u"エポック数", u"5回"},
                                          {u"偏差制限", u"設定なし"}}));
    // Values beyond the lists show their nearest ends.
    Settings().datum = 1;
    // A device below the list falls back to its first entry, RM-24; the 9 set further down falls
    // to the last, the Ntrip entry.
    Settings().device = -1;
    // Port 0 is raised to ポート1, speed 9 lowered to the last entry, 115200 bps, and parity 7
    // lowered to the last, なし.
    SetRadioJkn(1, 0, 9, 7, 0);
    // The count of 5 from above is still stored; the flag alone turns the row into 設定なし. The
    // deviation limits below work the same way, shown once their flag is 1.
    SetIntJkn(u"SaveEpocFlg", 0);
    SetIntJkn(u"SaveHensaFlg", 1);
    SetIntJkn(u"SaveHensaH", 20);
    SetIntJkn(u"SaveHensaV", 30);
    Summary rows = SettingsSummary();
    // Fatal, because the lines below index the rows and would read past the end of a shorter list.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].second, u"日本測地系");
    EXPECT_EQ(rows[3].second, u"RM-24");
    EXPECT_EQ(rows[4].second, u"ポート1");
    EXPECT_EQ(rows[5].second, u"115200 bps");
    EXPECT_EQ(rows[6].second, u"なし");
    EXPECT_EQ(rows[7].second, u"設定なし");
    EXPECT_EQ(rows[8].second, u"水平:20、鉛直:30");
    Settings().device = 9;
    EXPECT_EQ(SettingsSummary()[3].second, u"インターネット(Ntrip)");

    // VRS over a caster: the provider, then the entry, the format and the address; no password.
    StartProgram(kProgramVrs, u"VRS観測");
    Settings().device = kDeviceNtrip;
    ASSERT_EQ(SetVrsServer(1), 0);
    // The format is given as a number: 3 reads CMR+ in the summary, and 1 in the caster test below
    // reads RTCM 3.0.
    ASSERT_EQ(GpsCommNtripSetParam(u"VRS-3", u"caster.example", 2101, u"user", u"s3cret", 3, 0, u"MNT"), 0);
    rows = SettingsSummary();
    // Four caster rows stand from index 4 where the radio had three for port, speed and parity, so
    // nine rows become ten.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[4], (std::pair<std::u16string, std::u16string>{u"補正情報配信会社", u"ＮＧＤＳ"}));
    EXPECT_EQ(rows[5], (std::pair<std::u16string, std::u16string>{u"接続設定", u"VRS-3"}));
    EXPECT_EQ(rows[6], (std::pair<std::u16string, std::u16string>{u"補正データ種類", u"CMR+"}));
    EXPECT_EQ(rows[7], (std::pair<std::u16string, std::u16string>{u"アドレス", u"caster.example"}));
    // Searches inside every value and not for an equal one, so a password joined to other text
    // would be found too.
    for (const auto& [item, value] : rows)
        EXPECT_EQ(value.find(u"s3cret"), std::u16string::npos) << "no row shows the password";
}

// Three starts of the program: without a usable base, with one, and with the first page switched
// off. The single base added here belongs to the VRS base program, so it is missing for the RTK
// run and present for the VRS runs.
TEST_F(ObsWizard, FirstPageNeedsARegisteredBase) {
    // No base of the RTK base program (a VRS base does not count): 次へ cannot leave the page.
    AddRtkBase(1, 120.0, 0.0, 999.0, kVrsBaseProgram);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_EQ(Slot(frame), kSlotVrsNotice);
        EXPECT_EQ(Text(frame, IDC_PAGE_TITLE), u"RTK観測");
        EXPECT_EQ(Text(frame, IDC_WIZ_PREP_TEXT), u"ＲＴＫ観測を始める前には、\n予め使用する基準点を\n"
                                                  u"「ＲＴＫ基準局設置」にて\n登録しておいてください。");
        const std::u16string steps[] = {u"①観測の前に", u"②設定確認", u"③ｱﾝﾃﾅ設定", u"④基準点選択",
                                        u"⑤通話接続",   u"⑥観測",     u"⑦通話切断"};
        ASSERT_EQ(Rows(frame, IDC_WIZ_STEPS), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(Cell(frame, IDC_WIZ_STEPS, i, 0), steps[i]) << i;
            // Rows 4 and 6 are 通話接続 and 通話切断. With a radio both carry 1, with the phone further
            // down both carry 0.
            EXPECT_EQ(ItemData(frame, i), i == 4 || i == 6 ? 1 : 0) << "the radio passes over the calls";
        }
        EXPECT_EQ(SelectedStep(frame), 0);
        ExpectWholeSteps(frame);
        EXPECT_FALSE(Enabled(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(SendMessage(find_control(frame, IDC_WIZ_PREP_HIDE), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        testkit::save_screenshot("kinobs_wiz_prep_no_base");
        // Press gets past the disabled button, so this checks that the page itself refuses to go
        // on and not just that its button is grey.
        Press(frame, IDC_PAGE_NEXT);
        EXPECT_EQ(Slot(frame), kSlotVrsNotice) << "only 中止 leaves";
        // 中止 without a call ends at once.
        tap(find_control(frame, IDC_PAGE_END));
        EXPECT_TRUE(boxes.empty());
        ExpectEnded(frame);
    });
    // VRS with a base: the page can be switched off for next time.
    SetGpsRadio(1, kDevicePhone);
    Run(kProgramVrs, [&](HWND frame) {
        EXPECT_EQ(Text(frame, IDC_WIZ_PREP_TEXT), u"ＶＲＳ観測を始める前には、\n予め使用する仮想基準点を\n"
                                                  u"「ＶＲＳ基準局設置」にて\n登録しておいてください。");
        EXPECT_EQ(ItemData(frame, 4), 0) << "a phone makes the calls";
        EXPECT_EQ(ItemData(frame, 6), 0);
        EXPECT_TRUE(Enabled(frame, IDC_PAGE_NEXT));
        testkit::save_screenshot("kinobs_wiz_prep_vrs");
        tap(find_control(frame, IDC_WIZ_PREP_HIDE));
        tap(find_control(frame, IDC_PAGE_NEXT));
        // The tick takes effect in the settings by the time 次へ has left the page, and 0 means the
        // page is not shown at the next start.
        EXPECT_EQ(Settings().noticePage, 0);
        EXPECT_EQ(Slot(frame), kSlotWizardCheck);
        EXPECT_EQ(SelectedStep(frame), 1);
        // Back still reaches the first page, its box ticked as chosen.
        tap(find_control(frame, IDC_PAGE_BACK));
        EXPECT_EQ(Slot(frame), kSlotVrsNotice);
        EXPECT_EQ(SendMessage(find_control(frame, IDC_WIZ_PREP_HIDE), BM_GETCHECK, 0, 0), BST_CHECKED);
        tap(find_control(frame, IDC_PAGE_END));
        ExpectEnded(frame);
    });
    // Switched off: the program opens on the settings check.
    PutAppInt(kProgramVrs, u"KakuninDisp", 0);
    // The stored value was set to 0 directly above, so this start does not depend on what the run
    // before it saved.
    Run(kProgramVrs, [&](HWND frame) {
        EXPECT_EQ(Slot(frame), kSlotWizardCheck);
        tap(find_control(frame, IDC_PAGE_END));
        ExpectEnded(frame);
    });
}

// Begins on the settings check with no receiver connected, then follows 設定変更 into the environment
// wizard and back, and ends past the point where the work record is written.
TEST_F(ObsWizard, SettingsCheckNeedsTheReceiverOpensTheEnvironmentAndTheWorkRecord) {
    AddRtkBase(1, 120.0, 0.0);
    PutAppInt(kProgramRtk, u"KakuninDisp", 0);
    rx.connected = 0;
    int reloads = 0;
    Link().recParam = [&] { return ++reloads, 0; };
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_EQ(Slot(frame), kSlotWizardCheck);
        EXPECT_EQ(Cell(frame, IDC_WIZ_SUMMARY, 0, 0), u"測地系");
        EXPECT_EQ(Cell(frame, IDC_WIZ_SUMMARY, 0, 1), u"世界測地系");
        EXPECT_EQ(Cell(frame, IDC_WIZ_SUMMARY, 3, 1), u"RM-24");
        // Its last row, "エポック数", shows whole, not cut by the list's foot.
        EXPECT_EQ(formkit::screen_test::cut_row_pixels(find_control(frame, IDC_WIZ_SUMMARY)), 0);
        EXPECT_FALSE(Enabled(frame, IDC_PAGE_NEXT)) << "no receiver";
        ExpectWholeSteps(frame);
        EXPECT_EQ(SelectedStep(frame), 1);
        testkit::save_screenshot("kinobs_wiz_settings_rtk");
        rx.connected = 1;
        // The flag is changed before the message is sent, so the page already finds the receiver
        // connected when it reacts to the message.
        Notify(frame, 2);
        EXPECT_TRUE(Enabled(frame, IDC_PAGE_NEXT));
        // 設定変更 opens the environment wizard; a zone chosen there shows here on the way back.
        tap(find_control(frame, IDC_WIZ_CHANGE));
        ASSERT_NE(find_control(frame, IDC_ENV_WORLD), nullptr) << "on the datum step";
        tap(find_control(frame, IDC_PAGE_NEXT));
        // List places count from zero, so 1 is the second zone, which the summary shows as 2系 on
        // return.
        Select(frame, IDC_ENV_LIST, 1);
        tap(find_control(frame, IDC_PAGE_NEXT));
        // Inside the environment wizard this button leads back to the settings check. The same
        // button on the check itself ends the program, as at the end of this test.
        tap(find_control(frame, IDC_PAGE_END));
        ASSERT_EQ(Slot(frame), kSlotWizardCheck);
        // One reload for the whole visit to the environment wizard, not one for each of its pages.
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(Cell(frame, IDC_WIZ_SUMMARY, 1, 1), u"2系");
        // Looking at and changing settings leaves no work record behind; it is 次へ on this page
        // that creates it.
        EXPECT_EQ(Work().Part(), 0) << "no work record yet";
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(Slot(frame), kSlotWizAntenna);
        EXPECT_NE(Work().Part(), 0) << "次へ writes the work record";
        EXPECT_EQ(Work().job.indirect, 0);
        EXPECT_EQ(Work().job.baseChoice, 1);
        tap(find_control(frame, IDC_PAGE_END));
        ExpectEnded(frame);
    });
}

TEST_F(ObsWizard, AntennaStepStoresTheHeightInWholeMillimetres) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizAntenna);
        EXPECT_EQ(SelectedStep(frame), 2);
        EXPECT_EQ(Text(frame, IDC_WIZ_ANT_HEIGHT), u"1.565");
        testkit::save_screenshot("kinobs_wiz_antenna");
        // Every antenna name of the list whole, the longest ("Velmar 50 GNSS Internal") too.
        testkit::expect_reads_whole(frame);
        // An empty height must be refused before anything is stored or sent: the box comes up, the
        // page stays, and the call count checked below is still 1 after the second, valid try.
        SetWindowText(find_control(frame, IDC_WIZ_ANT_HEIGHT), u"");
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"エラー|アンテナ高を入力してください。"});
        EXPECT_EQ(Slot(frame), kSlotWizAntenna);
        // 1.005 m is 1005 mm, not the 1004 a cut-off product of the binary value gives.
        SetWindowText(find_control(frame, IDC_WIZ_ANT_HEIGHT), u"1.005");
        SetWindowText(find_control(frame, IDC_WIZ_ANT_SERIAL), u"A-77");
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(Slot(frame), kSlotWizBase);
        WCHAR serial[64] = {};
        GetStrJkn(u"RovAntenaSno", serial);
        EXPECT_EQ(GetIntJkn(u"RovAntenaHigt"), 1005);
        EXPECT_EQ(std::u16string(serial), u"A-77");
        // One call from two taps on 次へ: the refused empty height did not reach the link.
        EXPECT_EQ(rx.setAntCalls, 1);
        tap(find_control(frame, IDC_PAGE_BACK));
        EXPECT_EQ(Slot(frame), kSlotWizAntenna);
        // The stored 1005 comes back in metres with three decimals.
        EXPECT_EQ(Text(frame, IDC_WIZ_ANT_HEIGHT), u"1.005");
        tap(find_control(frame, IDC_PAGE_BACK));
        EXPECT_EQ(Slot(frame), kSlotWizardCheck);
        tap(find_control(frame, IDC_PAGE_END));
        ExpectEnded(frame);
    });
}

// Goes through the checks of 次へ one at a time by choice of base, satellite count and position,
// then through taking a run over, declining it, and the limit of 500 runs.
TEST_F(ObsWizard, BaseStepChecksSatellitesGeoidAndDistanceThenOpensOrTakesOverTheRun) {
    // Base 1 lies beyond the 500 m limit and base 2 within it, so the distance question can come
    // up for base 1 alone, and the geoid question for base 2 alone.
    AddRtkBase(1, 600.0, 0.0);
    AddRtkBase(2, 100.0, 0.0, 30.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToBaseStep(frame));
        EXPECT_EQ(SelectedStep(frame), 3);
        std::u16string name;
        gnsscommon::GetPointName(1, &name);
        EXPECT_EQ(ComboText(frame, IDC_WIZ_BASE_LIST, 0), BaseRowText(1, name));
        // On first entry the last base in the list is preselected, here base 2. After a run has
        // been opened the step comes back with the base chosen for it.
        EXPECT_EQ(Text(frame, IDC_WIZ_BASE_LIST), ComboText(frame, IDC_WIZ_BASE_LIST, 1)) << "the last";
        EXPECT_EQ(Text(frame, IDC_WIZ_LABEL1), u"Ｘ ：");
        EXPECT_TRUE(Text(frame, IDC_WIZ_VALUE1).ends_with(u"  "));
        EXPECT_EQ(Text(frame, IDC_WIZ_RECEIVER), u"受信機：B100\nｱﾝﾃﾅ高： 1.800m");
        EXPECT_TRUE(Shown(frame, IDC_WIZ_DETAIL));
        tap(find_control(frame, IDC_WIZ_DETAIL));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].starts_with(u"詳細情報|登録日時　　："));
        EXPECT_NE(boxes[0].find(u"\n\nアンテナ高　：1.800m\n"), std::u16string::npos);
        tap(find_control(frame, IDC_WIZ_DISPLAY));
        EXPECT_EQ(Text(frame, IDC_WIZ_LABEL1), u"緯度：");
        testkit::save_screenshot("kinobs_wiz_base_rtk");
        tap(find_control(frame, IDC_WIZ_DISPLAY));

        // Base 2 carries a geoid height and the program does not correct: asked, No stays.
        boxes.clear();
        // Replies are lined up before the tap, since the question is raised and answered while the
        // tap is handled.
        answers = {IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(boxes,
                  std::vector<std::u16string>{
                      u"警告|指示された基準局データとジオイド補正の設定が違います。\n作業を続けますか？"});
        EXPECT_EQ(Slot(frame), kSlotWizBase);

        // Base 1, 600 m away: four satellites are refused.
        Select(frame, IDC_WIZ_BASE_LIST, 0);
        // The count must be at least 5, so 4 is the highest that is refused and the 5 below the
        // lowest that passes.
        rx.satellites = 4;
        boxes.clear();
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(boxes, std::vector<std::u16string>{
                             u"エラー|衛星を5個以上捕捉できる\n場所で作業を行ってください。"});
        EXPECT_EQ(Slot(frame), kSlotWizBase);
        // Five pass; with no position yet nothing is measured and the run opens.
        rx.satellites = 5;
        boxes.clear();
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(boxes, std::vector<std::u16string>{});
        ASSERT_EQ(Slot(frame), kSlotWizObs);
        EXPECT_EQ(Work().SessionCount(), 1);
        // chosenBase is the row in the list, counted from zero, while CurrentBase gives the base's
        // number: row 0 holds base 1.
        EXPECT_EQ(Work().job.chosenBase, 0);
        EXPECT_EQ(Work().CurrentBase(), 1);

        // Back with a position: 600 m asks; No stays, Yes takes the same run over when asked.
        tap(find_control(frame, IDC_PAGE_BACK));
        ASSERT_EQ(Slot(frame), kSlotWizBase);
        EXPECT_EQ(Text(frame, IDC_WIZ_BASE_LIST), ComboText(frame, IDC_WIZ_BASE_LIST, 0)) << "the chosen";
        // With the position delivered the distance can be measured, 600 m against the limit of 500
        // m. The same tap went through without a question before.
        Notify(frame, 12);
        boxes.clear();
        answers = {IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(boxes,
                  std::vector<std::u16string>{u"警告|指示された基準局データと\n現在地は500m以上離れています。"
                                              u"\n作業を続けますか？"});
        EXPECT_EQ(Slot(frame), kSlotWizBase);
        boxes.clear();
        // Answered in the order asked: first the distance, then whether to take over the last run.
        // The second question comes up because the stored run matches the one about to be opened.
        answers = {IDYES, IDYES};
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], u"確認|直前の観測作業を引き継ぎますか？");
        EXPECT_EQ(Slot(frame), kSlotWizObs);
        EXPECT_EQ(Work().SessionCount(), 1) << "taken over";
        // A take-over declined stores a new run.
        tap(find_control(frame, IDC_PAGE_BACK));
        // Distance accepted, take-over declined, so a second run is stored although it equals the
        // first.
        answers = {IDYES, IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(Slot(frame), kSlotWizObs);
        EXPECT_EQ(Work().SessionCount(), 2);
        records::ObsRunRec run;
        // Runs are counted from zero, so 1 is the one just added. Its antenna type 85 is the value
        // set in SetUp.
        ASSERT_EQ(Work().GetSession(1, &run), 0);
        EXPECT_EQ(run.method, 0);
        EXPECT_EQ(run.baseNumber, 1);
        EXPECT_EQ(run.baseAntennaHeight, 1.8);
        EXPECT_EQ(run.roverAntennaType, 85);
        EXPECT_EQ(run.date, gnsscommon::TodayYmd());

        // With 500 runs stored no run can be opened: the surveyor is told why and the program ends.
        for (int i = Work().SessionCount(); i < 500; ++i) {
            // Copies of the last run, so the newest stored run still matches and the take-over
            // question comes up again. Starting at 2, the loop adds 498 and reaches the limit
            // exactly.
            records::ObsRunRec r = run;
            // Each copy needs its own id; the cast only fits NextId to the 16-bit field.
            r.id = static_cast<int16_t>(Work().NextId());
            ASSERT_EQ(Work().AddSession(r), 0);
        }
        tap(find_control(frame, IDC_PAGE_BACK));
        boxes.clear();
        // The take-over has to be declined here: taking the last run over stores nothing new and
        // would not meet the limit. The box about the limit therefore comes third.
        answers = {IDYES, IDNO};
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(
            boxes[2],
            u"エラー|観測作業の登録数が上限(500)に達しています。\n新しい作業記録で作業を行ってください。");
        ExpectEnded(frame);
    });
}

// The whole life of the observation step over a radio: the hint timer, the fix display, the checks
// of the record button, a stored point, a failed write, the diagram and the way out.
TEST_F(ObsWizard, ObservationStepStoresPointsAndFollowsTheLink) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObsStep(frame));
        // The page object is found through the parent of one of its controls, because the fix
        // count and the diagram are reached through it and not through a window text.
        auto* page =
            static_cast<WizObsDialog*>(CWnd::FromHandle(GetParent(find_control(frame, IDC_WIZ_HINT))));
        EXPECT_EQ(SelectedStep(frame), 5);
        EXPECT_EQ(Text(frame, IDC_WIZ_LABEL1), u"Ｘ ：");
        EXPECT_EQ(Text(frame, IDC_WIZ_VALUE1), u"") << "no position yet";
        EXPECT_EQ(Text(frame, IDC_WIZ_NO), u"1001");
        EXPECT_TRUE(Shown(frame, IDC_WIZ_RED));
        EXPECT_FALSE(Shown(frame, IDC_WIZ_BLUE));
        const std::u16string hint0 =
            u"左記のアイコン表示が\n青になれば[GPS-REC]\nボタンを押してデータ\nを記録します。";
        const std::u16string hint1 =
            u"アイコンの赤表示が\n数分続く場合は、\n[再初期化]ボタンを\n押してください。";
        EXPECT_EQ(Text(frame, IDC_WIZ_HINT), hint0);
        testkit::save_screenshot("kinobs_wiz_obs_rtk_start");
        // The hint alternates every ten seconds without any position.
        testkit::advance(9000);
        // Nine seconds are one short of the change, and the second added below completes the ten;
        // together they pin the moment and not just that the text changes.
        EXPECT_EQ(Text(frame, IDC_WIZ_HINT), hint0);
        testkit::advance(1000);
        EXPECT_EQ(Text(frame, IDC_WIZ_HINT), hint1);
        testkit::advance(10000);
        EXPECT_EQ(Text(frame, IDC_WIZ_HINT), hint0);

        // Fixed and float, the fixes counted, a position with the tracking sound.
        Notify(frame, 303);
        // Message 303 turns the icon blue for a fixed solution and 302, sent later, turns it back
        // to red.
        EXPECT_FALSE(Shown(frame, IDC_WIZ_RED));
        EXPECT_TRUE(Shown(frame, IDC_WIZ_BLUE));
        // Three fixes are counted here, and the same 3 is expected further down as the count in
        // the stored record.
        for (int i = 0; i < 3; ++i)
            Notify(frame, 301);
        EXPECT_EQ(page->FixCount(), 3);
        // Cleared so that the beep counted next comes from this position alone.
        sound_log_clear();
        Notify(frame, 12);
        EXPECT_EQ(Beeps(1, 0), 1);
        double x = 0, y = 0, e = 0;
        // The expected coordinates are computed from the receiver's position, with datum 0 and
        // zone 9, and not read back from the page.
        ASSERT_EQ(gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x, &y, &e), 0);
        EXPECT_EQ(Text(frame, IDC_WIZ_VALUE1), gnsscommon::FormatFixed(x, 3) + u"  ");
        EXPECT_EQ(Text(frame, IDC_WIZ_VALUE3), gnsscommon::FormatFixed(e, 3));
        testkit::save_screenshot("kinobs_wiz_obs_rtk_fixed");
        Notify(frame, 302);
        EXPECT_TRUE(Shown(frame, IDC_WIZ_RED));

        // The record button's checks, then the link collects.
        EXPECT_EQ(Request(frame, u""),
                  std::vector<std::u16string>{u"入力エラー|観測点Noを入力してください。"});
        // Number 1 is the base of this run, and a point may not be stored under it.
        EXPECT_EQ(Request(frame, u"1"), std::vector<std::u16string>{u"入力エラー|基準局と同一Noです。"});
        EXPECT_EQ(rx.recOn, 0);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        // An accepted request only switches the recording on. The point is stored when the link
        // reports the end with message 321, so the observation count is checked after that.
        EXPECT_EQ(rx.recOn, 1);
        sound_log_clear();
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 1);
        records::RtkObsRec stored;
        ASSERT_EQ(Work().GetObservation(0, &stored), 0);
        EXPECT_EQ(stored.point, 1001);
        // The observation carries the id of the run it belongs to, here the latest one.
        EXPECT_EQ(stored.id, Work().LastId());
        EXPECT_EQ(stored.kind, 0);
        EXPECT_EQ(stored.inPointList, 1);
        EXPECT_EQ(stored.count, 3);
        EXPECT_EQ(stored.antennaHeight, 1.565);
        EXPECT_EQ(Beeps(0, 1), 1);
        // In the coordinate list to the millimetre, independently rounded.
        std::u16string name;
        double px = 0, py = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(1001, &name, &px, &py), 0);
        // The list holds whole millimetres, so the exact x is rounded the same way before
        // comparing: 12.3456 would be expected as 12.346.
        EXPECT_DOUBLE_EQ(px, std::round(x * 1000.0) / 1000.0);
        EXPECT_DOUBLE_EQ(py, std::round(y * 1000.0) / 1000.0);
        EXPECT_EQ(Text(frame, IDC_WIZ_NO), u"1002");
        // The diagram has its own copy of the point; it must show the rounded coordinates of the
        // list, not the unrounded ones of the receiver.
        double dx = 0, dy = 0;
        ASSERT_EQ(KakWin_GetPntCrd(1001, &dx, &dy), 0) << "in the diagram";
        EXPECT_DOUBLE_EQ(dx, px);
        EXPECT_DOUBLE_EQ(dy, py);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{u"入力エラー|観測済みです。"});

        // A refused write: said, nothing stored, the number kept.
        EXPECT_EQ(Request(frame, u"1002"), std::vector<std::u16string>{});
        boxes.clear();
        // The first file operation of any kind from here on fails as on a full disk. It is set
        // after the request, so the failure falls into the storing, and reset before the checks so
        // that later writes work again.
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        Notify(frame, 321);
        file_ops::reset();
        EXPECT_EQ(boxes,
                  std::vector<std::u16string>{u"書き込みエラー|データを書き込む事ができませんでした。\n"
                                              u"本機のメモリ残量を確認してください"});
        EXPECT_EQ(Work().ObservationCount(), 1);
        EXPECT_EQ(Text(frame, IDC_WIZ_NO), u"1002");

        // Latitude and longitude; the diagram over the page holds the buttons back.
        tap(find_control(frame, IDC_WIZ_DISPLAY));
        EXPECT_EQ(Text(frame, IDC_WIZ_LABEL1), u"緯度：");
        tap(find_control(frame, IDC_WIZ_DIAGRAM));
        EXPECT_TRUE(IsWindowVisible(page->Diagram().GetSafeHwnd()));
        testkit::save_screenshot("kinobs_wiz_obs_diagram");
        // A tap would land on the diagram, so the command is sent directly; the page must ignore
        // it as long as the diagram is up.
        Press(frame, IDC_PAGE_NEXT);
        EXPECT_EQ(Slot(frame), kSlotWizObs);
        page->Diagram().Show(0);
        // 点一覧 and 再初期化 stop the recording first.
        const int offs = rx.recOff;
        // Registered before the tap, because the list is modal and the tap does not come back
        // until the list has been closed.
        testkit::on_next_modal([](HWND dialog) {
            testkit::save_screenshot("kinobs_wiz_obs_point_list");
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        tap(find_control(frame, IDC_WIZ_POINT_LIST));
        tap(find_control(frame, IDC_WIZ_RESTART));
        // One stop from opening the list and one from 再初期化.
        EXPECT_EQ(rx.recOff, offs + 2);
        EXPECT_EQ(rx.restarts, std::vector<int>{1});
        // 観測終了 with a radio ends the program.
        tap(find_control(frame, IDC_PAGE_NEXT));
        ExpectEnded(frame);
    });
}

// With the overwrite check on, a point observed under a held number: いいえ keeps the listed point
// and the step says it was not stored, as the observation screen does; the observation is kept
// and the number moves on.
TEST_F(ObsWizard, ObservationStepSaysADeclinedOverwriteOfThePoint) {
    AddRtkBase(1, 120.0, 0.0);
    // Stored before the program starts, under the number the step will offer first. The point is
    // in the list but has no observation, so it leads to the overwrite question and not to 観測済みです。
    ASSERT_EQ(gnsscommon::PutPointXYZ(1001, u"KEEP", 11.0, 12.0, 13.0), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObsStep(frame));
        // The position has to be there before recording, otherwise there would be no coordinates
        // to offer against the listed point.
        Notify(frame, 12);
        ExpectDeclinedOverwriteSaid(frame, IDC_WIZ_NO, 1001);
        EXPECT_EQ(Text(frame, IDC_WIZ_NO), u"1002") << "the number moves on";
        testkit::pump();
        testkit::save_screenshot("kinobs_wiz_obs_declined_overwrite");
        tap(find_control(frame, IDC_PAGE_END));
        ExpectEnded(frame);
    });
}

// Two ways in which a run stops being usable while the step is open: the date changes, which opens
// a new run, and the last free observation is used, which ends the step.
TEST_F(ObsWizard, ObservationStepOpensANewRunAfterMidnightAndEndsAtTheLimit) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObsStep(frame));
        Notify(frame, 12);
        // The first point in the run begun here, the next ones a day later in a new one.
        const records::ObsRunRec run = RecordAcrossMidnight(frame, IDC_WIZ_NO);
        // One run from entering the step and one from the change of date; the points after
        // midnight share the second.
        EXPECT_EQ(Work().SessionCount(), 2);
        EXPECT_EQ(run.baseNumber, 1);

        // The 500th observation ends the step; with a radio that ends the program.
        for (int i = Work().ObservationCount(); i < 499; ++i) {
            // Filled up to 499 starting from what is already stored, so the next point is the
            // 500th. Numbers from 2000 up stay clear of those recorded by hand.
            records::RtkObsRec r;
            r.id = static_cast<int16_t>(Work().LastId());
            r.point = 2000 + i;
            r.date = gnsscommon::TodayYmd();
            ASSERT_EQ(Work().AddObservation(r), 0);
        }
        // With 499 stored the request still passes. The end comes with storing the 500th, which is
        // kept before the box is shown.
        EXPECT_EQ(Request(frame, u"1004"), std::vector<std::u16string>{});
        boxes.clear();
        Notify(frame, 321);
        EXPECT_EQ(Work().ObservationCount(), 500);
        EXPECT_EQ(boxes,
                  std::vector<std::u16string>{u"確認|制限登録点数まで登録しました。\n観測を終了します。"});
        ExpectEnded(frame);
    });
}

// The other side of the limit: with 500 already stored the request itself is turned down, and
// unlike after the 500th point the step stays open.
TEST_F(ObsWizard, FiveHundredStoredRefuseTheRecordButton) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObsStep(frame));
        // Written straight into the work record while the step is open, so the step does not see a
        // last point stored and does not end by itself.
        for (int i = 0; i < 500; ++i) {
            records::RtkObsRec r;
            r.id = static_cast<int16_t>(Work().LastId());
            r.point = 2000 + i;
            ASSERT_EQ(Work().AddObservation(r), 0);
        }
        EXPECT_EQ(Request(frame, u"1001"),
                  std::vector<std::u16string>{u"エラー|制限登録点数を超えるため登録できません。"});
        // The refusal comes before the link is told to record, so there is no recording left to
        // stop.
        EXPECT_EQ(rx.recOn, 0);
        EXPECT_EQ(Slot(frame), kSlotWizObs);
        tap(find_control(frame, IDC_PAGE_END));
        ExpectEnded(frame);
    });
}

// A call goes up and down in two stages: the button asks the link, and the link's message changes
// the connected state. The test looks between the two for the dialling.
TEST_F(ObsWizard, CallStepsByPhone) {
    SetGpsRadio(1, kDevicePhone);
    AddRtkBase(1, 120.0, 0.0, 999.0, kVrsBaseProgram);
    Run(kProgramVrs, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToBaseStep(frame));
        EXPECT_FALSE(Shown(frame, IDC_WIZ_RECEIVER)) << "RTK only";
        EXPECT_FALSE(Shown(frame, IDC_WIZ_DETAIL));
        testkit::save_screenshot("kinobs_wiz_base_vrs");
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizDial);
        EXPECT_EQ(SelectedStep(frame), 4);
        EXPECT_EQ(Text(frame, IDC_WIZ_CALL_TEXT),
                  u"[通話接続]ボタンを押しＶＲＳ\n配信事業所へ通話を接続します。");
        EXPECT_TRUE(Shown(frame, IDC_WIZ_PHONE_BOOK));
        EXPECT_TRUE(Shown(frame, IDC_WIZ_PHONE_CALL));
        EXPECT_FALSE(Shown(frame, IDC_WIZ_NTRIP_CALL));
        testkit::save_screenshot("kinobs_wiz_dial_phone");
        rx.connected = 0;
        // Again the flag first and the message after it; without a receiver there is nothing to
        // dial with, so the button is greyed.
        Notify(frame, 1);
        EXPECT_FALSE(Enabled(frame, IDC_WIZ_PHONE_CALL));
        rx.connected = 1;
        Notify(frame, 2);
        tap(find_control(frame, IDC_WIZ_PHONE_CALL));
        EXPECT_EQ(dialups, 1);
        // The dial hook has returned 0 by now, but that only means dialling was started. Message
        // 101 is what sets the state to 1.
        EXPECT_EQ(Work().job.connected, 0) << "not before the link says so";
        Notify(frame, 101);
        EXPECT_EQ(Work().job.connected, 1);
        EXPECT_EQ(GetFocus(), find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizObs);
        // Sent once on reaching the observation step, and not yet at the base or call step.
        EXPECT_EQ(vrsModes, std::vector<int>{2}) << "the chosen base to the link";
        testkit::save_screenshot("kinobs_wiz_obs_vrs");
        // 中止 with the call up asks first; No stays.
        answers = {IDNO};
        // The reply is needed because the connected state is still 1; with 0 the same button ends
        // the program without asking.
        tap(find_control(frame, IDC_PAGE_END));
        EXPECT_EQ(boxes.back(), u"確認|通話を切断しましたか？\nプログラムを終了します。\n\nよろしいですか？");
        EXPECT_EQ(Slot(frame), kSlotWizObs);
        // Back leads to the call step, 観測終了 to the hang-up.
        tap(find_control(frame, IDC_PAGE_BACK));
        // Going back does not drop the call, so the two taps that follow lead through the
        // observation step to the hang-up without dialling again.
        EXPECT_EQ(Slot(frame), kSlotWizDial);
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizHangup);
        EXPECT_EQ(Text(frame, IDC_WIZ_CALL_TEXT),
                  u"[通話切断]ボタンを押しＶＲＳ\n配信事業所と通話を切断します。");
        EXPECT_EQ(Text(frame, IDC_PAGE_NEXT), u"完了");
        testkit::save_screenshot("kinobs_wiz_hangup_phone");
        tap(find_control(frame, IDC_WIZ_PHONE_CALL));
        EXPECT_EQ(dialcuts, 1);
        // As with dialling, cutting is finished by a message: 103 sets the state back to 0, and 完了
        // then ends the program.
        Notify(frame, 103);
        EXPECT_EQ(Work().job.connected, 0);
        tap(find_control(frame, IDC_PAGE_NEXT));
        ExpectEnded(frame);
    });
}

// Over a caster there is no message to wait for: the state follows at once from the return value
// of the connect call. The button for it takes the place of the phone controls on both call steps.
TEST_F(ObsWizard, CallStepsByCaster) {
    SetGpsRadio(1, kDeviceNtrip);
    ASSERT_EQ(GpsCommNtripSetParam(u"VRS-3", u"caster.example", 2101, u"user", u"s3cret", 1, 0, u"MNT"), 0);
    AddRtkBase(1, 120.0, 0.0, 999.0, kVrsBaseProgram);
    Run(kProgramVrs, [&](HWND frame) {
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizardCheck);
        EXPECT_EQ(Cell(frame, IDC_WIZ_SUMMARY, 5, 1), u"VRS-3");
        EXPECT_EQ(Cell(frame, IDC_WIZ_SUMMARY, 6, 1), u"RTCM 3.0");
        testkit::save_screenshot("kinobs_wiz_settings_ntrip");
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizDial);
        EXPECT_FALSE(Shown(frame, IDC_WIZ_PHONE_BOOK));
        EXPECT_FALSE(Shown(frame, IDC_WIZ_PHONE_CALL));
        EXPECT_FALSE(Shown(frame, IDC_WIZ_PHONE_NOTE));
        EXPECT_TRUE(Shown(frame, IDC_WIZ_NTRIP_CALL));
        testkit::save_screenshot("kinobs_wiz_dial_ntrip");
        tap(find_control(frame, IDC_WIZ_NTRIP_CALL));
        EXPECT_EQ(ntripCalls, std::vector<int>{1});
        // Already 1 without a Notify in between, unlike the phone, because the hook returned 0.
        EXPECT_EQ(Work().job.connected, 1);
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(Slot(frame), kSlotWizHangup);
        EXPECT_TRUE(Shown(frame, IDC_WIZ_NTRIP_CALL));
        EXPECT_FALSE(Shown(frame, IDC_WIZ_PHONE_CALL));
        testkit::save_screenshot("kinobs_wiz_hangup_ntrip");
        tap(find_control(frame, IDC_WIZ_NTRIP_CALL));
        // The same button connects on the call step and disconnects on the hang-up step, so the
        // flags read 1, then 0.
        EXPECT_EQ(ntripCalls, (std::vector<int>{1, 0}));
        EXPECT_EQ(Work().job.connected, 0);
        // 中止 without the connection ends at once.
        boxes.clear();
        // The state is 0 after the disconnect, so no question is raised, and no reply was lined up
        // for one.
        tap(find_control(frame, IDC_PAGE_END));
        EXPECT_TRUE(boxes.empty());
        ExpectEnded(frame);
    });
}

} // namespace
} // namespace olza::kinobs
