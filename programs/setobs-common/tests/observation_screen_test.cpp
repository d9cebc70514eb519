// The control-point observation screen, headless with the fake instrument: the controls of each
// step, the face boxes, the record step's checks, the second set's vertical angle, the distances
// of one measure command, the source of an overwritten angle, the backsight distance check, the
// buttons and the target-height memos. Screenshots are saved.

#include "programs/setobs-common/tests/observation_screen_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/utf.h"
#include "platform/testkit/screen_layout.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace olza::setobs {
namespace {

TEST_F(SetObsObservationScreen, StepsTheirControlsFaceBoxesAndChecks) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    // 1r backsight: the route's backsight, no classes, the zero-set hint.
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"後視点");
    EXPECT_EQ(text_of(Item(IDC_OB_HALF_LABEL)), u"1r");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"2");
    EXPECT_TRUE(Visible(IDC_OB_ZERO_HINT));
    EXPECT_TRUE(Visible(IDC_OB_TARGET_HEIGHT));
    EXPECT_FALSE(Visible(IDC_OB_SIGN));
    EXPECT_TRUE(Visible(IDC_OB_DISTANCE));
    EXPECT_FALSE(Visible(IDC_OB_SD1));
    EXPECT_TRUE(Visible(IDC_OB_SD1_PLACE));
    EXPECT_FALSE(Visible(IDC_OB_HALF_BUTTON));
    EXPECT_EQ(text_of(Item(IDC_BUTTON3)), u"");
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"");
    save_screenshot("ctrlobs_observation_1r_backsight");
    // Required values in order.
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"水平角を入力してください。");
    enter_text(Item(IDC_OB_HA), u"0");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"鉛直角を入力してください。");
    // The 1r backsight in the reversed face: refused, and the instrument says so.
    instrument->Mark();
    Box box = Keyed(u"0", u"270");
    EXPECT_EQ(box.text, u"正側で観測してください。");
    EXPECT_EQ(box.caption, u"エラー");
    const auto said = instrument->Since();
    EXPECT_NE(std::find(said.begin(), said.end(), "SetFace2String 正側で観測下さい"), said.end());
    EXPECT_TRUE(Readings().empty());
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");

    // 1r foresight: classes, distances, the name button.
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"視準点");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u""); // station 1 + 1 is the backsight's number
    EXPECT_TRUE(Visible(IDC_OB_SIGN));
    EXPECT_TRUE(Visible(IDC_OB_SD1));
    EXPECT_FALSE(Visible(IDC_OB_ZERO_HINT));
    EXPECT_EQ(text_of(Item(IDC_BUTTON2)), u"名称作成");
    {
        // The caption fits inside the button's frame, not cut at its right edge.
        HWND button = Item(IDC_BUTTON2);
        HDC dc = GetDC(button);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(button, WM_GETFONT, 0, 0)));
        SIZE text{};
        GetTextExtentPoint32(dc, u"名称作成", 4, &text);
        SelectObject(dc, old);
        ReleaseDC(button, dc);
        RECT client{};
        GetClientRect(button, &client);
        EXPECT_LE(text.cx + 4, client.right) << "the button's frame takes two pixels each side";
    }
    enter_text(Item(IDC_OB_POINT_NO), u"3");
    tap(Item(IDC_BUTTON2));
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NAME)), u"R1-1");
    EXPECT_EQ(Keyed(u"90", u"90", u"").text, u"斜距離１を入力してください。");
    save_screenshot("ctrlobs_observation_1r_foresight");
    // The 1L step asks for the automatic set (no), then to turn the instrument over.
    Box automatic, turn;
    answer_box(IDC_TMB_YN_NO, &automatic);
    answer_box(IDC_TMB_OK, &turn);
    instrument->Mark();
    EXPECT_EQ(Keyed(u"90", u"90", u"50.005").text, u"");
    testkit::forget_pending_answers();
    EXPECT_EQ(automatic.text, u"1rの観測を終了しました。1L以降の観測を自動計測で行いますか？");
    EXPECT_EQ(turn.text, u"機器を反転します。[OK]を押してください。");
    EXPECT_EQ(turn.caption, u"確認");
    EXPECT_EQ(instrument->Calls("ReverseAngle").size(), 1u);
    EXPECT_EQ(Half(), "1L");
    EXPECT_FALSE(Visible(IDC_OB_TARGET_HEIGHT));
    EXPECT_FALSE(Visible(IDC_OB_SIGN));
    EXPECT_TRUE(Visible(IDC_OB_VA));
    EXPECT_EQ(text_of(Item(IDC_BUTTON3)), u"自動");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_OB_POINT_NO)));
    save_screenshot("ctrlobs_observation_1L_foresight");
    instrument->Set("angle3", 972000); // the instrument has turned over
    // 1L in the normal face is refused.
    box = Keyed(u"270", u"90", u"50.004");
    EXPECT_EQ(box.text, u"反側で観測してください。");
    EXPECT_EQ(Keyed(u"270", u"270", u"50.004").text, u"");
    // 2L backsight on face 2: the reading is set to 270°; the vertical angle is not asked.
    instrument->Mark();
    EXPECT_EQ(Keyed(u"180", u"270").text, u""); // 1L backsight
    EXPECT_EQ(Half(), "2L");
    EXPECT_EQ(instrument->Calls("InputHAngle"), std::vector<std::string>{"InputHAngle 972000"});
    EXPECT_TRUE(instrument->Calls("ReverseAngle").size() == 1u);
    EXPECT_FALSE(Visible(IDC_OB_VA));
    EXPECT_FALSE(Visible(IDC_OB_DISTANCE));
    save_screenshot("ctrlobs_observation_2L_backsight");
    EXPECT_EQ(Keyed(u"270", nullptr).text, u"");

    const auto stored = Readings();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[2].pointNo, 3);
    EXPECT_EQ(stored[2].sd1, 50.004);
    EXPECT_EQ(stored[4].kind, 3);
    EXPECT_EQ(stored[4].setIndex, 2);
    EXPECT_EQ(stored[4].va, 270.0); // from the 1L backsight
    EXPECT_EQ(stored[4].pointNo, 2);
    for (const auto& r : stored)
        EXPECT_EQ(r.source, 1); // keyed
}

TEST_F(SetObsObservationScreen, OneMeasureCommandTwoDistancesAndAnOverwrittenAngle) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");
    enter_text(Item(IDC_OB_POINT_NO), u"3"); // none is proposed under the backsight's number
    instrument->Set("factor20", -0.03);
    instrument->Set("angle1", 324000); // 90°
    instrument->Set("angle3", 327600); // 91°
    instrument->Set("dist4", 100.123);
    instrument->Mark();
    m_event(41, 0);
    testkit::pump();
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
    m_event(20, 0);
    instrument->Set("dist4", 100.125);
    answer_box(IDC_TMB_YN_NO);
    answer_box(IDC_TMB_OK);
    m_event(22, 0);
    testkit::pump();
    testkit::forget_pending_answers();
    auto stored = Readings();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].kind, 4);
    EXPECT_EQ(stored[1].ha, 90.0);
    EXPECT_EQ(stored[1].va, 91.0);
    EXPECT_EQ(stored[1].sd1, 100.123);
    EXPECT_EQ(stored[1].sd2, 100.125);
    EXPECT_EQ(stored[1].distanceFlag, 1);
    EXPECT_EQ(stored[1].prismConstant, -30);
    EXPECT_EQ(stored[1].source, 9);
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle").back(), "SetFrontPointAngle 324000 327600");
    // 1L: the record key reads the angles; the horizontal one is then overwritten by hand.
    instrument->Set("angle1", 972000);
    instrument->Set("angle3", 968400); // 269°
    m_event(42, 0);
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_OB_VA)), u"269.0000");
    enter_text(Item(IDC_OB_HA), u"270.0010");
    instrument->Set("dist4", 100.124);
    m_event(40, 0); // the measure key: distances only
    m_event(20, 0);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(Readings().size(), 2u);
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    stored = Readings();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].ha, 270.001);
    EXPECT_EQ(stored[2].source, 1);
    EXPECT_EQ(stored[2].sd2, 100.124);
}

// The record key pressed while the last 1r step is being stored: its step was posted before
// that step's boxes opened, so it runs once they are closed and reads the angles into 1L.
TEST_F(SetObsObservationScreen, RecordStepPostedBeforeABoxRunsAfterIt) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");
    enter_text(Item(IDC_OB_POINT_NO), u"3");
    instrument->Set("angle1", 324000); // 90°
    instrument->Set("angle3", 327600); // 91°
    instrument->Set("dist4", 100.123);
    m_event(41, 0);
    testkit::pump();
    m_event(20, 0);
    instrument->Set("dist4", 100.125);
    m_event(22, 0); // the second distance: the record step is posted
    m_event(42, 0); // the record key: the angles-only step is posted behind it
    Box automatic, reverse;
    answer_box(IDC_TMB_YN_NO, &automatic);
    answer_box(IDC_TMB_OK, &reverse);
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(reverse.text, u"機器を反転します。[OK]を押してください。");
    ASSERT_EQ(Readings().size(), 2u);
    EXPECT_EQ(Half(), "1L");
    EXPECT_EQ(text_of(Item(IDC_OB_HA)), u"90.0000");
    EXPECT_EQ(text_of(Item(IDC_OB_VA)), u"91.0000");
}

// Station 1 and backsight 2 of the route 100 m apart in the coordinate list, and no reduction:
// the 1r backsight's distance is checked against those 100 m.
void PlaceStationAndBacksight(SetObsInstrument& instrument) {
    instrument.Set("factor4", 1.0); // no reduction: the observed distance is the slope's
    instrument.Set("factor5", 0.0);
    ASSERT_NE(JZaPutXY(JZaAppendNoName(1, u"P1"), 0.0, 0.0), -1);
    ASSERT_NE(JZaPutXY(JZaAppendNoName(2, u"P2"), 100.0, 0.0), -1);
}

// A button tapped, the box it brings answered with `answer`.
Box TappedAnswering(HWND button, int answer) {
    Box box;
    answer_box(answer, &box);
    tap(button);
    testkit::forget_pending_answers();
    return box;
}

constexpr char16_t kCheckOf100012[] = u"座標点間距離：100.000m観測点間距離：100.012m点間距離差　：-0.012m";

TEST_F(SetObsObservationScreen, BacksightDistanceCheckAndInjectedObservation) {
    ASSERT_NO_FATAL_FAILURE(PlaceStationAndBacksight(*instrument));
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    tap(Item(IDC_OB_DISTANCE));
    EXPECT_TRUE(Visible(IDC_OB_SD1));
    // An injected observation fills angles and distances from the instrument.
    instrument->Set("angle19", 0);
    instrument->Set("angle20", 324000);
    instrument->Set("dist21", 100.012);
    m_event(70, 0);
    EXPECT_EQ(text_of(Item(IDC_OB_SD1)), u"100.012");
    EXPECT_EQ(text_of(Item(IDC_OB_PRISM)), u"0");
    const Box box = TappedAnswering(Item(IDC_BUTTON5), IDC_TMB_OC_CANCEL);
    EXPECT_EQ(box.caption, u"後視点間検査");
    EXPECT_EQ(box.text, kCheckOf100012);
    EXPECT_TRUE(Readings().empty()); // cancelled
    TappedAnswering(Item(IDC_BUTTON5), IDC_TMB_OC_OK);
    ASSERT_EQ(Readings().size(), 1u);
    EXPECT_EQ(Readings()[0].distanceFlag, 1);
}

// Taps on the screen's own controls: the scroll bar's arrows step the point number and its
// name (within 1..99999), and the half-set button of a stored reading goes to the same point's
// reading in the next half-set, then back to its 1r one.
TEST_F(SetObsObservationScreen, ScrollArrowsAndTheHalfSetButton) {
    ASSERT_NO_FATAL_FAILURE(ToObservation(1));
    instrument->Set("status0", 0); // keyed, no face boxes
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");
    // The 1r foresight: the arrows at the ends of the scroll bar.
    RECT bar{};
    GetWindowRect(Item(IDC_OB_SCROLL), &bar);
    const auto up = [&bar] { testkit::tap_at((bar.left + bar.right) / 2, bar.top + 2); };
    const auto down = [&bar] { testkit::tap_at((bar.left + bar.right) / 2, bar.bottom - 3); };
    enter_text(Item(IDC_OB_POINT_NO), u"9");
    enter_text(Item(IDC_OB_POINT_NAME), u"T09");
    up();
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"10");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NAME)), u"T10");
    down();
    down();
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"8");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NAME)), u"T8"); // "10" had no leading zero to keep
    enter_text(Item(IDC_OB_POINT_NO), u"99999");
    up();
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"99999");
    enter_text(Item(IDC_OB_POINT_NO), u"3");
    enter_text(Item(IDC_OB_POINT_NAME), u"");
    EXPECT_EQ(Keyed(u"90", u"90", u"50").text, u"");
    EXPECT_EQ(Keyed(u"270", u"270").text, u"");
    ASSERT_EQ(Readings().size(), 3u);
    // Back to the stored 1r foresight: its half-set button goes to 1L's reading of point 3.
    tap(Item(IDC_BUTTON4));
    tap(Item(IDC_BUTTON4));
    ASSERT_EQ(Half(), "1r");
    ASSERT_TRUE(Visible(IDC_OB_HALF_BUTTON));
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"3");
    tap(Item(IDC_OB_HALF_BUTTON));
    EXPECT_EQ(Half(), "1L");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"3");
    EXPECT_EQ(text_of(Item(IDC_OB_HA)), u"270.0000");
    // With one set pair no half-set follows 1L: back to the point's 1r reading.
    tap(Item(IDC_OB_HALF_BUTTON));
    EXPECT_EQ(Half(), "1r");
    EXPECT_EQ(text_of(Item(IDC_OB_HA)), u"90.0000");
    EXPECT_EQ(Readings().size(), 3u);
}

// The store refuses the station record: the station screen says so and goes on to observation
// with the station entered, so the 1r backsight is checked against the coordinates of station 1.
TEST_F(SetObsObservationScreen, ARefusedStationIsToldAndObservedFromTheStationEntered) {
    ASSERT_NO_FATAL_FAILURE(PlaceStationAndBacksight(*instrument));
    ASSERT_NO_FATAL_FAILURE(ToStationWithSets(2));
    enter_text(Item(IDC_CS_HEIGHT), u"1.5");
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    const Box refused = TapExpectingBox(IDC_BUTTON5);
    file_ops::reset();
    EXPECT_EQ(refused.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    ASSERT_NE(Item(IDC_OB_HA), nullptr) << "the observation screen did not open";
    JDbNodeLoc root{}, station{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
    EXPECT_NE(JDbNode0top(root.part, root.node, root.slot, &station), 0) << "no station was stored";
    tap(Item(IDC_OB_DISTANCE));
    enter_text(Item(IDC_OB_HA), u"0");
    enter_text(Item(IDC_OB_VA), u"90");
    enter_text(Item(IDC_OB_SD1), u"100.012");
    enter_text(Item(IDC_OB_SD2), u"100.012");
    Box check;
    testkit::on_next_modal([&check](HWND box) {
        check = {formkit::screen_test::without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                 text_of(box)};
        save_screenshot("ctrlobs_refused_station_backsight_check");
        tap(GetDlgItem(box, IDC_TMB_OC_CANCEL));
    });
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(check.caption, u"後視点間検査");
    EXPECT_EQ(check.text, kCheckOf100012);
}

// The instrument's second display names the half-set, backsight or foresight and the point: by
// name where points are entered by name ("InpHoho" 1) and the point has one, else by its number in
// five places; an empty number clears it.
TEST_F(SetObsObservationScreen, TheInstrumentsSecondDisplayNamesTheStepAndItsPoint) {
    ASSERT_GE(JZaAppendNoName(2, u"BS"), 0);
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    instrument->Set("status0", 0); // keyed, no face boxes
    const auto last = [this] {
        std::vector<std::string> said = instrument->Since();
        for (auto it = said.rbegin(); it != said.rend(); ++it)
            if (it->starts_with("SetFace2String") || it->starts_with("ClrFace2String"))
                return *it;
        return std::string();
    };
    // The point field left: the display follows the setting as it stands.
    const auto left = [this, &last](int entry) {
        instrument->Mark();
        SendMessage(Screen(IDC_OB_POINT_NO), WM_COMMAND, MAKEWPARAM(IDC_OB_POINT_NO, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(Item(IDC_OB_POINT_NO)));
        SetIntJkn(u"InpHoho", entry);
        SendMessage(Screen(IDC_OB_POINT_NO), WM_COMMAND, MAKEWPARAM(IDC_OB_POINT_NO, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(Item(IDC_OB_POINT_NO)));
        return last();
    };
    EXPECT_EQ(left(1), "SetFace2String 1r:後視:BS");
    EXPECT_EQ(left(0), "SetFace2String 1r:後視:    2");
    instrument->Mark();
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");
    EXPECT_EQ(last(), "ClrFace2String") << "the foresight has no number yet";
    enter_text(Item(IDC_OB_POINT_NO), u"3");
    EXPECT_EQ(left(1), "SetFace2String 1r:視準:    3") << "a point without a name: its number";
    EXPECT_EQ(left(0), "SetFace2String 1r:視準:    3");
}

// A reading the store refuses is told, and the screen stays on its step with the values as
// entered: 次へ> again stores it in its place, and the next step follows.
TEST_F(SetObsObservationScreen, ARefusedReadingIsToldAndItsStepStaysToBeStoredAgain) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    instrument->Set("status0", 0); // keyed, no face boxes
    enter_text(Item(IDC_OB_HA), u"0.0010");
    enter_text(Item(IDC_OB_VA), u"90");
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    const Box refused = TapExpectingBox(IDC_BUTTON5);
    file_ops::reset();
    EXPECT_EQ(refused.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_TRUE(Readings().empty());
    EXPECT_EQ(Half(), "1r");
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"後視点");
    EXPECT_EQ(text_of(Item(IDC_OB_HA)), u"0.0010");
    save_screenshot("ctrlobs_observation_refused_reading");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    const auto stored = Readings();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].kind, records::kCtrlBacksight);
    EXPECT_EQ(stored[0].setIndex, 0);
    EXPECT_EQ(stored[0].ha, 0.001);
    EXPECT_EQ(Half(), "1r");
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"視準点");
}

TEST_F(SetObsObservationScreen, ButtonsCompletionAndTargetHeightMemos) {
    SetAppJkn(99999, u"Fs0", u"1.500");
    SetAppJkn(99999, u"Fs1", u"1.600");
    SetAppJkn(99999, u"Fs3", u"1.800");
    ASSERT_NO_FATAL_FAILURE(ToObservation(1));
    instrument->Set("status0", 0); // keyed, no face boxes
    EXPECT_EQ(SendMessage(Item(IDC_OB_TARGET_HEIGHT), CB_GETCOUNT, 0, 0), 3);
    // "<前へ" on the first step: the same station again.
    tap(Item(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_CS_SCALE), nullptr);
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    WCHAR text[64] = {};
    EXPECT_EQ(GetAppJkn(99999, u"Fs2", text), 0);
    EXPECT_EQ(std::u16string(text), u"1.800"); // written back without the gap
    // 終了 before the station is complete asks first; cancel keeps the screen.
    Box box;
    answer_box(IDC_TMB_OC_CANCEL, &box);
    tap(GetDlgItem(Screen(IDC_OB_HA), IDC_BUTTON0)); // the progress banner shares the id
    testkit::forget_pending_answers();
    EXPECT_EQ(box.text, u"観測終了時刻が書き込まれません。終了してよろしいですか？");
    ASSERT_NE(Item(IDC_OB_HA), nullptr);
    // One set pair: four steps, then the station is closed and the next one shown.
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");
    enter_text(Item(IDC_OB_POINT_NO), u"3");
    EXPECT_EQ(Keyed(u"90", u"90", u"50").text, u"");
    EXPECT_FALSE(Visible(IDC_OB_DISTANCE)); // one distance set: none in 1L
    EXPECT_EQ(Keyed(u"270", u"270").text, u"");
    // The fourth step completes the station: the accuracy check opens, and its OK accepts it.
    enter_text(Item(IDC_OB_HA), u"180");
    enter_text(Item(IDC_OB_VA), u"270");
    std::u16string check;
    testkit::on_next_modal([&](HWND dialog) {
        check = text_of(dialog);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(check, u"精度検査");
    ASSERT_NE(Item(IDC_CS_SCALE), nullptr) << "the station screen did not follow";
    EXPECT_EQ(text_of(Item(IDC_CS_STATION_NO)), u"3"); // the next station stands on the foresight
    EXPECT_EQ(text_of(Item(IDC_CS_END)), u"[--:--:--]");
    JDbNodeLoc root{}, station{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &station), 0);
    int p = -1;
    records::StationRecord s;
    ASSERT_EQ(JDbData0top(station.part, station.node, station.slot, &p), 0);
    ASSERT_EQ(JDbData0get(station.part, station.node, station.slot, &p, 104, &s), 0);
    EXPECT_EQ(s.ctrlEndFlag, 1);
    EXPECT_EQ(Readings().size(), 4u);
}

// How many file writes, flushes and renames the action makes: a refused write can then be aimed
// at the operation that follows the same ones in a screen's step.
template <typename Action>
unsigned FileOpsOf(Action action) {
    file_ops::inject({FileOp::any, 1000000, EIO, 0});
    action();
    const unsigned n = file_ops::count(FileOp::any);
    file_ops::reset();
    return n;
}

// The store refuses the route conditions (乙三, one set pair) and then the route definition
// (start 7): each screen says so, and the route goes on with what was chosen, not with what the
// store still holds: the first station is 7 and the station closes after one set pair, its
// accuracy check judged as 乙三.
TEST_F(SetObsObservationScreen, RefusedRouteWritesAreToldAndTheRouteGoesOnWithWhatWasChosen) {
    ASSERT_NO_FATAL_FAILURE(ToStation()); // 甲一, route 1 -> 5 with backsight 2, both stored
    EXPECT_EQ(text_of(Item(IDC_CS_STATION_NO)), u"1");
    ASSERT_GE(JZaAppendNoName(7, u"P7"), 0);
    tap(Item(IDC_BUTTON0));
    tap(Item(IDC_MENU1));
    HWND combo = Item(IDC_ACCURACY_CLASS);
    SendMessage(combo, CB_SETCURSEL, 5, 0); // 乙三: one set pair
    SendMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(IDC_ACCURACY_CLASS, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(combo));
    testkit::pump();
    // 次へ renames the work record (to its own name) before it writes the conditions.
    WCHAR name[261] = {}, title[261] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    const unsigned rename = FileOpsOf([&] { JDbPart0add(0, 1, name, program, title, value); });
    file_ops::inject({FileOp::any, rename + 1, ENOSPC, 0});
    const Box conditions = TapExpectingBox(IDC_BUTTON5);
    file_ops::reset();
    EXPECT_EQ(conditions.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_EQ(conditions.caption, u"書き込みエラー");
    ASSERT_NE(Item(IDC_START_NO), nullptr) << "the route definition did not follow";

    // The definition with start 7: its three points are stored first, then the definition.
    enter_text(Item(IDC_START_NO), u"7");
    const unsigned points = FileOpsOf([] {
        for (int n : {7, 2, 5}) {
            const int r = JZaSearchNo(n);
            WCHAR stored[17] = {};
            JZaGetName(r, stored);
            std::u16string kept(stored);
            kept.erase(kept.find_last_not_of(u' ') + 1);
            JZaPutNoName(r, n, kept.c_str());
        }
    });
    file_ops::inject({FileOp::any, points + 1, ENOSPC, 0});
    const Box definition = TapExpectingBox(IDC_BUTTON5);
    file_ops::reset();
    EXPECT_EQ(definition.text, conditions.text);
    ASSERT_NE(Item(IDC_CS_SCALE), nullptr) << "the station screen did not follow";
    EXPECT_EQ(text_of(Item(IDC_CS_STATION_NO)), u"7");
    save_screenshot("ctrlobs_station_after_refused_definition");

    // One set pair: the fourth step closes the station with the accuracy check of 乙三.
    enter_text(Item(IDC_CS_HEIGHT), u"1.5");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    ASSERT_NE(Item(IDC_OB_HA), nullptr);
    instrument->Set("status0", 0);
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"2");
    KeyOneSetPairToItsLastStep();
    std::u16string grade;
    testkit::on_next_modal([&](HWND dialog) {
        grade = text_of(GetDlgItem(dialog, IDC_AC_GRADE));
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        formkit::screen_test::end_if_open(dialog); // whatever else came instead
    });
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(grade, u"乙三");
    EXPECT_EQ(Readings().size(), 4u);
}

// A target height typed at one station is offered by the next: the list is written back as it
// stands when the screen closes, newest first.
TEST_F(SetObsObservationScreen, TypedTargetHeightIsOfferedAgain) {
    SetAppJkn(99999, u"Fs0", u"1.500");
    ASSERT_NO_FATAL_FAILURE(ToObservation(1));
    instrument->Set("status0", 0); // keyed, no face boxes
    enter_text(Item(IDC_OB_TARGET_HEIGHT), u"1.62");
    tap(Item(IDC_BUTTON4)); // "<前へ" on the first step: the station screen
    ASSERT_NE(Item(IDC_CS_SCALE), nullptr);
    EXPECT_EQ(Setting(99999, u"Fs0"), u"1.620");
    EXPECT_EQ(Setting(99999, u"Fs1"), u"1.500");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    ASSERT_NE(Item(IDC_OB_HA), nullptr);
    EXPECT_EQ(SendMessage(Item(IDC_OB_TARGET_HEIGHT), CB_GETCOUNT, 0, 0), 2);
}

TEST_F(SetObsObservationScreen, ForesightKeepsClearOfTheBacksightAndStoredStepsAreNotStoredAgain) {
    ASSERT_NO_FATAL_FAILURE(ToObservation());
    instrument->Set("status0", 0); // keyed, no face boxes
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"") << "station 1 + 1 is the backsight's number";
    // The backsight's number typed for the foresight is stored as typed, with no question: a
    // foresight reading of its own beside the backsight's, which stays as it was stored.
    const records::ObservationRecord backsight = Readings().at(0);
    enter_text(Item(IDC_OB_POINT_NO), u"2");
    EXPECT_EQ(Keyed(u"90", u"90", u"50.005").text, u"");
    ASSERT_EQ(Half(), "1L");
    const auto before = Readings();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(std::memcmp(&before[0], &backsight, sizeof backsight), 0);
    EXPECT_EQ(before[1].kind, records::kCtrlForesight);
    EXPECT_EQ(before[1].pointNo, 2);

    // Back through both readings to the station screen and on again: the screen opens on the
    // station's first step, its stored 1r backsight shown with the half-set button.
    for (int i = 0; i < 3; ++i)
        tap(Item(IDC_BUTTON4));
    ASSERT_NE(Item(IDC_CS_SCALE), nullptr);
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    ASSERT_NE(Item(IDC_OB_HA), nullptr);
    EXPECT_EQ(Half(), "1r");
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"後視点");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"2");
    EXPECT_EQ(text_of(Item(IDC_OB_HA)), u"0.0000");
    EXPECT_TRUE(Visible(IDC_OB_HALF_BUTTON));
    EXPECT_FALSE(Visible(IDC_OB_HALF_LABEL));
    save_screenshot("ctrlobs_observation_reopened");
    // Both stored readings stepped over with 次へ>: nothing is stored again, and the first
    // missing step, 1L, follows.
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"視準点");
    EXPECT_EQ(text_of(Item(IDC_OB_POINT_NO)), u"2");
    EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
    EXPECT_EQ(Half(), "1L");
    EXPECT_FALSE(Visible(IDC_OB_HALF_BUTTON));
    const auto after = Readings();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof after[i]), 0) << i;
}

TEST_F(SetObsObservationScreen, SignAndMaterialPickedFromTheClassLists) {
    ASSERT_NO_FATAL_FAILURE(ToObservation(1));
    instrument->Set("status0", 0);
    EXPECT_EQ(Keyed(u"0", u"90").text, u""); // 1r backsight; the foresight shows the classes
    ASSERT_TRUE(Visible(IDC_OB_SIGN_BUTTON));
    enter_text(Item(IDC_OB_SIGN), u"3");
    SetWindowText(Item(IDC_OB_MATERIAL), u"");
    ClassRows signs, materials;
    std::u16string title;
    testkit::on_next_modal([&](HWND dialog) {
        title = text_of(dialog);
        signs = ReadClassList(dialog, IDC_CL_SIGN);
        materials = ReadClassList(dialog, IDC_CL_MATERIAL);
        testkit::expect_reads_whole(dialog); // no strip of the screen below at its side
        save_screenshot("ctrlobs_class_lists");
        TapRow(dialog, IDC_CL_MATERIAL, 11);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    tap(Item(IDC_OB_SIGN_BUTTON));
    testkit::forget_pending_answers();
    EXPECT_EQ(title, u"標識区分・材質区分一覧");
    EXPECT_EQ(signs.rows, (std::vector<std::u16string>{u"0 不明など", u"1 非埋標", u"2 本点", u"3 永久標識",
                                                       u"4 その他"}));
    EXPECT_EQ(signs.selected, 3);
    ASSERT_EQ(materials.rows.size(), 13u);
    EXPECT_EQ(materials.rows[11], u"11 ﾏﾝﾎｰﾙ利用");
    EXPECT_EQ(materials.rows[12], u"12 その他");
    EXPECT_EQ(materials.selected, 0); // an empty field is code 0
    EXPECT_EQ(text_of(Item(IDC_OB_SIGN)), u"3");
    EXPECT_EQ(text_of(Item(IDC_OB_MATERIAL)), u"11");

    // A code beyond the list selects nothing and comes back as 0; a double tap is OK.
    enter_text(Item(IDC_OB_SIGN), u"7");
    enter_text(Item(IDC_OB_MATERIAL), u"2");
    testkit::on_next_modal([&](HWND dialog) {
        signs = ReadClassList(dialog, IDC_CL_SIGN);
        materials = ReadClassList(dialog, IDC_CL_MATERIAL);
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = GetDlgItem(dialog, IDC_CL_SIGN);
        n.hdr.idFrom = IDC_CL_SIGN;
        n.hdr.code = NM_DBLCLK;
        n.iItem = -1;
        SendMessage(dialog, WM_NOTIFY, IDC_CL_SIGN, reinterpret_cast<LPARAM>(&n));
    });
    tap(Item(IDC_OB_MATERIAL_BUTTON));
    testkit::forget_pending_answers();
    EXPECT_EQ(signs.selected, -1);
    EXPECT_EQ(materials.selected, 2);
    EXPECT_EQ(text_of(Item(IDC_OB_SIGN)), u"0");
    EXPECT_EQ(text_of(Item(IDC_OB_MATERIAL)), u"2");

    // Closed otherwise: both fields as they were.
    testkit::on_next_modal([&](HWND dialog) {
        TapRow(dialog, IDC_CL_SIGN, 4);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Item(IDC_OB_SIGN_BUTTON));
    testkit::forget_pending_answers();
    EXPECT_EQ(text_of(Item(IDC_OB_SIGN)), u"0");
    EXPECT_EQ(text_of(Item(IDC_OB_MATERIAL)), u"2");
    // The picked codes are what the foresight stores.
    enter_text(Item(IDC_OB_POINT_NO), u"3");
    EXPECT_EQ(Keyed(u"90", u"90", u"50").text, u"");
    const auto readings = Readings();
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[1].signClass, 0);
    EXPECT_EQ(readings[1].materialClass, 2);
}

// What the accuracy check showed and how it was left.
struct CheckSeen {
    std::map<int, std::u16string> texts;
    bool reobserve1 = false, reobserve2Shown = false, reobserve2 = false;
    std::vector<Box> confirmations;
};
// Answers the next accuracy check: each button of `taps` is tapped with its confirmation answered
// (OK/Cancel as given); `end` ends the check when no tap did (0: none). With the instrument's
// strip given, the check's controls must lie above it.
std::function<void(HWND)> AnswerCheck(CheckSeen* seen, std::vector<std::pair<int, int>> taps, int end,
                                      const char* screenshot = nullptr, HWND strip = nullptr) {
    return [=](HWND dialog) {
        for (int id :
             {IDC_AC_OBSERVATION, IDC_AC_OBSERVATION_MARK, IDC_AC_DOUBLE, IDC_AC_DOUBLE_MARK, IDC_AC_INDEX,
              IDC_AC_DISTANCE, IDC_AC_DISTANCE_MARK, IDC_AC_DIFFERENCE_LABEL, IDC_AC_KIND, IDC_AC_GRADE})
            seen->texts[id] = text_of(GetDlgItem(dialog, id));
        seen->reobserve1 = IsWindowEnabled(GetDlgItem(dialog, IDC_AC_REOBSERVE1)) != FALSE;
        seen->reobserve2Shown = IsWindowVisible(GetDlgItem(dialog, IDC_AC_REOBSERVE2)) != FALSE;
        seen->reobserve2 = IsWindowEnabled(GetDlgItem(dialog, IDC_AC_REOBSERVE2)) != FALSE;
        // Opened over the observation screen, the check lies in the work area: its re-observation
        // buttons whole above the instrument's strip.
        if (strip != nullptr)
            formkit::screen_test::expect_above(dialog, strip);
        if (screenshot != nullptr)
            save_screenshot(screenshot);
        testkit::expect_reads_whole(dialog);
        for (auto [id, answer] : taps) {
            Box box;
            answer_box(answer, &box);
            tap(GetDlgItem(dialog, id));
            seen->confirmations.push_back(box);
        }
        if (end != 0 && IsWindow(dialog))
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(end), 0);
        formkit::screen_test::end_if_open(dialog);
    };
}

TEST_F(SetObsObservationScreen, AccuracyCheckFiguresButtonsAndTheirResults) {
    const HWND strip = testkit::show_status_strip_stand_in();
    ASSERT_NO_FATAL_FAILURE(ToObservation(2));
    instrument->Set("status0", 0);
    // The station of the hand-worked table test: 25" over the limit, 5", 20", 2 mm.
    EXPECT_EQ(Keyed(u"0", u"90").text, u"");
    enter_text(Item(IDC_OB_POINT_NO), u"3");
    EXPECT_EQ(Keyed(u"123.4530", u"85.1020", u"50.123").text, u"");
    EXPECT_EQ(Keyed(u"303.4540", u"274.4930", u"50.121").text, u"");
    EXPECT_EQ(Keyed(u"180.0005", u"270.0010").text, u"");
    EXPECT_EQ(Keyed(u"270", nullptr).text, u"");
    EXPECT_EQ(Keyed(u"33.4550", nullptr).text, u"");
    EXPECT_EQ(Keyed(u"213.4525", nullptr).text, u"");
    ASSERT_EQ(Readings().size(), 7u);

    // Set 1's button: Cancel keeps the check open; set 2's with OK starts its re-observation.
    CheckSeen seen;
    enter_text(Item(IDC_OB_HA), u"90.0005");
    instrument->Mark();
    testkit::on_next_modal(
        AnswerCheck(&seen, {{IDC_AC_REOBSERVE1, IDC_TMB_OC_CANCEL}, {IDC_AC_REOBSERVE2, IDC_TMB_OC_OK}}, 0,
                    "ctrlobs_accuracy_check", strip));
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    const std::map<int, std::u16string> expected = {
        {IDC_AC_OBSERVATION, u" 25”"}, {IDC_AC_OBSERVATION_MARK, u"×"},
        {IDC_AC_DOUBLE, u"  5”"},      {IDC_AC_DOUBLE_MARK, u"○"},
        {IDC_AC_INDEX, u" 20”"},       {IDC_AC_DISTANCE, u"  2mm"},
        {IDC_AC_DISTANCE_MARK, u"○"},  {IDC_AC_DIFFERENCE_LABEL, u"観測差"},
        {IDC_AC_KIND, u"図根多角"},    {IDC_AC_GRADE, u"甲一"},
    };
    EXPECT_EQ(seen.texts, expected);
    EXPECT_TRUE(seen.reobserve1);
    EXPECT_TRUE(seen.reobserve2Shown);
    EXPECT_TRUE(seen.reobserve2);
    ASSERT_EQ(seen.confirmations.size(), 2u);
    EXPECT_EQ(seen.confirmations[0].text, u"１対回目の再測を開始します。よろしいですか？");
    EXPECT_EQ(seen.confirmations[0].caption, u"確認");
    EXPECT_EQ(seen.confirmations[1].text, u"２対回目の再測を開始します。よろしいですか？");
    const auto said = instrument->Since();
    const auto shown = std::find(said.begin(), said.end(), "SetFace2String 正に精度結果表示");
    ASSERT_NE(shown, said.end());
    EXPECT_NE(std::find(shown, said.end(), "ClrFace2String"), said.end()) << "cleared when the check closes";
    // Set 2 set aside (kinds 5 and 6), its first reading asked for again; the end time cleared.
    auto readings = Readings();
    ASSERT_EQ(readings.size(), 8u);
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(readings[i].kind, i == 4 || i == 7 ? 5 : 6) << i;
    EXPECT_EQ(Stations().at(0).ctrlEndFlag, 0);
    EXPECT_EQ(Half(), "2L");
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"後視点");

    // Set 2 again, now within the limit: its button is gone from the check; its close goes back
    // one step.
    EXPECT_EQ(Keyed(u"270", nullptr).text, u"");
    EXPECT_EQ(Keyed(u"33.4535", nullptr).text, u"");
    EXPECT_EQ(Keyed(u"213.4525", nullptr).text, u"");
    enter_text(Item(IDC_OB_HA), u"90.0005");
    seen = {};
    testkit::on_next_modal(AnswerCheck(&seen, {}, IDCANCEL));
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.texts[IDC_AC_OBSERVATION], u" 10”"); // d2 -15"
    EXPECT_EQ(seen.texts[IDC_AC_OBSERVATION_MARK], u"○");
    EXPECT_TRUE(seen.reobserve1);
    EXPECT_FALSE(seen.reobserve2);
    ASSERT_EQ(Readings().size(), 12u);
    EXPECT_EQ(Half(), "2r");
    EXPECT_EQ(text_of(Item(IDC_OB_HA)), u"90.0005"); // the stored last reading

    // Observe again: the station's readings are all gone and its first step comes.
    seen = {};
    testkit::on_next_modal(AnswerCheck(&seen, {{IDC_AC_RESTART, IDC_TMB_OC_OK}}, 0));
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    ASSERT_EQ(seen.confirmations.size(), 1u);
    EXPECT_EQ(seen.confirmations[0].text,
              u"現在の器械点から観測したデータをすべて削除し観測をやり直します。よろしいですか？");
    EXPECT_TRUE(Readings().empty());
    EXPECT_EQ(Stations().size(), 1u);
    EXPECT_EQ(Half(), "1r");
    EXPECT_EQ(text_of(Item(IDC_OB_KIND_LABEL)), u"後視点");
}

TEST_F(SetObsObservationScreen, OverallDiagramFromTheMenuOfAStoredRoute) {
    ASSERT_NE(JZaPutXY(JZaAppendNoName(1, u"P1"), 0.0, 0.0), -1);
    ASSERT_NE(JZaPutXY(JZaAppendNoName(2, u"P2"), 100.0, 0.0), -1);
    ASSERT_NO_FATAL_FAILURE(ToObservation(1));
    instrument->Set("status0", 0);
    // The backsight's distance is not measured: no check between the known points.
    KeyOneSetPairToItsLastStep();
    testkit::on_next_modal([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    ASSERT_NE(Item(IDC_CS_SCALE), nullptr);
    m_exit();
    m_started = false;
    FreeLibrary(m_module);
    m_module = nullptr;

    // The route reopened on its menu: "全体図表示" draws start, backsight and the sighted point.
    Start(350, 1);
    struct Seen {
        std::u16string title;
        bool start = false, backsight = false, sighted = false;
        double x = 0, y = 0;
    } seen;
    testkit::on_next_modal([&seen](HWND dialog) {
        seen.title = text_of(dialog);
        testkit::advance(100);
        testkit::pump();
        double x = 0, y = 0;
        seen.start = KakWin_GetPntCrd(1, &x, &y) == 0;
        seen.backsight = KakWin_GetPntCrd(2, &x, &y) == 0;
        seen.sighted = KakWin_GetPntCrd(3, &seen.x, &seen.y) == 0;
        save_screenshot("ctrlobs_overall_diagram");
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Item(IDC_MENU4));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.title, u"全体図");
    EXPECT_TRUE(seen.start);
    EXPECT_TRUE(seen.backsight);
    ASSERT_TRUE(seen.sighted);
    // 90° right of the backsight due north: east, 50 m reduced by the station's scale 0.9999.
    EXPECT_NEAR(seen.x, 0.0, 1e-9);
    EXPECT_NEAR(seen.y, 49.995, 1e-9);
    EXPECT_EQ(KakWin_Wnd(), nullptr) << "the figure goes with its screen";
}

} // namespace
} // namespace olza::setobs
