// The program's screens headless, driven as the main program drives them: the set-up questions
// and the stored flag, the start stamp, the method schematics, the corners by instrument events
// and their messages, the grid's counts and limits, and the reset of stored points.

#include "programs/sweepobs/tests/screens_fixture.h"

#include "platform/core/format.h"
#include "platform/device/sound.h"
#include "platform/files/file_ops.h"

namespace olza::sweepobs {
namespace {

TEST_F(FaceScreens, SetUpQuestionsAndTheAssumedFlag) {
    Point(1, u"ST", 100, 200); // no Z
    Point(2, u"BS", 100, 300);
    ASSERT_NO_FATAL_FAILURE(Start());
    save_screenshot("sweepobs_setup");
    const Box input = TapBox(IDC_FACE_STATION_INPUT, IDC_TMB_OK);
    EXPECT_EQ(input.text, u"器械点を入力してください。");
    EXPECT_EQ(input.caption, u"確認");
    EXPECT_EQ(TapBox(IDC_FACE_BACKSIGHT_INPUT, IDC_TMB_OK).text, u"後視点を入力してください。");
    EXPECT_EQ(TapBox(IDC_FACE_NEXT, IDC_TMB_OK).text, u"器械点を指示してください。");
    enter_text(Item(IDC_FACE_STATION_NO), u"1");
    const Box backsight = TapBox(IDC_FACE_NEXT, IDC_TMB_OK);
    EXPECT_EQ(backsight.text, u"後視点を指示してください。");
    EXPECT_EQ(backsight.caption, u"入力エラー");
    enter_text(Item(IDC_FACE_BACKSIGHT_NO), u"2");
    type_into(Item(IDC_FACE_IH), u"");
    EXPECT_EQ(TapBox(IDC_FACE_NEXT, IDC_TMB_OK).text, u"器械高を入力してください。");
    enter_text(Item(IDC_FACE_IH), u"1.5");
    enter_text(Item(IDC_FACE_PART_NAME), u"WALL");

    // Only the station's Z missing: the Z question; Cancel stays, nothing stored.
    Box b = TapBox(IDC_FACE_NEXT, IDC_TMB_OC_CANCEL);
    EXPECT_EQ(b.text, u"器械点のZ座標が未登録です。器械点の座標をZ=0.000として作業を進めますか？");
    EXPECT_EQ(b.caption, u"確認");
    EXPECT_TRUE(On(129));
    EXPECT_NE(JDbPart0inf(1, nullptr, nullptr, nullptr, nullptr), 0);
    b = TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK);
    ASSERT_TRUE(On(130));
    FaceWork w = Stored(1);
    EXPECT_EQ(w.part().name, u"WALL");
    EXPECT_EQ(w.setup().assumed, 0);
    EXPECT_EQ(w.setup().stationNo, 1);
    EXPECT_DOUBLE_EQ(w.setup().instrumentHeight, 1.5);
    EXPECT_EQ(w.setup().startHour, 9);
    EXPECT_EQ(w.setup().startMinute, 30);
    save_screenshot("sweepobs_method");

    // Back, a station not in the list: the assumed-coordinates question, flag 1; the start
    // stamp stays the first one.
    clock_advance(3600 * 1000);
    tap(Item(IDC_FACE_BACK));
    ASSERT_TRUE(On(129));
    EXPECT_EQ(text_of(Item(IDC_FACE_PART_NAME)), u"WALL");
    enter_text(Item(IDC_FACE_STATION_NO), u"7");
    b = TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK);
    EXPECT_EQ(b.text,
              u"器械点もしくは後視点の座標が未登録です。器械点座標を  X=0.000,Y=0.000,Z=0.000後視点座標を  "
              u"X=10.000,Y=0.000として作業を進めますか？");
    ASSERT_TRUE(On(130));
    w = Stored(1);
    EXPECT_EQ(w.setup().assumed, 1);
    EXPECT_EQ(w.setup().stationNo, 7);
    EXPECT_EQ(w.setup().startHour, 9);
    EXPECT_EQ(w.setup().startMinute, 30);
    EXPECT_EQ(w.setup().startSecond, 15);

    // The zero set asks first.
    tap(Item(IDC_FACE_BACK));
    instrument->Mark();
    EXPECT_EQ(TapBox(IDC_FACE_ZERO_SET, IDC_TMB_OC_CANCEL).text,
              u"水平角を０度に設定します。よろしいですか？");
    EXPECT_TRUE(instrument->Since().empty());
    TapBox(IDC_FACE_ZERO_SET, IDC_TMB_OC_OK);
    EXPECT_EQ(instrument->Since(), std::vector<std::string>{"InputHAngle 0"});
    tap(Item(IDC_FACE_END));
    EXPECT_TRUE(EndRequested());
}

TEST_F(FaceScreens, FullStoreIsAWriteErrorAndTheSetUpStays) {
    for (int n = 1; n <= 999; ++n)
        ASSERT_EQ(JDbPart0add(0, n, u"OTHER", 31, u"平面観測", 7), 0) << n;
    ASSERT_NO_FATAL_FAILURE(Start());
    enter_text(Item(IDC_FACE_STATION_NO), u"1");
    enter_text(Item(IDC_FACE_BACKSIGHT_NO), u"2");
    enter_text(Item(IDC_FACE_IH), u"1.5");
    testkit::on_next_modal([](HWND question) { tap(GetDlgItem(question, IDC_TMB_OC_OK)); });
    const Box b = TapBox(IDC_FACE_NEXT, IDC_TMB_OK);
    EXPECT_EQ(b.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_EQ(b.caption, u"書き込みエラー");
    EXPECT_TRUE(On(129));
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(program, 31); // no other work record taken over
}

TEST_F(FaceScreens, EventsWithNoScreenDoNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(m_exit(), 0);
    m_started = false;
    EXPECT_EQ(Item(IDC_FACE_ZERO_SET), nullptr);
    instrument->Mark();
    EXPECT_EQ(m_event(41, 0), 0);
    testkit::pump();
    EXPECT_TRUE(instrument->Since().empty());
}

TEST_F(FaceScreens, StoredPointsGoFromSetUpToTheGrid) {
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 10, 0);
    const int part = StoredWork({Measured(101, 0, 90, 10)});
    ASSERT_NO_FATAL_FAILURE(Start(part));
    EXPECT_EQ(text_of(Item(IDC_FACE_STATION_NO)), u"1");
    EXPECT_EQ(TapBox(IDC_FACE_NEXT, IDC_TMB_OK).text, u""); // both listed: no question
    ASSERT_TRUE(On(132));
    EXPECT_EQ(text_of(Item(IDC_FACE_STORED)), u"1点");
    EXPECT_EQ(Stored(part).setup().assumed, 0);
}

TEST_F(FaceScreens, CornersByInstrumentEvents) {
    ASSERT_NO_FATAL_FAILURE(Start());
    enter_text(Item(IDC_FACE_STATION_NO), u"1");
    enter_text(Item(IDC_FACE_BACKSIGHT_NO), u"2");
    enter_text(Item(IDC_FACE_IH), u"1.5");
    TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK); // assumed coordinates
    tap(Item(IDC_FACE_VERTICAL));
    ASSERT_TRUE(On(131));
    EXPECT_EQ(text_of(Item(IDC_FACE_METHOD_NAME)), u"立面計測");
    EXPECT_EQ(Stored(1).def().method, records::kFaceVertical);
    save_screenshot("sweepobs_corner_1");

    // The messages in order.
    EXPECT_EQ(TapBox(IDC_FACE_NEXT, IDC_TMB_OK).text, u"水平角を計測してください。");
    instrument->Set("angle1", 36000);  // 10°
    instrument->Set("angle3", 288000); // zenith 80°
    Event(42);
    EXPECT_EQ(text_of(Item(IDC_FACE_HA)), u"10.0000");
    EXPECT_EQ(text_of(Item(IDC_FACE_VA)), u"80.0000");
    type_into(Item(IDC_FACE_VA), u"");
    const Box va = TapBox(IDC_FACE_NEXT, IDC_TMB_OK);
    EXPECT_EQ(va.text, u"鉛直角を計測してください。");
    EXPECT_EQ(va.caption, u"入力エラー");
    Event(42);
    EXPECT_EQ(TapBox(IDC_FACE_NEXT, IDC_TMB_OK).text, u"距離を計測してください。");

    // 40: non-prism, then a distance; a result fills the distance (20, 21, 22 alike).
    instrument->Mark();
    Event(40);
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"SetMsrMode 2 1", "StartDist"}));
    for (int code : {20, 21, 22}) {
        instrument->Set("dist4", 20.0 + code / 1000.0);
        Event(code);
        EXPECT_EQ(text_of(Item(IDC_FACE_SD)), code == 20 ? u"20.020" : code == 21 ? u"20.021" : u"20.022");
    }
    // 41 with a distance records at once: the next corner, its fields empty.
    instrument->Mark();
    Event(41);
    EXPECT_EQ(instrument->Calls("PlaySound"), std::vector<std::string>{"PlaySound 1"});
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle"),
              std::vector<std::string>{"SetFrontPointAngle 36000 288000"});
    EXPECT_EQ(text_of(Item(IDC_FACE_SD)), u"");
    FaceWork w = Stored(1);
    EXPECT_DOUBLE_EQ(w.def().horizontalAngle[0], 10.0);
    EXPECT_DOUBLE_EQ(w.def().slopeDistance[0], 20.022);
    save_screenshot("sweepobs_corner_2");

    // 70: an injected observation fills all three.
    instrument->Set("angle19", 72000);
    instrument->Set("angle20", 360000); // zenith 100°
    instrument->Set("dist21", 20.0);
    Event(70);
    EXPECT_EQ(text_of(Item(IDC_FACE_HA)), u"20.0000");
    EXPECT_EQ(text_of(Item(IDC_FACE_VA)), u"100.0000");
    EXPECT_EQ(text_of(Item(IDC_FACE_SD)), u"20.000");
    // Back shows corner 1 as stored, forward again corner 2 empty.
    tap(Item(IDC_FACE_BACK));
    EXPECT_EQ(text_of(Item(IDC_FACE_SD)), u"20.022");
    EXPECT_EQ(TapBox(IDC_FACE_NEXT, IDC_TMB_OK).text, u"");
    EXPECT_EQ(text_of(Item(IDC_FACE_SD)), u"");

    // 41 without a distance measures first (non-prism), and records when the distance is in.
    instrument->Set("angle1", 72000);
    instrument->Set("angle3", 360000);
    instrument->Mark();
    Event(41);
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"SetMsrMode 2 1", "StartDist"}));
    ASSERT_TRUE(On(131));
    instrument->Set("dist4", 20.0);
    Event(22);
    ASSERT_TRUE(On(132));
    w = Stored(1);
    EXPECT_DOUBLE_EQ(w.def().horizontalAngle[1], 20.0);
    EXPECT_DOUBLE_EQ(w.def().verticalAngle[1], 100.0);
    // Corner 1 at 10°, zenith 80°, 20.022 m; corner 2 at 20°, zenith 100°, 20 m.
    const double k = 3.14159265358979 / 180;
    const double hd1 = 20.022 * std::sin(80 * k), hd2 = 20 * std::sin(100 * k);
    const double width = std::hypot(hd2 * std::cos(20 * k) - hd1 * std::cos(10 * k),
                                    hd2 * std::sin(20 * k) - hd1 * std::sin(10 * k));
    const double height = 20.022 * std::cos(80 * k) - 20 * std::cos(100 * k);
    EXPECT_NEAR(w.grid().horizontalExtent, width, 0.0015);
    EXPECT_NEAR(w.grid().verticalExtent, height, 0.0015);
    EXPECT_EQ(text_of(Item(IDC_FACE_EXTENT_V)), format(u"%.3lfm", w.grid().verticalExtent));
    save_screenshot("sweepobs_grid");

    // Back to the last corner; the same corners again: nothing reset.
    tap(Item(IDC_FACE_BACK));
    ASSERT_TRUE(On(131));
    EXPECT_EQ(text_of(Item(IDC_FACE_SD)), u"20.000");
    tap(Item(IDC_FACE_NEXT));
    ASSERT_TRUE(On(132));
}

TEST_F(FaceScreens, CornersThatGiveNoFaceAreRefused) {
    const int part = StoredWork({});
    ASSERT_NO_FATAL_FAILURE(Start(part));
    TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK);
    tap(Item(IDC_FACE_VERTICAL));
    for (int corner = 0; corner < 2; ++corner) {
        enter_text(Item(IDC_FACE_HA), u"10.0000");
        enter_text(Item(IDC_FACE_VA), u"80.0000");
        enter_text(Item(IDC_FACE_SD), u"20.000");
        const Box b = TapBox(IDC_FACE_NEXT, IDC_TMB_OK);
        if (corner == 1) {
            EXPECT_EQ(b.text, u"計測範囲を計算することができません。計測データを確認してください。");
            EXPECT_EQ(b.caption, u"計測エラー");
        }
    }
    EXPECT_TRUE(On(131));
}

// The work record refusing the grid record the last corner gives: said, and the corner screen
// stays instead of opening the grid on extents that were not kept; the next 次へ> stores them.
TEST_F(FaceScreens, ARefusedGridRecordKeepsTheLastCorner) {
    const int part = StoredWork({});
    ASSERT_NO_FATAL_FAILURE(Start(part));
    TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK);
    tap(Item(IDC_FACE_VERTICAL));
    ASSERT_TRUE(On(131));
    const auto corner = [](const char16_t* ha, const char16_t* va, const char16_t* sd) {
        enter_text(Item(IDC_FACE_HA), ha);
        enter_text(Item(IDC_FACE_VA), va);
        enter_text(Item(IDC_FACE_SD), sd);
    };
    // The first corner stores the face record alone: what it takes of the store is counted, so
    // that the fault below falls on the grid record that follows the face record.
    corner(u"10.0000", u"80.0000", u"20.000");
    file_ops::reset();
    tap(Item(IDC_FACE_NEXT));
    const unsigned faceOps = file_ops::count(FileOp::any);
    ASSERT_GT(faceOps, 0u);
    corner(u"20.0000", u"100.0000", u"20.000");
    Box refused;
    answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, faceOps + 1, ENOSPC, 0});
    tap(Item(IDC_FACE_NEXT));
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_TRUE(On(131));
    EXPECT_EQ(Stored(part).grid().horizontalExtent, 0);
    tap(Item(IDC_FACE_NEXT));
    ASSERT_TRUE(On(132));
    EXPECT_GT(Stored(part).grid().horizontalExtent, 1.0);
}

class GridScreen : public FaceScreens {
protected:
    // Opens the grid screen of a work record with one stored point over extents v and h.
    int Open(double v, double h) {
        FaceGridRecord g;
        g.verticalExtent = v;
        g.horizontalExtent = h;
        const int part = StoredWork({Measured(101, 0, 90, 10)}, g);
        Start(part);
        TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK); // assumed coordinates
        EXPECT_TRUE(On(132));
        return part;
    }
    static void Pitch(int id, const char16_t* text) {
        enter_text(Item(id), text);
        focus(Item(IDC_FACE_RESET)); // leaves the field
    }
    static int Beeps() {
        int n = 0;
        for (const SoundEvent& e : sound_log())
            n += e.kind == SoundEvent::Kind::MessageBeep;
        return n;
    }
};

TEST_F(GridScreen, CountsLimitsAndTheStoredGrid) {
    const int part = Open(150.0, 30.0);
    EXPECT_EQ(text_of(Item(IDC_FACE_EXTENT_V)), u"150.000m");
    EXPECT_EQ(text_of(Item(IDC_FACE_STORED)), u"1点");
    EXPECT_FALSE(Enabled(IDC_FACE_PITCH_V)); // points stored: locked until the reset is ticked
    EXPECT_FALSE(Enabled(IDC_FACE_PITCH_H));
    EXPECT_TRUE(Enabled(IDC_FACE_RESULTS));
    tap(Item(IDC_FACE_RESET));
    EXPECT_TRUE(Enabled(IDC_FACE_PITCH_V));
    EXPECT_TRUE(Enabled(IDC_FACE_PITCH_H));

    // Over 9999 rows: the pitch is dropped with a beep.
    const int beeps = Beeps();
    Pitch(IDC_FACE_PITCH_V, u"0.01");
    EXPECT_EQ(text_of(Item(IDC_FACE_PITCH_V)), u"");
    EXPECT_EQ(text_of(Item(IDC_FACE_ROWS)), u"1点");
    EXPECT_EQ(Beeps(), beeps + 1);
    Pitch(IDC_FACE_PITCH_V, u"0.05");
    EXPECT_EQ(text_of(Item(IDC_FACE_ROWS)), u"3001点");
    EXPECT_EQ(text_of(Item(IDC_FACE_TOTAL)), u"3001点");
    EXPECT_TRUE(Visible(IDC_FACE_OVER));
    Pitch(IDC_FACE_PITCH_H, u"1.04");
    EXPECT_EQ(text_of(Item(IDC_FACE_COLUMNS)), u"30点");
    EXPECT_EQ(text_of(Item(IDC_FACE_TOTAL)), u"****点");

    // 31 x 30 is refused, 30 x 30 goes.
    Pitch(IDC_FACE_PITCH_V, u"5");
    EXPECT_EQ(text_of(Item(IDC_FACE_TOTAL)), u"930点");
    EXPECT_TRUE(Visible(IDC_FACE_OVER));
    save_screenshot("sweepobs_grid_over");
    const Box over = TapBox(IDC_FACE_NEXT, IDC_TMB_OK);
    EXPECT_EQ(over.text, u"制限点数を超えるため、計測できません。");
    EXPECT_EQ(over.caption, u"制限オーバー");
    Pitch(IDC_FACE_PITCH_V, u"5.2");
    EXPECT_EQ(text_of(Item(IDC_FACE_TOTAL)), u"900点");
    EXPECT_FALSE(Visible(IDC_FACE_OVER));

    // With the reset ticked the stored points go only after the question.
    EXPECT_EQ(TapBox(IDC_FACE_NEXT, IDC_TMB_OC_CANCEL).text, u"登録点データを初期化します。よろしいですか？");
    EXPECT_EQ(Stored(part).pointCount(), 1);
    TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK);
    const FaceWork w = Stored(part);
    FacePointRecord first;
    ASSERT_EQ(w.pointCount(), 900); // the old point deleted, the grid's new points laid out
    ASSERT_TRUE(w.GetPointRecord(0, &first));
    EXPECT_EQ(first.pointNo, 0);
    EXPECT_EQ(w.grid().rows, 30);
    EXPECT_EQ(w.grid().columns, 30);
    EXPECT_DOUBLE_EQ(w.grid().verticalPitch, 5.2);
    EXPECT_DOUBLE_EQ(w.grid().horizontalPitch, 1.04);
    EXPECT_DOUBLE_EQ(w.grid().verticalExtent, 150.0);
    ASSERT_TRUE(On(133)); // on to the measurement
}

TEST_F(GridScreen, ClearingTheResetShowsTheStoredGridAgain) {
    Open(0.0005, 30.0);
    tap(Item(IDC_FACE_RESET));
    EXPECT_FALSE(Enabled(IDC_FACE_PITCH_V)); // an extent under 1 mm has no pitch
    EXPECT_TRUE(Enabled(IDC_FACE_PITCH_H));
    Pitch(IDC_FACE_PITCH_H, u"3");
    EXPECT_EQ(text_of(Item(IDC_FACE_COLUMNS)), u"11点");
    tap(Item(IDC_FACE_RESET));
    EXPECT_FALSE(Enabled(IDC_FACE_PITCH_H));
    EXPECT_EQ(text_of(Item(IDC_FACE_PITCH_H)), u"");
    EXPECT_EQ(text_of(Item(IDC_FACE_COLUMNS)), u"1点");
}

TEST_F(GridScreen, BackWithTheResetTickedAsksThenDeletes) {
    const int part = Open(6.0, 10.0);
    tap(Item(IDC_FACE_BACK)); // points stored, reset clear: back to the set-up
    ASSERT_TRUE(On(129));
    TapBox(IDC_FACE_NEXT, IDC_TMB_OC_OK);
    ASSERT_TRUE(On(132));
    tap(Item(IDC_FACE_RESET));
    const Box asked = TapBox(IDC_FACE_BACK, IDC_TMB_OC_CANCEL);
    EXPECT_EQ(asked.text, u"登録点データを初期化します。よろしいですか？");
    EXPECT_EQ(asked.caption, u"確認");
    EXPECT_TRUE(On(132));
    EXPECT_EQ(Stored(part).pointCount(), 1);
    TapBox(IDC_FACE_BACK, IDC_TMB_OC_OK);
    EXPECT_EQ(Stored(part).pointCount(), 0);
    ASSERT_TRUE(On(131)); // at the last corner
    EXPECT_EQ(text_of(Item(IDC_FACE_VA)), u"100.0000");
}

// The reset's deletion refused by the store: said, and the grid screen stays with its points,
// which are still there when the work record is read again.
TEST_F(GridScreen, ARefusedResetKeepsThePoints) {
    const int part = Open(6.0, 10.0);
    tap(Item(IDC_FACE_RESET));
    EXPECT_EQ(delete_refused_by_store(Item(IDC_FACE_BACK)).caption, u"書き込みエラー");
    EXPECT_TRUE(On(132));
    EXPECT_EQ(text_of(Item(IDC_FACE_STORED)), u"1点");
    EXPECT_EQ(Stored(part).pointCount(), 1);
}

} // namespace
} // namespace olza::sweepobs
