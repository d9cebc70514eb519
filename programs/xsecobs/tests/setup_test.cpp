// The set-up screens headless: the method choice (132), the set-up (142) for the three methods
// with their checks, the line check set from a TS direct or a two-pass TS indirect set-up, the
// TP search (133), and a refused set-up write keeping the set-up screen.

#include "programs/xsecobs/tests/observe_fixture.h"

#include "platform/files/file_ops.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include <algorithm>

namespace olza::xsecobs {
namespace {

using namespace records;

TEST_F(XsecObserveTest, TsDirectFromTheMenuWithItsChecksAndTheOtherMethodsLayout) {
    SetAppJkn(301, u"SokusenChk", u"1");
    ASSERT_NO_FATAL_FAILURE(Start());
    ToObserve();
    ASSERT_NE(Id(IDC_XSEC_TS_DIRECT), nullptr) << "no set-up yet: the method choice";
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"TP[  1/  0]");
    save_screenshot("xsecobs_132_method");

    // Each method lays out its own fields; <前へ goes back to the choice.
    struct Layout {
        int button;
        const char16_t *group, *point, *height;
        int shown, hidden;
        bool line;
    };
    const Layout layouts[] = {
        {IDC_XSEC_TS_INDIRECT, u"ＴＳ間接設置", u"後視点", u"目標高", IDC_XSEC_TARGET, IDC_XSEC_IH, true},
        {IDC_XSEC_LEVEL_SETUP, u"レベル設置", u"後視点", u"後視高", IDC_XSEC_BACK_HEIGHT, IDC_XSEC_HA, false},
        {IDC_XSEC_TS_DIRECT, u"ＴＳ直接設置", u"設置点", u"器械高", IDC_XSEC_IH, IDC_XSEC_TARGET, true},
    };
    const char* shots[] = {"xsecobs_142_ts_indirect", "xsecobs_142_level", "xsecobs_142_ts_direct"};
    for (size_t k = 0; k < std::size(layouts); ++k) {
        const Layout& l = layouts[k];
        if (Id(IDC_XSEC_B1116) != nullptr && Id(IDC_XSEC_SETUP_GROUP) != nullptr)
            tap(Id(IDC_XSEC_B1116));
        tap(Id(l.button));
        testkit::pump();
        ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
        EXPECT_EQ(Text(IDC_XSEC_SETUP_GROUP), l.group);
        EXPECT_EQ(Text(IDC_XSEC_SETUP_POINT_LABEL), l.point);
        EXPECT_EQ(Text(IDC_XSEC_HEIGHT_LABEL), l.height);
        EXPECT_TRUE(Visible(l.shown)) << k;
        EXPECT_FALSE(Visible(l.hidden)) << k;
        EXPECT_EQ(Visible(IDC_XSEC_LINE_ON), l.line) << k;
        EXPECT_EQ(Visible(IDC_XSEC_LINE_NOTE), l.line) << k;
        // "測線チェック機能を使用する" on one line beside its box, and the note's two lines each
        // whole: nothing breaks before "る" or "。".
        EXPECT_TRUE(formkit::screen_test::lines_whole(Id(IDC_XSEC_LINE_ON), 17));
        EXPECT_TRUE(formkit::screen_test::lines_whole(Id(IDC_XSEC_LINE_NOTE)));
        EXPECT_EQ(Text(IDC_XSEC_B1116), u"<前へ");
        EXPECT_EQ(Text(IDC_XSEC_B1115), u"");
        EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"TP[  1/  0]");
        save_screenshot(shots[k]);
    }
    // The known point CL is offered.
    EXPECT_EQ(SendMessage(Id(IDC_XSEC_SETUP_POINT), CB_GETCOUNT, 0, 0), 1);
    EXPECT_TRUE(Checked(IDC_XSEC_LINE_ON));
    EXPECT_EQ(Text(IDC_XSEC_LINE_WIDTH), u"0.10");

    Box box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"設置点名称を入力してください。");
    EXPECT_EQ(box.caption, u"入力エラー");
    Put(IDC_XSEC_SETUP_POINT, u"CL");
    box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"器械高を入力してください。");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_IH));
    Enter(IDC_XSEC_IH, u"1.5");
    // No instrument: the line check cannot start; it is turned off and nothing is written.
    box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"機器と未接続のため測線チェックは行えません");
    EXPECT_EQ(box.caption, u"接続エラー");
    EXPECT_FALSE(Checked(IDC_XSEC_LINE_ON));
    EXPECT_FALSE(Enabled(IDC_XSEC_LINE_WIDTH));
    EXPECT_EQ(Stored().SetupCount(), 0);

    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr) << "the observation follows";
    const auto points = Points(0);
    ASSERT_EQ(points.size(), 1u);
    const XsecSetupRecord s = AsSetup(points[0]);
    EXPECT_EQ(s.method, kXsecTsDirect);
    EXPECT_EQ(Name(s.name), u"CL");
    EXPECT_DOUBLE_EQ(s.height, 1.5);
    EXPECT_EQ(s.horizontal, 0.0);
    WCHAR text[64] = {};
    ASSERT_EQ(GetAppJkn(301, u"SokusenChk", text), 0);
    EXPECT_EQ(std::u16string(text), u"0");

    // Back from the first point: the stored set-up, with 削除 instead of <前へ.
    tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    EXPECT_EQ(Text(IDC_XSEC_IH), u"1.500");
    EXPECT_EQ(Text(IDC_XSEC_B1115), u"削除");
    EXPECT_EQ(Text(IDC_XSEC_B1116), u"");
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"TP[  1/  1]");
    // 削除 answered OK: nothing moves into index 0, so the method choice.
    box = Answer(IDC_XSEC_B1115, IDC_TMB_OC_OK);
    EXPECT_EQ(box.text,
              u"現在のＴＰデータを削除します。削除後は、データを戻す事はできません。よろしいですか？");
    ASSERT_NE(Id(IDC_XSEC_TS_DIRECT), nullptr);
    EXPECT_EQ(Stored().SetupCount(), 0);
}

TEST_F(XsecObserveTest, ARefusedSetupWriteKeepsTheSetupScreen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ToObserve();
    tap(Id(IDC_XSEC_LEVEL_SETUP));
    testkit::pump();
    Put(IDC_XSEC_SETUP_POINT, u"CL");
    Box box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"後視高を入力してください。");
    Enter(IDC_XSEC_BACK_HEIGHT, u"1.234");
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    box = Answer(IDC_XSEC_B1117);
    file_ops::reset();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr) << "stays on the set-up";
    EXPECT_EQ(Id(IDC_XSEC_TAB), nullptr);
    EXPECT_EQ(Text(IDC_XSEC_BACK_HEIGHT), u"1.234");
    EXPECT_EQ(Stored().SetupCount(), 0);
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr);
    EXPECT_EQ(Text(IDC_XSEC_TAB), u"");
    const auto points = Points(0);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(AsSetup(points[0]).method, kXsecLevelSetup);
    EXPECT_DOUBLE_EQ(AsSetup(points[0]).height, 1.234);
}

// A TS direct line along 90° (the cross direction sighted), then the previous line kept; a TS
// indirect line set in two passes, the first sighting refused for lying on the backsight.
TEST_F(XsecObserveTest, LinesSetFromTsDirectAndTwoPassTsIndirect) {
    setobs::SetObsInstrument instrument;
    instrument.Set("status0", 1);
    SetAppJkn(301, u"SokusenChk", u"1");
    ASSERT_NO_FATAL_FAILURE(Start());
    ToObserve();
    tap(Id(IDC_XSEC_TS_DIRECT));
    testkit::pump();
    Put(IDC_XSEC_SETUP_POINT, u"CL");
    Enter(IDC_XSEC_IH, u"1.5");
    instrument.Set("angle1", 324000); // 90°
    Box box = Answer(IDC_XSEC_B1117, IDC_TMB_OC_OK);
    EXPECT_EQ(
        box.text,
        u"測線チェック機能を開始します。横断方向を視準後、[OK]を押してください。(角度のみを取り込みます)"
        u"[キャンセル]を押すと測線チェック機能をOFFにします。");
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr);
    EXPECT_TRUE(Visible(IDC_XSEC_LINE_BOX));

    // The next set-up by 終了: a new one; a second TS direct asks to keep the line.
    tap(Id(IDC_XSEC_B1113));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"TP[  2/  1]");
    tap(Id(IDC_XSEC_TS_DIRECT));
    testkit::pump();
    Put(IDC_XSEC_SETUP_POINT, u"CL");
    Enter(IDC_XSEC_IH, u"1.5");
    box = Answer(IDC_XSEC_B1117, IDC_TMB_YN_YES);
    EXPECT_EQ(box.text, u"前回の測線設定を利用しますか？");
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr);

    // TS indirect after a direct line: no question, the first pass takes the backsight.
    tap(Id(IDC_XSEC_B1113));
    testkit::pump();
    tap(Id(IDC_XSEC_TS_INDIRECT));
    testkit::pump();
    Put(IDC_XSEC_SETUP_POINT, u"CL");
    Put(IDC_XSEC_TARGET, u"1.5");
    Enter(IDC_XSEC_HA, u"0");
    Enter(IDC_XSEC_VA, u"90");
    Enter(IDC_XSEC_SD, u"10");
    instrument.Mark();
    box = Answer(IDC_XSEC_B1117, IDC_TMB_OC_OK);
    EXPECT_EQ(
        box.text,
        u"測線チェック機能を開始します。横断線上点を視準後、[OK]を押してください。(角度と距離を取り込みます)"
        u"[キャンセル]を押すと測線チェック機能をOFFにします。");
    EXPECT_EQ(instrument.Since(), (std::vector<std::string>{"StopDist", "StartDist"}));
    EXPECT_EQ(Stored().SetupCount(), 2) << "the first pass writes nothing";
    // The second sighting on the backsight itself: no line.
    instrument.Set("angle1", 0);
    instrument.Set("angle3", 324000);
    instrument.Set("dist4", 10.0);
    box = EventAnswered(22);
    EXPECT_EQ(box.text, u"測線を設定できませんでした。");
    EXPECT_EQ(box.caption, u"計算エラー");
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    // 次へ> starts again with the first pass; a point 10 m across sets the line.
    Answer(IDC_XSEC_B1117, IDC_TMB_OC_OK);
    instrument.Set("angle1", 324000);
    instrument.Mark();
    Event(22);
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr) << "the set-up is written";
    EXPECT_EQ(Stored().SetupCount(), 3);
    const XsecSetupRecord s = AsSetup(Points(2)[0]);
    EXPECT_EQ(s.method, kXsecTsIndirect);
    EXPECT_DOUBLE_EQ(s.height, 1.5);
    EXPECT_DOUBLE_EQ(s.vertical, 90.0);
    EXPECT_DOUBLE_EQ(s.slope, 10.0);
    const auto since = instrument.Since();
    EXPECT_NE(std::find(since.begin(), since.end(), "SetFrontPointAngle 0 324000"), since.end());

    // A second TS indirect asks.
    tap(Id(IDC_XSEC_B1113));
    testkit::pump();
    tap(Id(IDC_XSEC_TS_INDIRECT));
    testkit::pump();
    Put(IDC_XSEC_SETUP_POINT, u"CL");
    Enter(IDC_XSEC_HA, u"0");
    Enter(IDC_XSEC_VA, u"90");
    Enter(IDC_XSEC_SD, u"10");
    box = Answer(IDC_XSEC_B1117, IDC_TMB_YN_YES);
    EXPECT_EQ(box.text, u"前回の測線設定を利用しますか？");
    EXPECT_EQ(Stored().SetupCount(), 4);
}

// Between the two passes of an indirect line, reports that come on their own (angle changed,
// the backsight distance stopped, a lock) keep the line measurement pending and leave the
// backsight's fields alone; the surveyor's own measuring (40) ends it.
TEST_F(XsecObserveTest, TheIndirectLinePendingOutlivesTheInstrumentsOwnReports) {
    setobs::SetObsInstrument instrument;
    instrument.Set("status0", 1);
    SetAppJkn(301, u"SokusenChk", u"1");
    ASSERT_NO_FATAL_FAILURE(Start());
    ToObserve();
    tap(Id(IDC_XSEC_TS_INDIRECT));
    testkit::pump();
    Put(IDC_XSEC_SETUP_POINT, u"CL");
    Put(IDC_XSEC_TARGET, u"1.5");
    Enter(IDC_XSEC_HA, u"0");
    Enter(IDC_XSEC_VA, u"90");
    Enter(IDC_XSEC_SD, u"10");
    // The first pass, ended by the surveyor measuring again: the next distance is only shown.
    Answer(IDC_XSEC_B1117, IDC_TMB_OC_OK);
    Event(40);
    instrument.Set("dist4", 7.0);
    Event(22);
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    EXPECT_EQ(Text(IDC_XSEC_SD), u"7.000");
    EXPECT_EQ(Stored().SetupCount(), 0);
    // Again, with reports on their own before the line point's distance.
    Enter(IDC_XSEC_SD, u"10");
    Answer(IDC_XSEC_B1117, IDC_TMB_OC_OK);
    instrument.Set("angle1", 324000);
    instrument.Set("angle3", 324000);
    instrument.Set("dist4", 12.0);
    for (int report : {10, 26, 33, 30})
        Event(report);
    EXPECT_EQ(Text(IDC_XSEC_SD), u"10.000") << "the backsight's distance is kept";
    Event(22);
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr) << "the line is set and the set-up written";
    const XsecSetupRecord s = AsSetup(Points(0)[0]);
    EXPECT_DOUBLE_EQ(s.slope, 10.0);
    EXPECT_DOUBLE_EQ(s.horizontal, 0.0);
}

// Event 41 with a slope distance shown records the indirect set-up at once.
TEST_F(XsecObserveTest, MeasureAndGoOnTheIndirectSetup) {
    setobs::SetObsInstrument instrument;
    instrument.Set("status0", 1);
    ASSERT_NO_FATAL_FAILURE(Start());
    ToObserve();
    tap(Id(IDC_XSEC_TS_INDIRECT));
    testkit::pump();
    Put(IDC_XSEC_SETUP_POINT, u"BS");
    Put(IDC_XSEC_TARGET, u"1.2");
    Enter(IDC_XSEC_SD, u"12.345");
    instrument.Set("angle1", 37230);  // 10°20'30"
    instrument.Set("angle3", 325815); // 90°30'15"
    Event(41);
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr);
    const XsecSetupRecord s = AsSetup(Points(0)[0]);
    EXPECT_NEAR(s.horizontal, 10.2030, 1e-9);
    EXPECT_NEAR(s.vertical, 90.3015, 1e-9);
    EXPECT_DOUBLE_EQ(s.slope, 12.345);
    EXPECT_DOUBLE_EQ(s.height, 1.2);
}

// A work record of 100 set-ups: 観測作業へ opens set-up 100, and the TP search cannot start a
// new one; a row picked there opens its set-up.
TEST_F(XsecObserveTest, HundredSetupsOpenTheLastAndTheSearchOffersNoNewOne) {
    int part = 0;
    {
        XsecWork w;
        ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
        for (int i = 0; i < kXsecMaxSetups; ++i) {
            w.SetCurrent(i);
            w.Select(i);
            XsecSetupRecord s;
            s.method = static_cast<uint8_t>(i % 3);
            std::u16string(u"T" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10))).copy(s.name, 6);
            s.height = 1.0;
            ASSERT_EQ(w.WritePoint(0, FromSetup(s)), 0) << i;
        }
        part = w.workNo();
    }
    ASSERT_NO_FATAL_FAILURE(Start(part));
    ToObserve();
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"TP[100/100]");
    EXPECT_EQ(Text(IDC_XSEC_SETUP_GROUP), u"ＴＳ直接設置"); // 99 % 3

    bool newOff = false;
    std::u16string counter, method;
    formkit::screen_test::next_screen([&](HWND dlg) {
        HWND list = GetDlgItem(dlg, IDC_XSEC_PICK_LIST);
        newOff = !IsWindowEnabled(GetDlgItem(dlg, IDC_XSEC_PICK_NEW));
        // The rows come on the 60 ms timer after the screen shows.
        EXPECT_EQ(formkit::screen_test::row_count(list), 0);
        testkit::advance(59);
        EXPECT_EQ(formkit::screen_test::row_count(list), 0);
        testkit::advance(1);
        EXPECT_EQ(formkit::screen_test::row_count(list), 100);
        EXPECT_EQ(text_of(GetDlgItem(dlg, IDC_XSEC_COUNTER)), u"100/100");
        // The given set-up's row is in view; the one above it is picked.
        formkit::screen_test::tap_row(list, 98);
        counter = text_of(GetDlgItem(dlg, IDC_XSEC_COUNTER));
        method = formkit::screen_test::cell(list, 98, 1);
        save_screenshot("xsecobs_133_tp_search");
        formkit::screen_test::tap_caption_ok(dlg);
    });
    tap(Id(IDC_XSEC_B1113));
    testkit::pump();
    EXPECT_TRUE(newOff);
    EXPECT_EQ(counter, u" 99/100");
    EXPECT_EQ(method, u"レベル設置");
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"TP[ 99/100]");
    EXPECT_EQ(Text(IDC_XSEC_SETUP_GROUP), u"レベル設置");
}

} // namespace
} // namespace olza::xsecobs
