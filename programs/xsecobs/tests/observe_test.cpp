// The observation screen (135) headless: both tabs and pages, the flags, the online line check
// in box 1136 (colours by pixel), the checks when a point is recorded (face, line width), a
// refused write keeping the point, insert and delete, the point search (136), the width check's
// two wordings, and the 300th point moving on to the next set-up.

#include "programs/xsecobs/tests/observe_fixture.h"

#include "platform/device/sound.h"
#include "platform/files/file_ops.h"
#include "platform/gdi/draw.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

namespace olza::xsecobs {
namespace {

using namespace records;

class XsecObservationTest : public XsecObserveTest {
protected:
    // A set-up on CL (TS direct, IH 1.500, unless told otherwise) and the observation of its
    // first point.
    void ToObservation(bool lineCheckAnswered = false, int method = IDC_XSEC_TS_DIRECT,
                       int height = IDC_XSEC_IH) {
        ASSERT_NO_FATAL_FAILURE(Start());
        ToObserve();
        tap(Id(method));
        testkit::pump();
        Put(IDC_XSEC_SETUP_POINT, u"CL");
        Enter(height, u"1.5");
        if (lineCheckAnswered)
            Answer(IDC_XSEC_B1117, IDC_TMB_OC_OK);
        else
            tap(Id(IDC_XSEC_B1117));
        testkit::pump();
        ASSERT_NE(Id(IDC_XSEC_TAB), nullptr);
    }
    static void Sight(const char16_t* ha, const char16_t* va, const char16_t* sd) {
        Enter(IDC_XSEC_HA, ha);
        Enter(IDC_XSEC_VA, va);
        Enter(IDC_XSEC_SD, sd);
    }
    static COLORREF Pixel(int id, int x, int y) {
        HDC dc = GetDC(Id(id));
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(Id(id), dc);
        return c;
    }
};

TEST_F(XsecObservationTest, TabsPagesFlagsAndRecordedPoints) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  1/  0]");
    EXPECT_FALSE(Visible(IDC_XSEC_LINE_BOX)) << "no instrument";
    EXPECT_EQ(Text(IDC_XSEC_B1112), u"P2→");
    EXPECT_EQ(Text(IDC_XSEC_B1113), u"終了");
    EXPECT_EQ(Text(IDC_XSEC_B1117), u"次へ>");
    EXPECT_TRUE(Checked(IDC_XSEC_CONNECT_FLAG));
    EXPECT_FALSE(Enabled(IDC_XSEC_AUX)) << "結線 excludes 補助";
    EXPECT_FALSE(Enabled(IDC_XSEC_TP_NAME));
    save_screenshot("xsecobs_135_ts_page0");

    // Missing fields, then a face-2 reading.
    Box box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"水平角を入力してください。");
    Sight(u"270", u"180", u"4.5");
    box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"正側で観測してください。");
    EXPECT_EQ(box.caption, u"エラー");
    Enter(IDC_XSEC_VA, u"90");
    Put(IDC_XSEC_MEMO, u"HB1.5");
    tap(Id(IDC_XSEC_TP));
    EXPECT_TRUE(Enabled(IDC_XSEC_TP_NAME));
    Enter(IDC_XSEC_TP_NAME, u"TP1");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  2/  1]");
    EXPECT_EQ(Text(IDC_XSEC_MEMO), u"");

    // The pole tab: 前点と連続 ticked, pile length stored as 0.
    ChooseTab(1);
    EXPECT_TRUE(Checked(IDC_XSEC_CONTINUOUS));
    EXPECT_TRUE(Visible(IDC_XSEC_POLE_DIST));
    EXPECT_FALSE(Visible(IDC_XSEC_HA));
    save_screenshot("xsecobs_135_pole_page0");
    box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"距離を入力してください。");
    Enter(IDC_XSEC_POLE_DIST, u"1.2");
    Enter(IDC_XSEC_POLE_HEIGHT, u"-0.3");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  3/  2]");
    EXPECT_EQ(SendMessage(Id(IDC_XSEC_TAB), TCM_GETCURSEL, 0, 0), 1) << "the pole is carried";

    auto points = Points(0);
    ASSERT_EQ(points.size(), 3u);
    const XsecObsRecord& ts = points[1];
    EXPECT_EQ(ts.method, kXsecTsObs);
    EXPECT_EQ(ts.tp, 1);
    EXPECT_EQ(Name(ts.tpName), u"TP1");
    EXPECT_EQ(Name(ts.memo), u"HB1.5");
    EXPECT_EQ(ts.connect, 1);
    EXPECT_DOUBLE_EQ(ts.horizontal, 270.0);
    EXPECT_DOUBLE_EQ(ts.vertical, 90.0);
    EXPECT_DOUBLE_EQ(ts.distance, 4.5);
    const XsecObsRecord& pole = points[2];
    EXPECT_EQ(pole.method, kXsecPoleObs);
    EXPECT_EQ(pole.continuous, 1);
    EXPECT_DOUBLE_EQ(pole.height, -0.3);
    EXPECT_DOUBLE_EQ(pole.distance, 1.2);
    EXPECT_EQ(pole.pileLength, 0.0);
    EXPECT_EQ(pole.horizontal, 0.0);

    // Page 1 on a new point: insert off, delete off.
    tap(Id(IDC_XSEC_B1112));
    EXPECT_EQ(Text(IDC_XSEC_B1112), u"P1→");
    EXPECT_EQ(Text(IDC_XSEC_B1113), u"幅設定");
    EXPECT_EQ(Text(IDC_XSEC_B1114), u"");
    EXPECT_FALSE(Enabled(IDC_XSEC_B1116));
    EXPECT_FALSE(Enabled(IDC_XSEC_B1117));
    save_screenshot("xsecobs_135_pole_page1");
    // Back to point 2 (page 0), then insert before it on page 1.
    tap(Id(IDC_XSEC_B1112));
    tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  2/  2]");
    EXPECT_EQ(Text(IDC_XSEC_POLE_DIST), u"1.200");
    tap(Id(IDC_XSEC_B1112));
    box = Answer(IDC_XSEC_B1116, IDC_TMB_OC_OK);
    EXPECT_EQ(box.text, u"現在の観測点データの前にデータを挿入します。よろしいですか？");
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  2/  3]");
    EXPECT_EQ(Text(IDC_XSEC_B1117), u"解除");
    save_screenshot("xsecobs_135_ts_page1_inserted");
    tap(Id(IDC_XSEC_B1112));
    EXPECT_FALSE(Enabled(IDC_XSEC_B1113)) << "an inserted slot offers only P2 and 次へ>";
    ChooseTab(0);
    Sight(u"90", u"90", u"2");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    points = Points(0);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_DOUBLE_EQ(points[2].distance, 2.0) << "the inserted point between 1 and the pole";
    EXPECT_EQ(points[3].method, kXsecPoleObs);

    // The point search, filled on its 30 ms timer, picks point 1; delete it on page 1.
    formkit::screen_test::next_screen([](HWND dlg) {
        HWND list = GetDlgItem(dlg, IDC_XSEC_PICK_LIST);
        EXPECT_EQ(formkit::screen_test::row_count(list), 0) << "filled once the screen shows";
        testkit::advance(29);
        EXPECT_EQ(formkit::screen_test::row_count(list), 0);
        testkit::advance(1);
        EXPECT_EQ(formkit::screen_test::row_count(list), 3);
        EXPECT_EQ(testkit::text_of(GetDlgItem(dlg, IDC_XSEC_COUNTER)), u"  3/  3");
        EXPECT_EQ(formkit::screen_test::cell(list, 0, 2), u"TP1");
        EXPECT_EQ(formkit::screen_test::cell(list, 2, 1), u"ポール");
        formkit::screen_test::tap_row(list, 0);
        save_screenshot("xsecobs_136_point_search");
        formkit::screen_test::tap_caption_ok(dlg);
    });
    tap(Id(IDC_XSEC_B1114));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  1/  3]");
    EXPECT_EQ(Text(IDC_XSEC_HA), u"270.0000");
    tap(Id(IDC_XSEC_B1112));
    box = Answer(IDC_XSEC_B1117, IDC_TMB_OC_OK);
    EXPECT_EQ(box.text,
              u"現在の観測点データを削除します。削除後は、データを戻す事はできません。よろしいですか？");
    EXPECT_EQ(Points(0).size(), 3u);
}

// The lists typed into are kept when the screens close: 135's memo and target heights, 142's
// target heights.
// A new point starts with the focus on its first value: the foresight height on a level set-up,
// the distance of a pole point (also when the pole is carried over to the next point).
TEST_F(XsecObservationTest, ANewPointFocusesItsFirstValue) {
    ASSERT_NO_FATAL_FAILURE(ToObservation(false, IDC_XSEC_LEVEL_SETUP, IDC_XSEC_BACK_HEIGHT));
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_FORESIGHT)) << "the first point";
    Enter(IDC_XSEC_FORESIGHT, u"1.5");
    Enter(IDC_XSEC_LEVEL_DIST, u"3");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  2/  1]");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_FORESIGHT)) << "the next point";
    ChooseTab(1);
    Enter(IDC_XSEC_POLE_DIST, u"1.2");
    Enter(IDC_XSEC_POLE_HEIGHT, u"-0.3");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  3/  2]");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_POLE_DIST)) << "the carried pole";
    // A stored point offers 次へ> instead.
    tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_B1117));
}

// 確認図 from the observation shows a result: its title bar carries the close button only, as
// the other figures and lists that only show something.
TEST_F(XsecObservationTest, TheFigureFromTheObservationHasNoOkButton) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    bool opened = false;
    formkit::screen_test::next_screen([&opened](HWND d) {
        opened = true;
        EXPECT_EQ(testkit::text_of(d), u"確認図");
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(d, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN, 0u);
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Id(IDC_XSEC_B1115));
    testkit::pump();
    EXPECT_TRUE(opened);
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr) << "back on the observation";
}

TEST_F(XsecObservationTest, TheListsAreKeptWhenTheScreensClose) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    Enter(IDC_XSEC_TARGET, u"1.65");
    Enter(IDC_XSEC_MEMO, u"ABC");
    tap(Id(IDC_XSEC_B1113)); // 終了
    testkit::pump();
    ASSERT_EQ(Id(IDC_XSEC_TAB), nullptr);
    WCHAR text[64] = {};
    ASSERT_EQ(GetAppJkn(99999, u"Fs0", text), 0);
    EXPECT_EQ(std::u16string(text), u"1.650");
    ASSERT_EQ(GetAppJkn(301, u"Memo0", text), 0);
    EXPECT_EQ(std::u16string(text), u"ABC");

    if (Id(IDC_XSEC_TS_INDIRECT) == nullptr) {
        tap(Id(IDC_XSEC_TO_OBSERVE));
        testkit::pump();
    }
    tap(Id(IDC_XSEC_TS_INDIRECT));
    testkit::pump();
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    Enter(IDC_XSEC_TARGET, u"1.8");
    tap(Id(IDC_XSEC_B1112)); // 終了
    testkit::pump();
    ASSERT_EQ(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    ASSERT_EQ(GetAppJkn(99999, u"Fs0", text), 0);
    EXPECT_EQ(std::u16string(text), u"1.800");
    ASSERT_EQ(GetAppJkn(99999, u"Fs1", text), 0);
    EXPECT_EQ(std::u16string(text), u"1.650");
}

// A pole distance or height difference left empty after Enter is a zero; left empty without
// Enter it stays empty.
TEST_F(XsecObservationTest, APoleFieldLeftEmptyAfterEnterIsZero) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    ChooseTab(1);
    struct Case {
        int field, other;
        bool enter;
        const char16_t* shown;
    };
    for (const Case& c : {Case{IDC_XSEC_POLE_DIST, IDC_XSEC_POLE_HEIGHT, false, u""},
                          Case{IDC_XSEC_POLE_HEIGHT, IDC_XSEC_POLE_DIST, false, u""},
                          Case{IDC_XSEC_POLE_DIST, IDC_XSEC_POLE_HEIGHT, true, u"0.000"},
                          Case{IDC_XSEC_POLE_HEIGHT, IDC_XSEC_POLE_DIST, true, u"0.000"}}) {
        tap(Id(c.field));
        ASSERT_EQ(GetFocus(), Id(c.field));
        if (c.enter)
            formkit::screen_test::press_in_focus(VK_RETURN);
        tap(Id(c.other));
        EXPECT_EQ(Text(c.field), c.shown)
            << c.field << (c.enter ? " left after Enter" : " left without Enter");
    }
    // Both zeros are taken as entered: the point is recorded.
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  2/  1]");
    const auto points = Points(0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].method, kXsecPoleObs);
    EXPECT_EQ(points[1].distance, 0.0);
    EXPECT_EQ(points[1].height, 0.0);
}

TEST_F(XsecObservationTest, ARefusedPointWriteKeepsThePointWithItsValues) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    Sight(u"90", u"90", u"3");
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    const Box box = Answer(IDC_XSEC_B1117);
    file_ops::reset();
    EXPECT_EQ(box.caption, u"書き込みエラー");
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  1/  0]");
    EXPECT_EQ(Text(IDC_XSEC_SD), u"3.000");
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  2/  1]");
    ASSERT_EQ(Points(0).size(), 2u);
    EXPECT_DOUBLE_EQ(Points(0)[1].distance, 3.0);
}

// The line along 90°: a prism on it is OK and blue, 0.5 m off is NG, red, with the beep; a
// point recorded off the line asks, and いいえ stores nothing.
TEST_F(XsecObservationTest, OnlineLineCheckBoxAndTheRecordTimeCheck) {
    setobs::SetObsInstrument instrument;
    instrument.Set("status0", 1);
    SetAppJkn(301, u"SokusenChk", u"1");
    instrument.Set("angle1", 324000);
    ASSERT_NO_FATAL_FAILURE(ToObservation(true));
    ASSERT_TRUE(Visible(IDC_XSEC_LINE_BOX));
    EXPECT_EQ(Text(IDC_XSEC_LINE_BOX), u"測線離れ：\nチェック：");

    Event(40);
    instrument.Set("angle3", 324000);
    instrument.Set("dist4", 5.004);
    instrument.Mark();
    sound_log_clear();
    Event(22);
    EXPECT_EQ(Text(IDC_XSEC_LINE_BOX), u"測線離れ：0.00m\nチェック：OK");
    EXPECT_EQ(std::ranges::count(instrument.Since(), std::string("PlaySound 0")), 1)
        << "the instrument's own sound on the line";
    EXPECT_TRUE(sound_log().empty()) << "no beep on the line";
    EXPECT_EQ(Text(IDC_XSEC_SD), u"5.004");
    UpdateWindow(Id(IDC_XSEC_LINE_BOX));
    EXPECT_EQ(Pixel(IDC_XSEC_LINE_BOX, 0, 0), RGB(0, 0, 0)) << "the black frame";
    EXPECT_EQ(Pixel(IDC_XSEC_LINE_BOX, 2, 2), RGB(0, 0, 255));
    save_screenshot("xsecobs_135_line_ok");

    // 0.5 m beside the line at 5 m: the prism sighted at 90° − atan(0.5 / 5).
    instrument.Set("angle1", 324000 - 20556); // 84°17'24"
    instrument.Set("dist4", 5.025);
    instrument.Mark();
    Event(22);
    // Right of the line 1 -> 2 is positive: this prism is left of it.
    EXPECT_EQ(Text(IDC_XSEC_LINE_BOX), u"測線離れ：-0.50m\nチェック：NG");
    ASSERT_EQ(sound_log().size(), 1u) << "the system beep beside the line";
    EXPECT_EQ(sound_log()[0].kind, SoundEvent::Kind::MessageBeep);
    EXPECT_EQ(sound_log()[0].number, -1);
    EXPECT_EQ(std::ranges::count(instrument.Since(), std::string("PlaySound 0")), 0);
    UpdateWindow(Id(IDC_XSEC_LINE_BOX));
    EXPECT_EQ(Pixel(IDC_XSEC_LINE_BOX, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(IDC_XSEC_LINE_BOX, 2, 2), RGB(255, 0, 0));
    save_screenshot("xsecobs_135_line_ng");

    // 41 with the distance shown: the angles taken, the record asks.
    const Box box = EventAnswered(41, IDC_TMB_YN_NO);
    EXPECT_EQ(box.text, u"測線幅を超えたデータです。測線からの離れ:-0.50mデータを記録しますか？");
    EXPECT_EQ(box.caption, u"確認");
    EXPECT_EQ(Points(0).size(), 1u);
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  1/  0]");

    // On the line: 41 measures first, the distance then records.
    instrument.Set("angle1", 324000);
    SetWindowText(Id(IDC_XSEC_SD), u"");
    Event(41);
    instrument.Set("dist4", 5.0);
    instrument.Set("dist29", 5.0);
    instrument.Set("angle28", 324000);
    Event(22);
    const auto points = Points(0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].horizontal, 90.0);
    EXPECT_DOUBLE_EQ(points[1].distance, 5.0);
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[  2/  1]");
}

// HabaChk with a left width of 4 m: the first point beyond warns once with the new wording, a
// second does not; entering the observation again shows the entry wording.
TEST_F(XsecObservationTest, WidthCheckWarnsOncePerChangeInBothWordings) {
    SetAppJkn(301, u"HabaChk", u"1");
    SetAppJkn(301, u"HabaL", u"4.000");
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    Sight(u"270", u"90", u"3");
    EXPECT_EQ(Answer(IDC_XSEC_B1117).text, u"") << "3 m left is inside";
    Sight(u"270", u"90", u"4.5");
    Box box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"左側の観測幅を超えました。");
    EXPECT_EQ(box.caption, u"観測幅チェック");
    Sight(u"270", u"90", u"5");
    EXPECT_EQ(Answer(IDC_XSEC_B1117).text, u"") << "the same state warns no more";
    EXPECT_EQ(Points(0).size(), 4u);

    // Back to the set-up and on again: the entry wording for the state as it is.
    tap(Id(IDC_XSEC_B1116));
    for (int i = 0; i < 3; ++i)
        tap(Id(IDC_XSEC_B1116));
    testkit::pump();
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"左側の観測幅を超えています。");
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr);
}

// Point 300 stored: the maximum box, then the next set-up (a new one: the method choice).
TEST_F(XsecObservationTest, ThePoint300MovesToTheNextSetup) {
    int part = 0;
    {
        XsecWork w;
        ASSERT_EQ(w.Open(301, u"横断観測", 0), 0);
        w.Select(0);
        XsecSetupRecord s;
        std::u16string(u"CL").copy(s.name, 6);
        s.height = 1.5;
        ASSERT_EQ(w.WritePoint(0, FromSetup(s)), 0);
        XsecObsRecord r;
        r.horizontal = 90;
        r.vertical = 90;
        r.distance = 1;
        for (int i = 1; i < kXsecMaxPoints; ++i)
            ASSERT_EQ(w.WritePoint(i, r), 0);
        part = w.workNo();
    }
    ASSERT_NO_FATAL_FAILURE(Start(part));
    ToObserve();
    ASSERT_NE(Id(IDC_XSEC_TS_DIRECT), nullptr);
    formkit::screen_test::next_screen([](HWND dlg) {
        testkit::advance(60);
        formkit::screen_test::tap_row(GetDlgItem(dlg, IDC_XSEC_PICK_LIST), 0);
        formkit::screen_test::tap_caption_ok(dlg);
    });
    tap(Id(IDC_XSEC_B1113));
    testkit::pump();
    ASSERT_NE(Id(IDC_XSEC_SETUP_GROUP), nullptr);
    tap(Id(IDC_XSEC_B1117));
    testkit::pump();
    ASSERT_NE(Id(IDC_XSEC_TAB), nullptr);
    bool newOn = false;
    formkit::screen_test::next_screen([&](HWND dlg) {
        newOn = IsWindowEnabled(GetDlgItem(dlg, IDC_XSEC_PICK_NEW)) != FALSE;
        tap(GetDlgItem(dlg, IDC_XSEC_PICK_NEW));
    });
    tap(Id(IDC_XSEC_B1114));
    testkit::pump();
    EXPECT_TRUE(newOn);
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"観測[300/299]");
    Sight(u"90", u"90", u"7");
    const Box box = Answer(IDC_XSEC_B1117);
    EXPECT_EQ(box.text, u"最大点数を観測しました。");
    ASSERT_NE(Id(IDC_XSEC_TS_DIRECT), nullptr) << "a new set-up: the method choice";
    EXPECT_EQ(Text(IDC_XSEC_COUNTER), u"TP[  2/  1]");
    const auto points = Points(0);
    ASSERT_EQ(points.size(), 301u);
    EXPECT_DOUBLE_EQ(points[300].distance, 7.0);
}

// A face-left reading at either vertical zero: the zenith takes 0 < V < 180, the horizon V < 90 or
// V > 270; the edges are face right.
TEST_F(XsecObservationTest, TheFaceAtBothVerticalZeros) {
    setobs::SetObsInstrument instrument;
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    struct Case {
        int zero;
        const char16_t* va;
        bool taken;
    };
    const Case cases[] = {{0, u"0", false},       {0, u"0.0001", true}, {0, u"179.5959", true},
                          {0, u"180", false},     {0, u"270", false},   {1, u"89.5959", true},
                          {1, u"90", false},      {1, u"180", false},   {1, u"270", false},
                          {1, u"270.0001", true}, {1, u"0", true}};
    int stored = 0;
    for (const Case& c : cases) {
        instrument.Set("mode10", c.zero);
        Sight(u"90", c.va, u"3");
        const Box box = Answer(IDC_XSEC_B1117);
        const std::string at =
            std::to_string(c.zero) + " " + std::string(c.va, c.va + std::char_traits<char16_t>::length(c.va));
        if (c.taken) {
            ++stored;
            EXPECT_EQ(box.text, u"") << at;
        } else {
            EXPECT_EQ(box.text, u"正側で観測してください。") << at;
        }
        EXPECT_EQ(Points(0).size(), static_cast<size_t>(stored + 1)) << at;
    }
}

// The instrument's keys by tab: 42 reads the angles only, 70 takes the tracked reading and moves
// the focus to 次へ>, the level tab takes its distance, the pole tab measures nothing.
TEST_F(XsecObservationTest, InstrumentKeysOnEachTab) {
    setobs::SetObsInstrument instrument;
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    instrument.Set("angle1", 324000);  // 90°
    instrument.Set("angle3", 318600);  // 88°30'
    instrument.Set("angle19", 162000); // 45°
    instrument.Set("angle20", 315000); // 87°30'
    instrument.Set("dist21", 12.345);
    instrument.Mark();
    Event(42);
    EXPECT_EQ(Text(IDC_XSEC_HA), u"90.0000");
    EXPECT_EQ(Text(IDC_XSEC_VA), u"88.3000");
    EXPECT_EQ(Text(IDC_XSEC_SD), u"");
    EXPECT_EQ(std::ranges::count(instrument.Since(), std::string("StopDist")), 1);
    EXPECT_EQ(Points(0).size(), 1u) << "angles only: nothing recorded";
    Event(70);
    EXPECT_EQ(Text(IDC_XSEC_HA), u"45.0000");
    EXPECT_EQ(Text(IDC_XSEC_VA), u"87.3000");
    EXPECT_EQ(Text(IDC_XSEC_SD), u"12.345");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_B1117));
    EXPECT_EQ(Points(0).size(), 1u);

    // The pole tab: the measuring keys start nothing and a result fills nothing.
    ChooseTab(1);
    instrument.Mark();
    Event(40);
    Event(41);
    instrument.Set("dist4", 7.5);
    Event(22);
    EXPECT_EQ(std::ranges::count(instrument.Since(), std::string("StartDist")), 0);
    EXPECT_EQ(Text(IDC_XSEC_POLE_DIST), u"");
    EXPECT_EQ(Points(0).size(), 1u);
}

TEST_F(XsecObservationTest, InstrumentKeysOnTheLevelTab) {
    setobs::SetObsInstrument instrument;
    ASSERT_NO_FATAL_FAILURE(ToObservation(false, IDC_XSEC_LEVEL_SETUP, IDC_XSEC_BACK_HEIGHT));
    instrument.Set("dist21", 12.345);
    Event(70);
    EXPECT_EQ(Text(IDC_XSEC_LEVEL_DIST), u"12.345");
    EXPECT_EQ(GetFocus(), Id(IDC_XSEC_B1117));
    // 41 with a distance on screen records the point (the foresight height is the last one).
    Enter(IDC_XSEC_FORESIGHT, u"1.2");
    Event(41);
    const auto points = Points(0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].distance, 12.345);
    EXPECT_EQ(points[1].method, kXsecLevelObs);
    // 41 without a distance measures first and records on the result.
    EXPECT_EQ(Text(IDC_XSEC_LEVEL_DIST), u"");
    instrument.Mark();
    Event(41);
    EXPECT_EQ(std::ranges::count(instrument.Since(), std::string("StartDist")), 1);
    EXPECT_EQ(Points(0).size(), 2u);
    instrument.Set("dist4", 6.5);
    Event(22);
    ASSERT_EQ(Points(0).size(), 3u);
    EXPECT_DOUBLE_EQ(Points(0)[2].distance, 6.5);
}

} // namespace
} // namespace olza::xsecobs
