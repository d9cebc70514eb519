// The automatic measurement screen headless, with the fake instrument: numbering, the sequence
// on instrument events, exclusion, single shots, stopping and the restart dialog.

#include "programs/sweepobs/sweep_plan.h"
#include "programs/sweepobs/tests/screens_fixture.h"

#include "common/records/vertical_zero.h"
#include "libs/formkit/tdialog.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "outside/resultwin/tests/figure_pixels.h"
#include "platform/files/file_ops.h"
#include "platform/user/controls/combobox.h"

#include <cerrno>

namespace olza::sweepobs {

TEST(SweepPlan, EstimateTexts) {
    struct Case {
        uint32_t ms;
        int count, left;
        const char16_t* text;
    } cases[] = {
        {90000, 3, 50, u"推定残り 25分    "}, {90000, 3, 2, u"推定残り  1分    "},
        {90000, 3, 1, u"推定残り 30秒"},      {50000, 1, 1, u"推定残り 50秒"},
        {9000, 1, 1, u"推定残り  9秒"},       {100000, 1, 1, u"推定残り  1分30秒"},
        {80000, 1, 1, u"推定残り  1分15秒"},  {110000, 1, 1, u"推定残り  2分    "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EstimateText(c.ms, c.count, c.left), c.text) << c.ms << " " << c.left;
}

TEST(SweepPlan, NumberLimitsAndRestartLists) {
    EXPECT_TRUE(NumbersFit(99976, 1, 24));
    EXPECT_FALSE(NumbersFit(99977, 1, 24));
    EXPECT_TRUE(NumbersFit(24, -1, 24));
    EXPECT_FALSE(NumbersFit(23, -1, 24));
    const std::vector<int16_t> s = {1, 2, 3, 0, 2, 1};
    EXPECT_EQ(RestartList(kRestartCurrent, s, 2), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(RestartList(kRestartFirst, s, 2), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(RestartList(kRestartCurrentFailed, s, 2), (std::vector<int>{4}));
    EXPECT_EQ(RestartList(kRestartAllFailed, s, 4), (std::vector<int>{1, 4}));
    EXPECT_TRUE(RestartList(kRestartCurrent, s, -1).empty());
}

TEST(SweepPlan, FigurePositions) {
    FaceGridRecord g;
    g.rows = 2;
    g.columns = 3;
    g.verticalPitch = 2;
    g.horizontalPitch = 1.5;
    const FigurePos v = GridFigurePos(false, g, 5), s = GridFigurePos(true, g, 5);
    EXPECT_DOUBLE_EQ(v.x, -2);
    EXPECT_DOUBLE_EQ(v.y, 3);
    EXPECT_DOUBLE_EQ(s.y, 2);
    g.rows = 1;
    EXPECT_DOUBLE_EQ(GridFigurePos(true, g, 2).y, 2); // one row: unit spacing
}

class SweepScreen : public FaceScreens {
protected:
    // A 2 x 3 vertical grid with its six new point records, opened on screen 133.
    int Open(std::vector<FacePointRecord> points = std::vector<FacePointRecord>(6)) {
        FaceGridRecord g;
        g.verticalExtent = 2;
        g.horizontalExtent = 4;
        g.verticalPitch = 2;
        g.horizontalPitch = 2;
        g.rows = 2;
        g.columns = 3;
        const int part = StoredWork(points, g);
        Start(part);
        TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK); // assumed coordinates
        EXPECT_TRUE(On(132));
        tap(Item(IDC_FACE_NEXT));
        EXPECT_TRUE(On(133));
        return part;
    }
    // The figure's pick of entry e, then the menu's choice.
    static void Pick(int entry, int choice) {
        HWND screen = GetParent(Item(IDC_FACE_FIGURE));
        SendMessage(screen, WM_COMMAND, IDC_FACE_PICK, entry);
        testkit::pump();
        SendDlgItemMessage(screen, IDC_FACE_POINT_MENU, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
        SendMessage(screen, WM_COMMAND, MAKEWPARAM(IDC_FACE_POINT_MENU, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(Item(IDC_FACE_POINT_MENU)));
        testkit::pump();
    }
    // The instrument sights ha, va (seconds) at sd, then reports the distance.
    void Shot(int ha, int va, double sd, int code = 22) {
        instrument->Set("angle1", ha);
        instrument->Set("angle3", va);
        instrument->Set("dist4", sd);
        Event(code);
    }
    int Rotations() const { return static_cast<int>(instrument->Calls("RotateAngle").size()); }
    // The figure's pixels, fitted again first, as a relabelled point's figure is (the legend may
    // have grown since).
    static std::vector<COLORREF> Figure() {
        KakWin_Drw(0);
        HWND w = KakWin_Wnd();
        UpdateWindow(w);
        RECT r{};
        GetClientRect(w, &r);
        HDC dc = GetDC(w);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(w, dc);
        return pixels;
    }
    // The figure once entry e shows `number` (the figure shows numbers, not names).
    static std::vector<COLORREF> Relabelled(int e, int number) {
        KakWin_ChgPntNoNam(e, number, u"");
        return Figure();
    }
    static FacePointRecord Point(int part, int i) {
        FacePointRecord r;
        EXPECT_TRUE(Stored(part).GetPointRecord(i, &r));
        return r;
    }
};

// A point's label is the number its record had when the screen opened: none before 開始,
// whatever the start number. 開始 numbers the records but leaves the labels; a point shows its
// number once it is measured. The symbols change too, so a label is told by relabelling the point
// from here: the figure stays as it was only when the point showed that number already.
TEST_F(SweepScreen, APointShowsItsNumberOnceMeasured) {
    const int part = Open();
    enter_text(Item(IDC_FACE_START_NO), u"7");
    const std::vector<COLORREF> fromSeven = Figure();
    enter_text(Item(IDC_FACE_START_NO), u"101");
    const std::vector<COLORREF> unnumbered = Figure();
    EXPECT_EQ(unnumbered, fromSeven) << "no numbers before 開始";
    save_screenshot("sweepobs_sweep_unnumbered");
    ASSERT_NE(Relabelled(1, 101), unnumbered) << "a shown number is seen";
    ASSERT_EQ(Relabelled(1, 0), unnumbered);

    tap(Item(IDC_FACE_NEXT));
    ASSERT_EQ(text_of(Item(IDC_FACE_NEXT)), u"停止");
    ASSERT_EQ(Point(part, 0).pointNo, 101);
    ASSERT_EQ(Point(part, 5).pointNo, 106);
    const std::vector<COLORREF> started = Figure();
    save_screenshot("sweepobs_sweep_started");
    for (int e = 1; e <= 6; ++e)
        EXPECT_EQ(Relabelled(e, 0), started) << "開始 leaves point " << e << " without a number";

    Event(12);
    Shot(3600 * 10, 324000, 20.0);
    ASSERT_EQ(Point(part, 0).status, records::kFacePointMeasured);
    const std::vector<COLORREF> measured = Figure();
    save_screenshot("sweepobs_sweep_first_measured");
    EXPECT_NE(measured, started);
    EXPECT_EQ(Relabelled(1, 101), measured) << "the measured point shows its number";
    for (int e = 2; e <= 6; ++e)
        EXPECT_EQ(Relabelled(e, 0), measured) << "point " << e << " not measured yet shows none";
}

// Excluding a point and bringing it back changes its symbol only. A point brought back before
// 開始 takes the next point number into its record (and the next number moves on), but shows no
// number until it is measured; a measured point keeps showing its own.
TEST_F(SweepScreen, ExcludingAndBringingBackChangeOnlyTheSymbol) {
    const int part = Open();
    SetAppJkn(99999, u"NextNo", u"41");
    SetAppJkn(99999, u"NextNm", u"F-1");
    const std::vector<COLORREF> before = Figure();
    Pick(2, 1);
    ASSERT_EQ(Point(part, 1).status, records::kFacePointExcluded);
    ASSERT_NE(Figure(), before) << "the excluded symbol is seen";
    Pick(2, 1);
    ASSERT_EQ(Point(part, 1).status, records::kFacePointNew);
    EXPECT_EQ(Point(part, 1).pointNo, 41);
    const int listed = JZaSearchNo(41);
    ASSERT_GE(listed, 0);
    WCHAR name[17] = {};
    ASSERT_EQ(JZaGetName(listed, name), 0);
    EXPECT_EQ(std::u16string(name).substr(0, 3), u"F-1");
    WCHAR next[64] = {};
    ASSERT_EQ(GetAppJkn(99999, u"NextNo", next), 0);
    EXPECT_EQ(std::u16string(next), u"42");
    save_screenshot("sweepobs_sweep_brought_back");
    EXPECT_EQ(Figure(), before) << "brought back: the symbol it had, and no number";

    // A measured point excluded and brought back shows its own number throughout.
    enter_text(Item(IDC_FACE_START_NO), u"101");
    tap(Item(IDC_FACE_NEXT));
    Event(12);
    Shot(3600 * 10, 324000, 20.0);
    tap(Item(IDC_FACE_NEXT)); // 停止
    ASSERT_EQ(Point(part, 0).status, records::kFacePointMeasured);
    Pick(1, 1);
    EXPECT_EQ(Figure(), Relabelled(1, 101)) << "excluded, it keeps its number";
    Pick(1, 1);
    ASSERT_EQ(Point(part, 0).status, records::kFacePointMeasured);
    EXPECT_EQ(Figure(), Relabelled(1, 101));
}

TEST_F(SweepScreen, NumbersThenMeasuresEveryPointAndEnds) {
    const int part = Open();
    EXPECT_EQ(text_of(Item(IDC_FACE_NEXT)), u"開始");
    EXPECT_EQ(text_of(Item(IDC_FACE_BACK)), u"<前へ");
    Pick(2, 1); // point 2 excluded before the start
    EXPECT_EQ(Point(part, 1).status, records::kFacePointExcluded);
    save_screenshot("sweepobs_sweep_fresh");
    enter_text(Item(IDC_FACE_START_NO), u"101");
    tap(Item(IDC_FACE_NEXT));
    EXPECT_EQ(text_of(Item(IDC_FACE_NEXT)), u"停止");
    EXPECT_EQ(text_of(Item(IDC_FACE_END)), u"中止");
    EXPECT_EQ(text_of(Item(IDC_FACE_BACK)), u"");
    const int numbers[6] = {101, 0, 102, 103, 104, 105};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Point(part, i).pointNo, numbers[i]) << i;
    ASSERT_EQ(Rotations(), 1);
    EXPECT_EQ(text_of(Item(IDC_FACE_PROGRESS_TEXT)), u"[  1/  6]");

    // A result while still turning is ignored; the run measures after event 12.
    Shot(10, 324000, 20.0);
    EXPECT_EQ(Point(part, 0).status, records::kFacePointNew);
    instrument->Mark();
    Event(12);
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"SetMsrMode 2 1", "StartDist"}));
    instrument->Set("factor21", 0.03);
    Shot(3600 * 10 + 60 * 20 + 30, 324000, 20.12345);
    FacePointRecord r = Point(part, 0);
    EXPECT_EQ(r.status, records::kFacePointMeasured);
    EXPECT_EQ(r.verticalZero, records::kVerticalZeroZenith);
    EXPECT_DOUBLE_EQ(r.horizontalAngle, 10.2030);
    EXPECT_DOUBLE_EQ(r.verticalAngle, 90.0);
    EXPECT_NEAR(r.slopeDistance, 20.123, 1e-9);
    EXPECT_EQ(r.prismConstant, 30);
    const int at = JZaSearchNo(101);
    ASSERT_GE(at, 0);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(at, &x, &y), 0);
    const double a = (10 + 20 / 60.0 + 30 / 3600.0) * M_PI / 180; // assumed: station 0, 0, azimuth 0
    EXPECT_NEAR(x, 20.123 * std::cos(a), 0.001);
    EXPECT_NEAR(y, 20.123 * std::sin(a), 0.001);
    // Point 2 is skipped: the next turn is point 3, then a time-out marks it unmeasurable.
    ASSERT_EQ(Rotations(), 2);
    EXPECT_EQ(text_of(Item(IDC_FACE_PROGRESS_TEXT)), u"[  3/  6]");
    Event(12);
    Event(25);
    EXPECT_EQ(Point(part, 2).status, records::kFacePointUnmeasurable);
    for (int i = 3; i < 5; ++i) {
        Event(12);
        Shot(36000 * i, 324000, 15.0);
    }
    EXPECT_EQ(Point(part, 4).status, records::kFacePointMeasured);
    // The last point ends the run: the end time and the result list.
    Box results;
    next_screen([&](HWND d) { results.caption = text_of(d); });
    Event(12);
    Shot(0, 324000, 16.0);
    EXPECT_EQ(results.caption, u"観測結果");
    EXPECT_EQ(text_of(Item(IDC_FACE_NEXT)), u"再開");
    EXPECT_EQ(text_of(Item(IDC_FACE_END)), u"終了");
    EXPECT_FALSE(Visible(IDC_FACE_PROGRESS_TEXT));
    const FaceWork w = Stored(part);
    EXPECT_TRUE(w.setup().endHour != 0 || w.setup().endMinute != 0);
    // A late result after the end records nothing.
    Shot(0, 324000, 99.0);
    EXPECT_NEAR(Point(part, 5).slopeDistance, 16.0, 1e-9);
    save_screenshot("sweepobs_sweep_done");
}

// With the overwrite check on, a measured point whose number holds coordinates already:
// いいえ keeps the point and the screen says it was not stored; the shot itself is recorded.
TEST_F(SweepScreen, ADeclinedOverwriteOfAMeasuredPointIsSaid) {
    const int held = JZaAppendNoName(101, u"KEEP");
    ASSERT_GE(held, 0);
    ASSERT_EQ(JZaPutXY(held, 5.0, 6.0), 0);
    const int part = Open();
    enter_text(Item(IDC_FACE_START_NO), u"101");
    SetIntJkn(u"ZhyChk", 1);
    tap(Item(IDC_FACE_NEXT));
    Event(12);
    std::u16string question;
    answer_screen(IDCANCEL, &question);
    Box told;
    answer_box(IDC_TMB_OK, &told);
    Shot(36000, 324000, 20.0);
    testkit::forget_pending_answers();
    SetIntJkn(u"ZhyChk", 0);
    EXPECT_EQ(question.substr(0, 5), u"上書き確認");
    EXPECT_EQ(told.text, u"点番号 101 は登録しませんでした。登録済みの座標はそのままです。");
    EXPECT_EQ(Point(part, 0).status, records::kFacePointMeasured) << "the shot is recorded";
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(held, &x, &y), 0);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 6.0);
}

// The work record refusing a point's record: the numbering stops with one box and nothing starts;
// during the run the shot is not kept, the run stops on that point, and 再開 continues from it.
TEST_F(SweepScreen, ARefusedPointRecordStopsTheNumberingAndTheRun) {
    const int part = Open();
    enter_text(Item(IDC_FACE_START_NO), u"101");
    std::vector<Box> boxes(2);
    answer_box(IDC_TMB_OK, &boxes[0]);
    answer_box(IDC_TMB_OK, &boxes[1]);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(Item(IDC_FACE_NEXT));
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(boxes[0].caption, u"書き込みエラー");
    EXPECT_EQ(boxes[1].caption, u"") << "one box, not one a point";
    EXPECT_EQ(text_of(Item(IDC_FACE_NEXT)), u"開始");
    EXPECT_EQ(Rotations(), 0);
    EXPECT_EQ(Point(part, 1).pointNo, 0);

    tap(Item(IDC_FACE_NEXT));
    ASSERT_EQ(text_of(Item(IDC_FACE_NEXT)), u"停止");
    ASSERT_EQ(Point(part, 0).pointNo, 101);
    Event(12);
    Box refused;
    answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    Shot(3600, 324000, 20.0);
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_EQ(Point(part, 0).status, records::kFacePointNew);
    const int listed = JZaSearchNo(101);
    EXPECT_TRUE(listed < 0 || JZaHasXY(listed) != 0) << "no coordinates for a shot not kept";
    EXPECT_EQ(text_of(Item(IDC_FACE_NEXT)), u"再開");
    EXPECT_EQ(Rotations(), 1) << "no turn to the next point";
    // 停止前からの継続: the same point again, now kept.
    next_screen([](HWND d) { tap(GetDlgItem(d, IDC_RESTART_CONTINUE)); });
    tap(Item(IDC_FACE_NEXT));
    EXPECT_EQ(Rotations(), 2);
    Event(12);
    Shot(3600, 324000, 20.0);
    EXPECT_EQ(Point(part, 0).status, records::kFacePointMeasured);
}

// A grid left short of its point records (an append the store refused, or a program killed while
// they were appended) is made whole when the screen opens, so every grid point is numbered and
// measured.
TEST_F(SweepScreen, AGridShortOfItsPointRecordsIsMadeWhole) {
    const int part = Open(std::vector<FacePointRecord>(3));
    EXPECT_EQ(Stored(part).pointCount(), 6);
    enter_text(Item(IDC_FACE_START_NO), u"101");
    tap(Item(IDC_FACE_NEXT));
    ASSERT_EQ(text_of(Item(IDC_FACE_NEXT)), u"停止");
    EXPECT_EQ(Point(part, 5).pointNo, 106);
}

TEST_F(SweepScreen, StartRefusedBeyondTheNumberLimit) {
    const int part = Open();
    enter_text(Item(IDC_FACE_START_NO), u"99996");
    const Box b = TapBox(IDC_FACE_NEXT, IDC_TMB_OK);
    EXPECT_EQ(b.text, u"点番号が制限を超える為、開始できません。入力を確認してください。");
    EXPECT_EQ(b.caption, u"入力エラー");
    EXPECT_EQ(Point(part, 0).pointNo, 0);
    EXPECT_EQ(Rotations(), 0);
    // NoMov 0 counts as 1: six distinct numbers.
    SetAppJkn(0, u"NoMov", u"0");
    enter_text(Item(IDC_FACE_START_NO), u"99994");
    tap(Item(IDC_FACE_NEXT));
    EXPECT_EQ(Point(part, 5).pointNo, 99999);
    EXPECT_EQ(Point(part, 4).pointNo, 99998);
}

TEST_F(SweepScreen, StopRestartModesAndSingleShot) {
    const int part = Open();
    enter_text(Item(IDC_FACE_START_NO), u"1");
    tap(Item(IDC_FACE_NEXT));
    Event(12);
    Event(25); // point 1 unmeasurable
    Event(12);
    Shot(100, 324000, 10.0);  // point 2 measured, turning to point 3
    tap(Item(IDC_FACE_NEXT)); // 停止
    EXPECT_EQ(text_of(Item(IDC_FACE_NEXT)), u"再開");
    Event(12);
    Shot(100, 324000, 10.0); // late: ignored
    EXPECT_EQ(Point(part, 2).status, records::kFacePointNew);

    // Single shot: turn to point 5 from the menu, REC stores only that point.
    Pick(5, 0);
    Event(12);
    Event(41);
    Shot(200, 324000, 12.0);
    EXPECT_EQ(Point(part, 4).status, records::kFacePointMeasured);
    EXPECT_EQ(Point(part, 2).status, records::kFacePointNew);

    // The dialog's buttons by what there is: unmeasurable points, no last-turned point after a
    // single shot.
    bool current = true, allFailed = false, cont = false;
    RECT restartBox{};
    next_screen([&](HWND d) {
        GetWindowRect(d, &restartBox);
        save_screenshot("sweepobs_restart_box");
        current = IsWindowEnabled(GetDlgItem(d, IDC_RESTART_CURRENT));
        allFailed = IsWindowEnabled(GetDlgItem(d, IDC_RESTART_ALL_FAILED));
        cont = IsWindowEnabled(GetDlgItem(d, IDC_RESTART_CONTINUE));
        tap(GetDlgItem(d, IDC_RESTART_ALL_FAILED));
    });
    tap(Item(IDC_FACE_NEXT));
    // The box covers the work area: no strip of the grid beside it.
    const RECT area = ::TDialog::WorkArea();
    EXPECT_EQ(restartBox.left, area.left);
    EXPECT_EQ(restartBox.right, area.right);
    EXPECT_EQ(restartBox.top, area.top);
    EXPECT_EQ(restartBox.bottom, area.bottom);
    EXPECT_FALSE(current);
    EXPECT_TRUE(allFailed);
    EXPECT_TRUE(cont);
    EXPECT_EQ(text_of(Item(IDC_FACE_NEXT)), u"停止");
    Event(12);
    next_screen([](HWND) {}); // the result list at the end of the run
    Shot(300, 324000, 11.0);  // point 1 again, the only unmeasurable one
    EXPECT_EQ(Point(part, 0).status, records::kFacePointMeasured);
    save_screenshot("sweepobs_sweep_restart");
}

TEST_F(SweepScreen, AbortCancelledGoesOnAndReincludedPointsKeepTheirShot) {
    const int part = Open();
    enter_text(Item(IDC_FACE_START_NO), u"1");
    tap(Item(IDC_FACE_NEXT));
    Event(12);
    Shot(100, 324000, 10.0);
    const int turns = Rotations();
    EXPECT_EQ(TapBox(IDC_FACE_END, IDC_TMB_OC_CANCEL).text, u"自動計測を中止します。よろしいですか？");
    EXPECT_EQ(Rotations(), turns + 1); // point 2 aimed at again
    Event(12);
    Shot(100, 324000, 10.5);
    EXPECT_EQ(Point(part, 1).status, records::kFacePointMeasured);
    tap(Item(IDC_FACE_NEXT)); // 停止
    Pick(1, 1);
    EXPECT_EQ(Point(part, 0).status, records::kFacePointExcluded);
    Pick(1, 1);
    EXPECT_EQ(Point(part, 0).status, records::kFacePointMeasured);
    EXPECT_EQ(Point(part, 0).pointNo, 1);
    TapBox(IDC_FACE_END, IDC_TMB_OC_OK); // "中止" while stopped goes straight back
    EXPECT_TRUE(On(132));
}

// The 3-D view: the measured points at their listed coordinates, shown instead of the grid while
// the other buttons rest; a point measured, found unmeasurable, excluded or re-included comes and
// goes with it.
TEST_F(SweepScreen, ThreeDimensionalViewFollowsTheMeasuredPoints) {
    constexpr COLORREF kMeasured = RGB(0, 0, 255), kRed = RGB(255, 0, 0); // unmeasurable, turn target
    const auto shows = [](COLORREF c) {
        testkit::pump();
        return resultwin::testing::FigurePixelCentre(c).has_value();
    };
    const int part = Open();
    enter_text(Item(IDC_FACE_START_NO), u"1");
    tap(Item(IDC_FACE_NEXT));
    Event(12);
    Shot(100, 324000, 10.0);
    Event(12);
    Event(25);
    ASSERT_EQ(Point(part, 0).status, records::kFacePointMeasured);
    ASSERT_EQ(Point(part, 1).status, records::kFacePointUnmeasurable);
    tap(Item(IDC_FACE_NEXT)); // 停止
    const int buttons[] = {IDC_FACE_END, IDC_FACE_RESULTS, IDC_FACE_BACK, IDC_FACE_NEXT};

    tap(Item(IDC_FACE_3D));
    EXPECT_EQ(text_of(Item(IDC_FACE_3D)), u"解除");
    for (int id : buttons)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(GetFocus(), KakWin_Wnd());
    save_screenshot("sweepobs_sweep_3d");
    EXPECT_TRUE(shows(kMeasured));
    EXPECT_FALSE(shows(kRed)) << "only measured points are in the 3-D view";
    tap(Item(IDC_FACE_3D));
    EXPECT_EQ(text_of(Item(IDC_FACE_3D)), u"３次元");
    for (int id : buttons)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(shows(kRed));

    Pick(1, 1); // excluded: out of the 3-D view
    tap(Item(IDC_FACE_3D));
    EXPECT_FALSE(shows(kMeasured));
    tap(Item(IDC_FACE_3D));
    Pick(1, 1); // re-included with its shot: back in
    tap(Item(IDC_FACE_3D));
    EXPECT_TRUE(shows(kMeasured));
    tap(Item(IDC_FACE_3D));
}

TEST_F(SweepScreen, SymbolStylesFromTheSettingsAndBackOnClose) {
    int32_t before[6] = {};
    KakWin_GetPntHan(3, before);
    SetAppJkn(34, u"RedCir", u"65280 10 0 1");
    Open();
    int32_t red[6] = {}, blue[6] = {}, cross[6] = {};
    KakWin_GetPntHan(3, red);
    KakWin_GetPntHan(2, blue);
    KakWin_GetPntHan(7, cross);
    EXPECT_EQ((std::vector<int32_t>{red[0], red[2], red[3]}), (std::vector<int32_t>{8, 65280, 10}));
    EXPECT_EQ((std::vector<int32_t>{blue[0], blue[2], blue[3]}), (std::vector<int32_t>{8, 16711680, 8}));
    EXPECT_EQ((std::vector<int32_t>{cross[0], cross[2], cross[3]}), (std::vector<int32_t>{3, 0, 6}));
    tap(Item(IDC_FACE_BACK));
    ASSERT_TRUE(On(132));
    WCHAR text[64] = {};
    ASSERT_EQ(GetAppJkn(34, u"BlueCir", text), 0);
    EXPECT_EQ(std::u16string(text), u"16711680 8 0 1");
    ASSERT_EQ(GetAppJkn(34, u"NasiBatu", text), 0);
    EXPECT_EQ(std::u16string(text), u"0 6 0 1");
    ASSERT_EQ(GetAppJkn(34, u"RedCir", text), 0);
    EXPECT_EQ(std::u16string(text), u"65280 10 0 1");
    int32_t after[6] = {};
    KakWin_GetPntHan(3, after);
    EXPECT_EQ(std::vector<int32_t>(after, after + 6), std::vector<int32_t>(before, before + 6));
}

} // namespace olza::sweepobs
