// The batch observation screen (146) in the loaded program with the fake instrument: points
// sighted once, then the automatic run turning, locking, measuring and storing each, in the face
// orders and cycles of the settings; the limit of 900 points; a failed point observed again into
// the record it has. Screenshots are saved.

#include "programs/fixobs/tests/entry_fixture.h"

#include "platform/device/sound.h"
#include "platform/files/file_ops.h"
#include "platform/kernel/utf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace olza::fixobs {
namespace {

using testkit::save_screenshot;
constexpr double kDeg = std::numbers::pi / 180;

class SequenceTest : public EntryTest {
protected:
    void ToSequence(records::FixCondRecord cond, int points = 0) {
        ASSERT_NO_FATAL_FAILURE(ToEntry(cond, points));
        tap(Station(IDC_FIX_BUTTON3));
        ASSERT_NE(Station(IDC_FIX_MAIN_LIST), nullptr) << "screen 146 did not open";
    }
    // Point `no` sighted at this horizontal angle, level, with the record key.
    void Sight(int no, double haDeg) {
        enter_text(Station(IDC_FIX_POINT_NO), std::u16string(1, static_cast<char16_t>(u'0' + no)));
        instrument->Set("dist14", haDeg * kDeg);
        instrument->Set("dist15", 90 * kDeg);
        m_event(41, 0);
        testkit::pump();
    }
    // The instrument's answers to one fully automatic point: turned, locked, measured.
    void Observe(double distance) {
        m_event(12, 0);
        m_event(30, 0);
        testkit::pump();
        instrument->Set("dist16", distance);
        m_event(22, 0);
        testkit::pump();
    }
    // Point 5 alone, two faces in this face order, connected; the run started.
    void RunPoint5OnTwoFaces(int tejun) {
        instrument->Set("status0", 1);
        SetAppJkn(360, u"AutoJunban", u"0");
        SetAppJkn(360, u"AutoTejun", tejun == 0 ? u"0" : u"1");
        ASSERT_NO_FATAL_FAILURE(ToSequence({2, 1, 0}));
        Sight(5, 10);
        tap(Station(IDC_FIX_BUTTON5));
        tap(Station(IDC_FIX_BUTTON5));
        testkit::pump();
    }
    // Connected, one face in list order, points 5, 6, ... sighted at 10, 20, ... degrees.
    void SightedOnOneFace(int points) {
        instrument->Set("status0", 1);
        SetAppJkn(360, u"AutoJunban", u"0");
        ASSERT_NO_FATAL_FAILURE(ToSequence({1, 1, 0}));
        for (int i = 0; i < points; ++i)
            Sight(5 + i, 10.0 * (i + 1));
    }
    // Connected, one face in this order of the cycles: points 5, 6 and 7 sighted at 10, 20 and
    // 30 degrees, 本観測へ, and point 6 switched to semi-automatic by a double tap.
    void ThreeSightedSixSemi(const char16_t* junban) {
        instrument->Set("status0", 1);
        SetAppJkn(360, u"AutoJunban", junban);
        ASSERT_NO_FATAL_FAILURE(ToSequence({1, 1, 0}));
        Sight(5, 10);
        Sight(6, 20);
        Sight(7, 30);
        tap(Station(IDC_FIX_BUTTON5));
        DoubleTapRow(Station(IDC_FIX_MAIN_LIST), 1);
    }
    // 本観測へ, 開始.
    static void StartRun() {
        tap(Station(IDC_FIX_BUTTON5));
        tap(Station(IDC_FIX_BUTTON5));
        testkit::pump();
    }
    // The turns noted since the instrument's mark.
    std::vector<std::string> TurnsSinceMark() const {
        std::vector<std::string> turns;
        for (const std::string& call : instrument->Since())
            if (call.rfind("RotateAngle", 0) == 0)
                turns.push_back(call);
        return turns;
    }
    // Whether the numbered beep sounded since the sound log was cleared.
    static bool Beeped(int number) {
        for (const SoundEvent& e : sound_log())
            if (e.kind == SoundEvent::Kind::NumberedBeep && e.number == number)
                return true;
        return false;
    }
    static std::u16string Phase() { return text_of(Station(IDC_FIX_PHASE)); }
    // The state image of a main-list row: 1 全 (fully automatic), 2 半.
    static int MethodMark(int row) { return RowMark(Station(IDC_FIX_MAIN_LIST), row); }
    static void SelectRow(int list, int row) {
        LVITEM item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(Station(list), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&item));
    }
    // The calls since the mark that start with one of these names.
    std::vector<std::string> CallsSinceMark(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const std::string& call : instrument->Since())
            for (const char* name : names)
                if (call.rfind(name, 0) == 0)
                    out.push_back(call);
        return out;
    }
};

TEST_F(SequenceTest, ThreePointsOneFaceInListOrder) {
    instrument->Set("status0", 1);
    SetAppJkn(360, u"AutoJunban", u"0");
    ASSERT_NO_FATAL_FAILURE(ToSequence({1, 1, 0}));
    EXPECT_EQ(Phase(), u"仮観測");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"本観測へ");
    Sight(5, 10);
    Sight(6, 20);
    Sight(7, 30);
    EXPECT_EQ(text_of(Station(IDC_FIX_SIGHT_COUNT)), u"登録：3点");
    save_screenshot("fixobs_sequence_sighting");

    tap(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(Phase(), u"本観測");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"開始");
    save_screenshot("fixobs_sequence_ready");
    sound_log_clear();
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"停止");
    EXPECT_EQ(Phase(), u"全自動観測中");
    save_screenshot("fixobs_sequence_running");
    for (int i = 0; i < 3; ++i) {
        instrument->Set("dist14", 10.0 * (i + 1) * kDeg); // where the turn took the instrument
        Observe(100.0 + i);
    }
    const std::vector<std::string> calls = instrument->Calls("RotateAngle");
    EXPECT_EQ(calls, (std::vector<std::string>{"RotateAngle 36000 324000", "RotateAngle 72000 324000",
                                               "RotateAngle 108000 324000"}));
    EXPECT_EQ(Phase(), u"観測完了：  3/  3点");
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  3/  3]");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{5, 6, 7}));
    for (int i = 0; i < 3; ++i) {
        const records::FixPointRecord r = StoredPoint(i);
        EXPECT_EQ(r.status, records::kFixStatusComplete);
        EXPECT_EQ(r.face[0].slope1, 100.0 + i);
        EXPECT_EQ(r.face[0].horizontal, 10.0 * (i + 1));
        EXPECT_EQ(r.method, 0);
    }
    EXPECT_TRUE(Beeped(29)) << "the end of the run sounds";
}

TEST_F(SequenceTest, FaceLeftFirstThenFaceRightBackwardsWithAFailedPoint) {
    instrument->Set("status0", 1);
    SetAppJkn(360, u"AutoJunban", u"0");
    SetAppJkn(360, u"AutoTejun", u"1");
    ASSERT_NO_FATAL_FAILURE(ToSequence({2, 1, 0}));
    Sight(5, 10);
    Sight(6, 20);
    Sight(7, 30);
    tap(Station(IDC_FIX_BUTTON5));
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  6]");
    Observe(100.0);
    m_event(12, 0); // point 6: turned, never locked
    m_event(25, 0);
    testkit::pump();
    Observe(102.0);
    Observe(202.0); // face right of 7, then 5; 6 is skipped but counted
    Observe(200.0);
    EXPECT_EQ(instrument->Calls("RotateAngle"),
              (std::vector<std::string>{"RotateAngle 36000 324000", "RotateAngle 72000 324000",
                                        "RotateAngle 108000 324000", "RotateAngle 756000 972000",
                                        "RotateAngle 684000 972000"}));
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  6/  6]");
    EXPECT_EQ(Phase(), u"観測完了：  2/  3点");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{5, 7}));
    EXPECT_EQ(StoredPoint(1).face[1].slope1, 202.0);
    EXPECT_EQ(StoredPoint(1).meanSlope, 152.0);
    save_screenshot("fixobs_sequence_done");
}

TEST_F(SequenceTest, TheNineHundredFirstPointIsRefused) {
    ASSERT_NO_FATAL_FAILURE(ToSequence({1, 1, 0}, records::kFixMaxPoints - 1));
    Sight(5, 10);
    EXPECT_EQ(text_of(Station(IDC_FIX_SIGHT_COUNT)), u"登録：1点");
    Box seen;
    formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
    Sight(6, 20);
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"制限点数を超えるため登録できません。");
    EXPECT_EQ(text_of(Station(IDC_FIX_SIGHT_COUNT)), u"登録：1点");
}

// A point whose face right failed is observed again into the record it has, not a second one;
// 停止 then 再開 handles the current point again from its selection, one progress count lost.
TEST_F(SequenceTest, AFailedPointIsObservedAgainIntoItsRecord) {
    ASSERT_NO_FATAL_FAILURE(RunPoint5OnTwoFaces(0));
    Observe(100.0);
    m_event(12, 0);
    m_event(25, 0); // face right: no distance
    testkit::pump();
    EXPECT_EQ(Phase(), u"観測完了：  0/  1点");
    EXPECT_EQ(StoredPoints(), std::vector<int>{5});
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusLeft);

    tap(Station(IDC_FIX_BUTTON5)); // 開始 again: both faces planned
    testkit::pump();
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  2]");
    tap(Station(IDC_FIX_BUTTON5)); // 停止
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"再開");
    save_screenshot("fixobs_sequence_paused");
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON5)); // 再開
    testkit::pump();
    const std::vector<std::string> turns = TurnsSinceMark();
    EXPECT_EQ(turns, std::vector<std::string>{"RotateAngle 36000 324000"}) << "face left of point 5 again";
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  2]");
    Observe(101.0);
    Observe(103.0);
    EXPECT_EQ(Phase(), u"観測完了：  1/  1点");
    EXPECT_EQ(StoredPoints(), std::vector<int>{5}) << "one record for the point";
    const records::FixPointRecord r = StoredPoint(0);
    EXPECT_EQ(r.status, records::kFixStatusComplete);
    EXPECT_EQ(r.face[0].slope1, 101.0);
    EXPECT_EQ(r.face[1].slope1, 103.0);
}

// A record the store refuses: the write-error box, the point failed without a record index, and
// the next run stores it once, at the index it would have had.
TEST_F(SequenceTest, ARefusedWriteLeavesThePointFailed) {
    ASSERT_NO_FATAL_FAILURE(SightedOnOneFace(2));
    StartRun();
    Box seen;
    formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    Observe(100.0);
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.caption, u"書き込みエラー");
    instrument->Set("dist14", 20 * kDeg);
    Observe(101.0);
    EXPECT_EQ(Phase(), u"観測完了：  1/  2点");
    EXPECT_EQ(StoredPoints(), std::vector<int>{6}) << "point 6 did not take point 5's index";

    tap(Station(IDC_FIX_BUTTON5)); // 開始 again: point 5 only
    testkit::pump();
    instrument->Set("dist14", 10 * kDeg);
    Observe(102.0);
    EXPECT_EQ(Phase(), u"観測完了：  2/  2点");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{6, 5}));
    EXPECT_EQ(StoredPoint(0).face[0].slope1, 101.0);
    EXPECT_EQ(StoredPoint(1).face[0].slope1, 102.0);
}

// "全自動の点から観測": the point switched to semi-automatic by a double tap is left to the second
// cycle, where the surveyor sights it and the record key measures; stored with method 1.
TEST_F(SequenceTest, FullyAutomaticPointsFirst) {
    ASSERT_NO_FATAL_FAILURE(ThreeSightedSixSemi(u"1"));
    HWND list = Station(IDC_FIX_MAIN_LIST);
    EXPECT_EQ(MethodMark(1), 2) << "state image 2, 半";
    EXPECT_EQ(MethodMark(0), 1) << "state image 1, 全";
    // A tap on a row's mark switches it too, and back.
    for (int expected : {2, 1}) {
        TapRowMark(list, 2);
        EXPECT_EQ(MethodMark(2), expected);
    }
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON5));
    testkit::pump();
    instrument->Set("dist14", 10 * kDeg);
    Observe(100.0);
    instrument->Set("dist14", 30 * kDeg);
    Observe(102.0);
    EXPECT_EQ(Phase(), u"半自動観測中");
    sound_log_clear();
    m_event(12, 0); // turned to point 6: the surveyor sights it
    testkit::pump();
    EXPECT_TRUE(Beeped(30));
    instrument->Set("dist14", 20 * kDeg);
    instrument->Set("dist16", 101.0);
    m_event(41, 0);
    m_event(22, 0);
    testkit::pump();
    const std::vector<std::string> turns = TurnsSinceMark();
    EXPECT_EQ(turns, (std::vector<std::string>{"RotateAngle 36000 324000", "RotateAngle 108000 324000",
                                               "RotateAngle 72000 324000"}));
    EXPECT_EQ(Phase(), u"観測完了：  3/  3点");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{5, 7, 6}));
    EXPECT_EQ(StoredPoint(2).method, 1);
    EXPECT_EQ(StoredPoint(2).face[0].slope1, 101.0);
}

// "半自動の点から観測": the semi-automatic point is observed in the first cycle, where the
// surveyor sights it, and the fully automatic points in the second, from the first entry again.
TEST_F(SequenceTest, SemiAutomaticPointsFirst) {
    ASSERT_NO_FATAL_FAILURE(ThreeSightedSixSemi(u"2"));
    ASSERT_EQ(MethodMark(1), 2);
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(Phase(), u"半自動観測中");
    m_event(12, 0);
    testkit::pump();
    instrument->Set("dist14", 20 * kDeg);
    instrument->Set("dist16", 101.0);
    m_event(41, 0);
    m_event(22, 0);
    testkit::pump();
    instrument->Set("dist14", 10 * kDeg);
    Observe(100.0);
    instrument->Set("dist14", 30 * kDeg);
    Observe(102.0);
    EXPECT_EQ(TurnsSinceMark(),
              (std::vector<std::string>{"RotateAngle 72000 324000", "RotateAngle 36000 324000",
                                        "RotateAngle 108000 324000"}));
    EXPECT_EQ(Phase(), u"観測完了：  3/  3点");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{6, 5, 7}));
    EXPECT_EQ(StoredPoint(0).method, 1);
    EXPECT_EQ(StoredPoint(1).method, 0);
}

// 中止 answered いいえ leaves the run ready, not running: nothing more turns until 開始, which
// goes on with what is left; a point stored on face left gets face right only in the next run,
// its record replaced.
TEST_F(SequenceTest, APointWithFaceLeftGetsFaceRightOnly) {
    ASSERT_NO_FATAL_FAILURE(RunPoint5OnTwoFaces(1));
    Observe(100.0);
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusLeft);
    testkit::pump();
    instrument->Mark();
    Box seen = TapAnswering(Station(IDC_FIX_BUTTON0), IDC_TMB_YN_NO);
    EXPECT_EQ(seen.text, u"自動観測を中止します。よろしいですか？");
    testkit::pump();
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"開始") << "ready, not running";
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON0)), u"戻る");
    EXPECT_EQ(Phase(), u"本観測");
    m_event(12, 0); // a turn that was under way ends: the run does not go on by itself
    testkit::pump();
    EXPECT_TRUE(TurnsSinceMark().empty());
    for (const std::string& call : instrument->Since())
        EXPECT_NE(call, "PrismHold 1") << "no search after the run was halted";
    tap(Station(IDC_FIX_BUTTON5)); // 開始 again
    testkit::pump();
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"停止");
    EXPECT_EQ(TurnsSinceMark(), std::vector<std::string>{"RotateAngle 684000 972000"}) << "face right";

    EXPECT_EQ(TapAnswering(Station(IDC_FIX_BUTTON0), IDC_TMB_YN_YES).caption, u"確認");
    tap(Station(IDC_FIX_BUTTON5)); // 本観測へ
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"開始");
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  1]");
    Observe(102.0);
    const std::vector<std::string> turns = TurnsSinceMark();
    EXPECT_EQ(turns, std::vector<std::string>{"RotateAngle 684000 972000"}) << "face right only";
    EXPECT_EQ(Phase(), u"観測完了：  1/  1点");
    EXPECT_EQ(StoredPoints(), std::vector<int>{5});
    const records::FixPointRecord r = StoredPoint(0);
    EXPECT_EQ(r.status, records::kFixStatusComplete);
    EXPECT_EQ(r.face[0].slope1, 100.0);
    EXPECT_EQ(r.face[1].slope1, 102.0);
}

// With an identification tracking the lock is not awaited: the turn's end locks, switches the
// measuring mode and measures after 500 ms on the manual clock.
TEST_F(SequenceTest, IdentificationTrackingMeasuresAfterAWait) {
    instrument->Set("status7", 1);
    ASSERT_NO_FATAL_FAILURE(SightedOnOneFace(1));
    StartRun();
    instrument->Mark();
    const uint64_t turned = clock_now_ms();
    m_event(12, 0);
    testkit::pump();
    EXPECT_GE(clock_now_ms() - turned, 500u) << "the wait before measuring";
    EXPECT_LT(clock_now_ms() - turned, 1000u);
    EXPECT_EQ(CallsSinceMark({"PrismHold", "SetMsrMode", "StartDist"}),
              (std::vector<std::string>{"PrismHold 1", "SetMsrMode 1 0", "SetMsrMode 2 0", "StartDist"}));
    instrument->Set("dist16", 100.0);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(Phase(), u"観測完了：  1/  1点");
    EXPECT_EQ(StoredPoint(0).face[0].slope1, 100.0);
}

// Setting 90 at 2: a lost prism is searched once more with the setting at 0, put back after the
// lock; a second loss fails the point and puts it back; a screen closed during the retry too.
TEST_F(SequenceTest, LostPrismRetriedOnceWithSetting90Off) {
    instrument->Set("mode90", 2);
    ASSERT_NO_FATAL_FAILURE(SightedOnOneFace(2));
    StartRun();
    const std::initializer_list<const char*> link{"PrismHold", "SetCnfMode 90", "StopDist", "StartDist",
                                                  "SetMsrMode"};
    m_event(12, 0);
    testkit::pump();
    instrument->Mark();
    m_event(32, 0); // point 5 lost: searched again with the plain tracking
    testkit::pump();
    EXPECT_EQ(CallsSinceMark(link),
              (std::vector<std::string>{"StopDist", "PrismHold 0", "SetCnfMode 90 0", "PrismHold 1"}));
    instrument->Mark();
    m_event(30, 0); // locked: the setting back, then the distance
    testkit::pump();
    EXPECT_EQ(CallsSinceMark(link), (std::vector<std::string>{"StopDist", "PrismHold 0", "SetCnfMode 90 2",
                                                              "PrismHold 1", "SetMsrMode 1 0", "StartDist"}));
    instrument->Set("dist16", 100.0);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(StoredPoints(), std::vector<int>{5});

    m_event(12, 0); // point 6 lost twice: failed, the setting back
    testkit::pump();
    m_event(32, 0);
    testkit::pump();
    instrument->Mark();
    m_event(32, 0);
    testkit::pump();
    EXPECT_EQ(CallsSinceMark(link),
              (std::vector<std::string>{"PrismHold 0", "SetCnfMode 90 2", "StopDist", "PrismHold 0"}));
    EXPECT_EQ(Phase(), u"観測完了：  1/  2点");
    EXPECT_EQ(formkit::screen_test::cell(Station(IDC_FIX_MAIN_LIST), 1, 1), u"×");

    tap(Station(IDC_FIX_BUTTON5)); // point 6 again, lost, and the screen left during the retry
    testkit::pump();
    m_event(12, 0);
    m_event(32, 0);
    testkit::pump();
    EXPECT_EQ(instrument->Calls("SetCnfMode 90").back(), "SetCnfMode 90 0");
    EXPECT_EQ(TapAnswering(Station(IDC_FIX_BUTTON0), IDC_TMB_YN_YES).text,
              u"自動観測を中止します。よろしいですか？");
    EXPECT_EQ(TapAnswering(Station(IDC_FIX_BUTTON0), IDC_TMB_YN_YES).caption, u"確認");
    ASSERT_EQ(Station(IDC_FIX_MAIN_LIST), nullptr) << "back on 139";
    EXPECT_EQ(instrument->Calls("SetCnfMode 90").back(), "SetCnfMode 90 2");
    EXPECT_EQ(instrument->Calls("SetCnfMode 101").back(), "SetCnfMode 101 0");
}

// 旋回 turns to the chosen sighting in both lists; 削除 asks and removes the chosen one; paused
// with a point done (mode 3) the screen offers 再開.
TEST_F(SequenceTest, TurnDeleteAndPausedWithAPointDone) {
    ASSERT_NO_FATAL_FAILURE(SightedOnOneFace(3));
    SelectRow(IDC_FIX_SEARCH_LIST, 1);
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON2));
    EXPECT_EQ(TurnsSinceMark(), std::vector<std::string>{"RotateAngle 72000 324000"});
    EXPECT_EQ(TapAnswering(Station(IDC_FIX_BUTTON3), IDC_TMB_YN_NO).text,
              u"選択されているデータを削除します。よろしいですか？");
    EXPECT_EQ(text_of(Station(IDC_FIX_SIGHT_COUNT)), u"登録：3点");
    EXPECT_EQ(TapAnswering(Station(IDC_FIX_BUTTON3), IDC_TMB_YN_YES).caption, u"確認");
    EXPECT_EQ(text_of(Station(IDC_FIX_SIGHT_COUNT)), u"登録：2点");
    EXPECT_EQ(formkit::screen_test::cell(Station(IDC_FIX_SEARCH_LIST), 1, 1), u"7");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON3)).text, u"削除するデータを選択してください。");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON2)).text, u"データを選択してください。");

    StartRun();
    Observe(100.0);
    tap(Station(IDC_FIX_BUTTON5)); // 停止 with point 5 done
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"再開");
    EXPECT_EQ(formkit::screen_test::cell(Station(IDC_FIX_MAIN_LIST), 0, 1), u"済");
    EXPECT_EQ(formkit::screen_test::cell(Station(IDC_FIX_MAIN_LIST), 1, 1), u"未");
    save_screenshot("fixobs_sequence_paused_done");
    SelectRow(IDC_FIX_MAIN_LIST, 1);
    instrument->Mark();
    tap(Station(IDC_FIX_BUTTON2));
    EXPECT_EQ(TurnsSinceMark(), std::vector<std::string>{"RotateAngle 108000 324000"});
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON5)), u"再開") << "旋回 keeps the run paused";
    tap(Station(IDC_FIX_BUTTON5));
    testkit::pump();
    Observe(102.0);
    EXPECT_EQ(Phase(), u"観測完了：  2/  2点");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{5, 7}));
}

} // namespace
} // namespace olza::fixobs
