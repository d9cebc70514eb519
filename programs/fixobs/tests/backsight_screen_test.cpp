// The backsight screen (138) and the face-right question (141) in the loaded program, with the
// fake instrument: both pages in both set modes, the set button's question and the angle it
// sets, input checks and the face test, the record stored with each 次へ>, the distance check
// against the coordinates, the turn to face right as asked, and distances filling 1070 then
// 1071. Screenshots are saved.

#include "programs/fixobs/tests/screens_fixture.h"

#include "platform/core/constants.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/utf.h"
#include "platform/user/controls/button.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace olza::fixobs {
namespace {

using formkit::screen_test::enter_text;
using formkit::screen_test::without_line_feeds;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class BacksightTest : public StationScreenTest {
protected:
    // Work record 1 with station 1 at the origin under these conditions, continued from its
    // station screen onto the backsight; backsight 2 north-east of the station.
    void ToBacksight(records::FixCondRecord cond) {
        FixState s;
        ASSERT_NO_FATAL_FAILURE(WorkWithStation(cond, s));
        ASSERT_NO_FATAL_FAILURE(Start(1));
        EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
        ASSERT_NE(Station(IDC_FIX_PAGE), nullptr) << "the backsight screen did not open";
    }
    static HWND Screen() { return GetParent(Station(IDC_FIX_PAGE)); }
    static bool Checked(int id) { return IsDlgButtonChecked(Screen(), id) == BST_CHECKED; }
    // A face of the backsight typed in.
    static void Type(const char16_t* ha, const char16_t* va, const char16_t* sd1, const char16_t* sd2) {
        enter_text(Station(IDC_FIX_HA), ha);
        enter_text(Station(IDC_FIX_VERTICAL), va);
        enter_text(Station(IDC_FIX_SLOPE), sd1);
        enter_text(Station(IDC_FIX_SLOPE2), sd2);
    }
    // A face-left reading 5° below the horizon taken with the record key: shown from the vertical
    // zero the instrument is set to, and taken as face left.
    void ReadingBelowTheHorizon(const char16_t* shown, double stored) {
        constexpr double kDeg = std::numbers::pi / 180;
        ASSERT_NO_FATAL_FAILURE(ToBacksight({1, 1, 0}));
        tap(Station(IDC_FIX_MEASURE)); // angles only
        enter_text(Station(IDC_FIX_BS_NO), u"2");
        instrument->Set("dist14", 30 * kDeg);
        instrument->Set("dist15", 95 * kDeg);
        m_event(42, 0);
        testkit::pump();
        EXPECT_EQ(text_of(Station(IDC_FIX_HA)), u"30.0000");
        EXPECT_EQ(text_of(Station(IDC_FIX_VERTICAL)), shown);
        EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"") << "face left";
        EXPECT_NE(Station(IDC_FIX_X), nullptr) << "one face: the point observation opens";
        records::FixPointRecord r;
        ASSERT_TRUE(StoredBacksight(&r));
        EXPECT_EQ(r.face[0].vertical, stored);
    }
    static bool StoredBacksight(records::FixPointRecord* r) {
        FixState s;
        s.onWriteError = [] {};
        FixLoadWork(s, 1);
        return FixReadBacksight(s, r) == 0;
    }
};

TEST_F(BacksightTest, DirectionSetBothFacesAndTheDistanceCheck) {
    ASSERT_NO_FATAL_FAILURE(ToBacksight({2, 2, 1}));
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"正側");
    EXPECT_EQ(text_of(Station(IDC_FIX_PROMPT)),
              u"後視点を視準後、水平角を\n後視方向角にセットしてください。");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON3)), u"方向ｾｯﾄ");
    EXPECT_TRUE(Checked(IDC_FIX_MEASURE) && Checked(IDC_FIX_BS_CHECK)) << "the settings' defaults";
    EXPECT_TRUE(IsWindowVisible(Station(IDC_FIX_SLOPE2))) << "two distances";

    Box b = TapNoting(Station(IDC_FIX_BUTTON3));
    EXPECT_EQ(b.text, u"後視点を指示してください。");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_BS_NO));
    enter_text(Station(IDC_FIX_BS_NO), u"2");
    instrument->Mark();
    b = TapAnswering(Station(IDC_FIX_BUTTON3), IDC_TMB_YN_YES);
    EXPECT_EQ(b.caption, u"確認");
    EXPECT_EQ(b.text.rfind(u"水平角を[", 0), 0u) << to_utf8(b.text);
    EXPECT_NE(b.text.find(u"45"), std::u16string::npos);
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"InputHAngle 162000"}));
    save_screenshot("fixobs_backsight_left_direction");

    // Input checks in order, then the face test.
    b = TapNoting(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"水平角を入力してください。");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_HA));
    Type(u"45.0000", u"270.0000", u"141.4214", u"");
    b = TapNoting(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"斜距離を入力してください。");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_SLOPE2));
    enter_text(Station(IDC_FIX_SLOPE2), u"141.4234");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"正で観測してください。");

    enter_text(Station(IDC_FIX_VERTICAL), u"90.0000");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
    EXPECT_FALSE(IsWindowVisible(Station(IDC_FIX_TARGET_H)));
    EXPECT_FALSE(IsWindowEnabled(Station(IDC_FIX_BS_NO)));
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON3)), u"");
    EXPECT_EQ(text_of(Station(IDC_FIX_HA)), u"");
    EXPECT_TRUE(Checked(IDC_FIX_MEASURE)) << "face right starts with face left's choice";
    records::FixPointRecord r;
    ASSERT_TRUE(StoredBacksight(&r));
    EXPECT_EQ(r.pointNo, 2);
    EXPECT_EQ(r.status, records::kFixStatusComplete);
    EXPECT_EQ(r.face[0].observed, 1);
    EXPECT_EQ(r.face[0].slope2, 141.4234);
    EXPECT_EQ(r.face[1].observed, 0);
    save_screenshot("fixobs_backsight_right_direction");

    // Face right: the coordinate distance 141.421 against the observed mean of the four
    // distances, each to the millimetre, 141.422.
    Type(u"225.0000", u"90.0000", u"141.4224", u"141.4234");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"反で観測してください。");
    enter_text(Station(IDC_FIX_VERTICAL), u"270.0000");
    b = TapAnswering(Station(IDC_FIX_BUTTON5), IDC_TMB_OC_CANCEL);
    EXPECT_EQ(b.caption, u"後視点間検査");
    EXPECT_EQ(b.text, u"座標点間距離：     141.421m観測点間距離：     141.422m点間距離差　：      -0.001m");
    EXPECT_NE(Station(IDC_FIX_BS_CHECK), nullptr) << "キャンセル keeps the screen";
    ASSERT_TRUE(StoredBacksight(&r));
    EXPECT_EQ(r.face[1].observed, 1) << "and the stored backsight";
    EXPECT_EQ(r.meanSlope, 141.422);

    instrument->Mark();
    b = TapAnswering(Station(IDC_FIX_BUTTON5), IDC_TMB_OC_OK);
    EXPECT_EQ(b.caption, u"後視点間検査");
    EXPECT_EQ(Station(IDC_FIX_BS_CHECK), nullptr);
    EXPECT_NE(Station(IDC_FIX_X), nullptr) << "the point observation opens";
    EXPECT_EQ(instrument->Calls("SetBackSight"), (std::vector<std::string>{"SetBackSight 162000"}));
}

TEST_F(BacksightTest, ZeroSetWithOneFaceFinishesOnFaceLeft) {
    ASSERT_NO_FATAL_FAILURE(ToBacksight({1, 1, 0}));
    EXPECT_EQ(text_of(Station(IDC_FIX_PROMPT)), u"後視点を視準後、水平角を\n０度にセットしてください。");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON3)), u"0ｾｯﾄ");
    EXPECT_FALSE(IsWindowVisible(Station(IDC_FIX_SLOPE2))) << "one distance";
    instrument->Mark();
    Box b = TapAnswering(Station(IDC_FIX_BUTTON3), IDC_TMB_YN_NO);
    EXPECT_EQ(b.text, u"水平角を0度に設定します。よろしいですか？");
    b = TapAnswering(Station(IDC_FIX_BUTTON3), IDC_TMB_YN_YES);
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"InputHAngle 0"}));
    save_screenshot("fixobs_backsight_left_zero");

    // Unchecking the distance unchecks the check; checking the check checks the distance.
    tap(Station(IDC_FIX_MEASURE));
    EXPECT_FALSE(Checked(IDC_FIX_BS_CHECK));
    EXPECT_FALSE(IsWindowVisible(Station(IDC_FIX_SLOPE)));
    tap(Station(IDC_FIX_BS_CHECK));
    EXPECT_TRUE(Checked(IDC_FIX_MEASURE));
    tap(Station(IDC_FIX_MEASURE));

    enter_text(Station(IDC_FIX_BS_NO), u"2");
    enter_text(Station(IDC_FIX_HA), u"0.0000");
    enter_text(Station(IDC_FIX_VERTICAL), u"90.0000");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(Station(IDC_FIX_BS_CHECK), nullptr) << "one face: the backsight is done";
    records::FixPointRecord r;
    ASSERT_TRUE(StoredBacksight(&r));
    EXPECT_EQ(r.face[0].distanceMeasured, 0);
    EXPECT_EQ(r.face[1].observed, 0);
}

TEST_F(BacksightTest, FaceRightQuestionInBothModes) {
    instrument->Set("status0", 1);
    SetAppJkn(360, u"HangawaMsgFlg", u"1");
    SetAppJkn(360, u"HangawaAutoMode", u"0");
    ASSERT_NO_FATAL_FAILURE(ToBacksight({2, 1, 1}));
    enter_text(Station(IDC_FIX_BS_NO), u"2");
    Type(u"45.0000", u"90.0000", u"141.4214", u"");
    // Fully automatic asked: はい turns the instrument over; the box stops the question.
    std::u16string question;
    instrument->Mark();
    testkit::on_next_modal([&](HWND d) {
        question = text_of(GetDlgItem(d, IDC_FIX_PROMPT));
        save_screenshot("fixobs_face_question_full");
        tap(GetDlgItem(d, IDC_FIX_DONT_ASK));
        tap(GetDlgItem(d, IDYES));
    });
    tap(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(question,
              u"反側観測を「全自動」で観測します。\n[はい]を選択で機器を反転します。\nよろしいですか？");
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"ReverseAngle"}));
    WCHAR text[16] = {};
    GetAppJkn(360, u"HangawaMsgFlg", text);
    EXPECT_EQ(std::u16string(text), u"0");

    // Semi-automatic asked: はい holds the prism search off and turns over; キャンセル nothing.
    SetAppJkn(360, u"HangawaMsgFlg", u"1");
    SetAppJkn(360, u"HangawaAutoMode", u"1");
    tap(Station(IDC_FIX_BUTTON4));
    instrument->Mark();
    testkit::on_next_modal([&](HWND d) {
        question = text_of(GetDlgItem(d, IDC_FIX_PROMPT));
        save_screenshot("fixobs_face_question_semi");
        tap(GetDlgItem(d, IDYES));
    });
    tap(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(question,
              u"反側観測を「半自動」で観測します。\n[はい]を選択で機器を反転します。\nよろしいですか？");
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"PrismHold 0", "ReverseAngle"}));
    tap(Station(IDC_FIX_BUTTON4));
    instrument->Mark();
    testkit::on_next_modal([&](HWND d) { tap(GetDlgItem(d, IDCANCEL)); });
    tap(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(instrument->Since(), std::vector<std::string>{});
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
    GetAppJkn(360, u"HangawaMsgFlg", text);
    EXPECT_EQ(std::u16string(text), u"1") << "キャンセル stores nothing";
}

TEST_F(BacksightTest, TwoDistancesThenTheRecordStep) {
    instrument->Set("status0", 1);
    SetAppJkn(360, u"HangawaMsgFlg", u"0");
    ASSERT_NO_FATAL_FAILURE(ToBacksight({1, 2, 0}));
    enter_text(Station(IDC_FIX_BS_NO), u"2");
    instrument->Set("dist14", 0.0);
    instrument->Set("dist15", std::numbers::pi / 2);
    instrument->Mark();
    m_event(41, 0); // the record step: no distance yet, so it measures first
    testkit::pump();
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StartDist"}));
    instrument->Set("dist16", 141.421);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(text_of(Station(IDC_FIX_SLOPE)), u"141.4210");
    EXPECT_NE(Station(IDC_FIX_BS_CHECK), nullptr) << "the first distance does not record";
    instrument->Set("dist16", 141.425);
    // The check box opens inside the record step: a measuring key pressed meanwhile is dropped.
    std::u16string caption;
    std::vector<std::string> during{"(none)"};
    testkit::on_next_modal([&](HWND box) {
        caption = text_of(box);
        instrument->Mark();
        m_event(40, 0);
        during = instrument->Since();
        tap(GetDlgItem(box, IDC_TMB_OC_OK));
    });
    m_event(22, 0);
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(caption, u"後視点間検査");
    EXPECT_EQ(during, std::vector<std::string>{});
    EXPECT_EQ(Station(IDC_FIX_BS_CHECK), nullptr) << "the second distance records, and one face ends it";
    records::FixPointRecord r;
    ASSERT_TRUE(StoredBacksight(&r));
    EXPECT_EQ(r.face[0].slope1, 141.421);
    EXPECT_EQ(r.face[0].slope2, 141.425);
    EXPECT_EQ(r.face[0].vertical, 90.0);
    EXPECT_EQ(r.meanSlope, 141.423);
}

// Fully automatic face right: turned over, locked, measured and recorded by the screen; a
// failed lock retries once with setting 90 off, a second failure stops with its message.
TEST_F(BacksightTest, FullyAutomaticFaceRight) {
    constexpr double kDeg = std::numbers::pi / 180;
    instrument->Set("status0", 1);
    instrument->Set("mode90", 2);
    SetAppJkn(360, u"HangawaMsgFlg", u"0");
    SetAppJkn(360, u"HangawaAutoMode", u"0");
    ASSERT_NO_FATAL_FAILURE(ToBacksight({2, 1, 1}));
    tap(Station(IDC_FIX_BS_CHECK)); // no distance check at the end
    enter_text(Station(IDC_FIX_BS_NO), u"2");
    Type(u"45.0000", u"90.0000", u"141.4214", u"");
    instrument->Mark();
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(instrument->Since(),
              (std::vector<std::string>{"SetFace2String  全自動観測中！", "ReverseAngle"}));

    // Turned over; no lock twice: one more search with the setting off, then the stop.
    instrument->Set("angle3", 700000); // face 2
    instrument->Mark();
    m_event(13, 0);
    m_event(32, 0);
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"PrismHold 1", "StopDist", "PrismHold 0",
                                                             "SetCnfMode 90 0", "PrismHold 1"}));
    instrument->Mark();
    std::u16string stop, caption;
    testkit::on_next_modal([&](HWND box) {
        stop = without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        caption = text_of(box);
        m_event(40, 0); // the measuring key is dropped while the message shows
        tap(GetDlgItem(box, IDC_TMB_OK));
    });
    m_event(32, 0);
    testkit::pump();
    testkit::forget_pending_answers();
    EXPECT_EQ(stop, u"プリズムが見つからないため、処理を中止しました。");
    EXPECT_EQ(caption, u"自動観測の中止");
    EXPECT_EQ(instrument->Since(),
              (std::vector<std::string>{"PrismHold 0", "SetCnfMode 90 2", "ReverseAngle", "SetCnfMode 101 0",
                                        "StopDist", "ClrFace2String"}));
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側") << "face right is left to the surveyor";

    // Asked again from face left; this time it locks: measured, then recorded on face right.
    tap(Station(IDC_FIX_BUTTON4));
    instrument->Set("angle3", 0);
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    instrument->Set("angle3", 700000);
    instrument->Set("dist14", 225 * kDeg);
    instrument->Set("dist15", 270 * kDeg);
    instrument->Set("dist16", 141.4224);
    instrument->Mark();
    m_event(34, 0);
    testkit::pump();
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StartDist"}));
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(Station(IDC_FIX_BS_CHECK), nullptr)
        << "the distance recorded face right and ended the backsight";
    EXPECT_EQ(instrument->Since(),
              (std::vector<std::string>{"StartDist", "StopDist", "PlaySound 1", "ClrFace2String",
                                        "ReverseAngle", "SetBackSight 162000"}));
    records::FixPointRecord r;
    ASSERT_TRUE(StoredBacksight(&r));
    EXPECT_EQ(r.face[1].observed, 1);
    EXPECT_EQ(r.face[1].horizontal, 225.0);
    EXPECT_EQ(r.face[1].vertical, 270.0);
    EXPECT_EQ(r.face[1].slope1, 141.4224);
}

// A backsight the store refuses: the write error is said and the page stays as typed, on face
// left and on face right; the observation screen opens only once the backsight is stored.
TEST_F(BacksightTest, RefusedWriteKeepsThePageUntilStored) {
    ASSERT_NO_FATAL_FAILURE(ToBacksight({2, 1, 0}));
    tap(Station(IDC_FIX_MEASURE)); // angles only
    enter_text(Station(IDC_FIX_BS_NO), u"2");
    enter_text(Station(IDC_FIX_HA), u"0.0000");
    enter_text(Station(IDC_FIX_VERTICAL), u"90.0000");
    const auto refused = [] {
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        const Box b = TapNoting(Station(IDC_FIX_BUTTON5));
        file_ops::reset();
        EXPECT_EQ(b.caption, u"書き込みエラー");
    };
    refused();
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"正側") << "face left stays";
    EXPECT_EQ(text_of(Station(IDC_FIX_VERTICAL)), u"90.0000");
    records::FixPointRecord r;
    EXPECT_FALSE(StoredBacksight(&r));
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    ASSERT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
    ASSERT_TRUE(StoredBacksight(&r));

    enter_text(Station(IDC_FIX_HA), u"180.0000");
    enter_text(Station(IDC_FIX_VERTICAL), u"270.0000");
    refused();
    ASSERT_NE(Station(IDC_FIX_PAGE), nullptr) << "the backsight screen stays";
    EXPECT_EQ(Station(IDC_FIX_X), nullptr) << "no observation against a backsight not stored";
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
    EXPECT_EQ(text_of(Station(IDC_FIX_HA)), u"180.0000");
    ASSERT_TRUE(StoredBacksight(&r));
    EXPECT_EQ(r.face[1].observed, 0);
    save_screenshot("fixobs_backsight_refused_write");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_NE(Station(IDC_FIX_X), nullptr) << "stored: the point observation opens";
    ASSERT_TRUE(StoredBacksight(&r));
    EXPECT_EQ(r.face[1].observed, 1);
    EXPECT_EQ(r.face[1].horizontal, 180.0);
}

// A reading below the horizon on an instrument counting from the zenith, then from the horizon.
TEST_F(BacksightTest, RecordKeyReadingFromTheZenith) {
    instrument->Set("mode10", 0);
    ReadingBelowTheHorizon(u"95.0000", 95.0);
}

TEST_F(BacksightTest, RecordKeyReadingFromTheHorizon) {
    instrument->Set("mode10", 1);
    ReadingBelowTheHorizon(u"355.0000", 355.0);
}

} // namespace
} // namespace olza::fixobs
