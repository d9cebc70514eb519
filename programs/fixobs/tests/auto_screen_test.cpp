// The automatic observation run over stored check points (140) in the loaded program with the
// fake instrument: each point turned to by its reference coordinates, measured and compared
// (reference minus observed), the instrument's prism constant put back, 中止 answered いいえ
// going on, 初期化 keeping the check points. Screenshots are saved.

#include "programs/fixobs/tests/entry_fixture.h"

#include "platform/files/file_ops.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace olza::fixobs {
namespace {

using formkit::screen_test::cell;
using testkit::save_screenshot;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

class AutoTest : public EntryTest {
protected:
    // Check data (work record 1, one face, one distance, direction set): station 1 at the origin
    // (elevation 10, instrument height 1.5), backsight 2; check points 3 east, 4 north and 5
    // south of it, 10 m away with their prisms (1.3) level with the instrument; point 6 without
    // reference coordinates. Continued through the station and backsight onto 140.
    void ToAuto(uint8_t status = records::kFixStatusNone, int faces = 1, int distances = 1) {
        ASSERT_NO_FATAL_FAILURE(Point(1, 0.0, 0.0, 10.0));
        ASSERT_NO_FATAL_FAILURE(Point(2, 100.0, 100.0, 11.0));
        FixState s;
        s.onWriteError = [] {};
        FixSetMode(s, 2);
        FixLoadWork(s, 0);
        s.cond = {faces, distances, 1};
        ASSERT_EQ(FixCreateWork(s, u"W"), 0);
        records::FixStationRecord st;
        st.stationPoint = 1;
        st.instrumentHeight = 1.5;
        ASSERT_EQ(FixWriteStation(s, st), 0);
        records::FixPointRecord bs;
        bs.kind = records::kFixKindBacksight;
        bs.status = records::kFixStatusComplete;
        bs.pointNo = 2;
        bs.targetHeight = 1.5;
        bs.face[0].observed = 1;
        bs.face[0].horizontal = 45.0;
        bs.face[0].vertical = 90.0;
        bs.face[1] = bs.face[0];
        bs.face[1].horizontal = 225.0;
        bs.face[1].vertical = 270.0;
        ASSERT_EQ(FixWriteBacksight(s, bs), 0);
        const double refs[][3] = {{0, 10, 10.2}, {10, 0, 10.2}, {-10, 0, 10.2}};
        for (int i = 0; i < 4; ++i) {
            records::FixPointRecord p;
            p.pointNo = 3 + i;
            p.status = status;
            p.targetHeight = 1.3;
            p.face[0].distanceMeasured = p.face[1].distanceMeasured = 1;
            if (i < 3)
                p.reference = {1, {}, refs[i][0], refs[i][1], refs[i][2]};
            if (status != records::kFixStatusNone) {
                p.face[0].observed = 1;
                p.meanSlope = 10;
            }
            ASSERT_EQ(FixWritePoint(s, i, p, 0), 0);
        }
        instrument->Set("status0", 1);
        instrument->Set("factor20", 0.03); // the instrument's own prism constant
        SetAppJkn(360, u"AutoJunban", u"0");
        ASSERT_NO_FATAL_FAILURE(Start(1));
        EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
        HWND check = Station(IDC_FIX_BS_CHECK);
        ASSERT_NE(check, nullptr) << "the backsight screen did not open";
        if (IsDlgButtonChecked(GetParent(check), IDC_FIX_BS_CHECK) == BST_CHECKED)
            tap(check);
        for (int f = 0; f < faces; ++f)
            EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
        ASSERT_NE(Item(IDC_FIX_SEARCH_LIST), nullptr) << "screen 140 did not open";
        ASSERT_EQ(Item(IDC_FIX_POINT_NO), nullptr);
    }
    // The instrument's answers to one fully automatic point at this direction and distance.
    void Observe(double haDeg, double zenithDeg, double slope) {
        m_event(12, 0);
        m_event(30, 0);
        testkit::pump();
        instrument->Set("dist14", haDeg * kRadiansPerDegree);
        instrument->Set("dist15", zenithDeg * kRadiansPerDegree);
        instrument->Set("dist16", slope);
        m_event(22, 0);
        testkit::pump();
    }
    std::vector<std::string> Calls(const char* name) const {
        std::vector<std::string> out;
        for (const std::string& call : instrument->Since())
            if (call.rfind(name, 0) == 0)
                out.push_back(call);
        return out;
    }
    // 開始 again with two points left: the first observed at this direction, point 6 failing.
    void RunTheTwoLeft(double haDeg, const char* turn) {
        instrument->Mark();
        tap(Item(IDC_FIX_BUTTON5));
        testkit::pump();
        EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  1/  2]");
        Observe(haDeg, 90, 10);
        testkit::pump();
        EXPECT_EQ(text_of(Item(IDC_FIX_PHASE)), u"観測完了：  3/  4点");
        EXPECT_EQ(Calls("RotateAngle"), std::vector<std::string>{turn});
    }
    static std::u16string Captions() {
        std::u16string out;
        for (int b = IDC_FIX_BUTTON0; b <= IDC_FIX_BUTTON5; ++b)
            out += text_of(Item(b)) + u"|";
        return out;
    }
    static std::u16string Cell(int row, int column) {
        return Trim(cell(Item(IDC_FIX_SEARCH_LIST), row, column));
    }
};

// 3 at its reference position, 4 observed 5 mm north, 5 observed 4 mm low, 6 without reference
// coordinates failing at once; each measured with the record's constant (0 from the coordinate
// list) and the instrument's own put back at the end.
TEST_F(AutoTest, RunComparesWithTheReferenceCoordinates) {
    ASSERT_NO_FATAL_FAILURE(ToAuto());
    EXPECT_EQ(Captions(), u"終了|初期化|削除|旋回|<前へ|開始|");
    EXPECT_EQ(Cell(0, 1), u"未");
    EXPECT_EQ(Cell(0, 3), u"3");
    EXPECT_EQ(Cell(0, 5), u"1.300");
    EXPECT_EQ(Cell(0, 6), u"");
    save_screenshot("fixobs_auto_ready");
    instrument->Mark();
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(Captions(), u"中止|||||停止|");
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  1/  4]");
    const double drop = std::atan(0.004 / 10) / kRadiansPerDegree;
    Observe(90, 90, 10);
    save_screenshot("fixobs_auto_running");
    Observe(0, 90, 10.005);
    Observe(180, 90 + drop, std::hypot(10.0, 0.004));
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_PHASE)), u"観測完了：  3/  4点");
    EXPECT_EQ(Captions(), u"終了|初期化|削除|旋回|<前へ|開始|");
    save_screenshot("fixobs_auto_done");
    // Turned by the reference coordinates: east, north, south, level (zenith 90 = 324000").
    EXPECT_EQ(Calls("RotateAngle"),
              (std::vector<std::string>{"RotateAngle 324000 324000", "RotateAngle 0 324000",
                                        "RotateAngle 648000 324000"}));
    const std::vector<std::string> factors = Calls("SetCnfFactor");
    ASSERT_FALSE(factors.empty());
    EXPECT_EQ(factors.front(), "SetCnfFactor 20 0.0000");
    EXPECT_EQ(factors.back(), "SetCnfFactor 20 0.0300") << "the instrument's own constant put back";
    const records::FixPointRecord p3 = StoredPoint(0), p4 = StoredPoint(1), p5 = StoredPoint(2),
                                  p6 = StoredPoint(3);
    EXPECT_EQ(p3.status, records::kFixStatusComplete);
    EXPECT_NEAR(p3.dx, 0, 1e-9);
    EXPECT_NEAR(p3.dy, 0, 1e-9);
    EXPECT_NEAR(p3.difference3d, 0, 1e-9);
    EXPECT_EQ(p3.observed.valid, 1);
    EXPECT_NEAR(p4.dx, -0.005, 1e-9);
    EXPECT_NEAR(p4.dy, 0, 1e-9);
    EXPECT_NEAR(p4.observed.x, 10.005, 1e-9);
    EXPECT_NEAR(p5.dx, 0, 1e-9);
    EXPECT_NEAR(p5.dz, 0.004, 1e-9);
    EXPECT_NEAR(p5.difference3d, 0.004, 1e-9);
    EXPECT_DOUBLE_EQ(p5.reference.z, 10.2);
    EXPECT_EQ(p6.status, records::kFixStatusFailed);
    EXPECT_EQ(Cell(1, 1), u"済");
    EXPECT_EQ(Cell(1, 6), u"-0.005");
    EXPECT_EQ(Cell(2, 8), u"0.004");
    EXPECT_EQ(Cell(2, 2), u"0.004");
    EXPECT_EQ(Cell(3, 1), u"×");
    EXPECT_EQ(Cell(3, 12), u"");
}

// 正正反反: face left 3, 4 (its prism not found), 5, 6 (no reference); face right from the last
// point back to the first, the failed ones passed and counted; a row switched to 半 by a double tap
// observed semi-automatically (the record key measures) and stored with method 1.
TEST_F(AutoTest, TwoFacesForwardThenBackward) {
    SetAppJkn(360, u"AutoTejun", u"1");
    SetAppJkn(360, u"HangawaAutoMode", u"0");
    ASSERT_NO_FATAL_FAILURE(ToAuto(records::kFixStatusNone, 2));
    DoubleTapRow(Item(IDC_FIX_SEARCH_LIST), 2);
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  1/  8]");
    Observe(90, 90, 10);
    m_event(12, 0);
    m_event(25, 0); // point 4: no distance
    testkit::pump();
    instrument->Set("dist14", 180 * kRadiansPerDegree);
    instrument->Set("dist15", 90 * kRadiansPerDegree);
    instrument->Set("dist16", 10);
    m_event(12, 0);
    m_event(41, 0); // point 5 semi-automatic: the record key measures
    m_event(22, 0);
    testkit::pump();
    // Face right: 6 and 4 passed, 5 and 3 observed.
    instrument->Set("dist14", 0.0);
    instrument->Set("dist15", 270 * kRadiansPerDegree);
    m_event(12, 0);
    m_event(41, 0);
    m_event(22, 0);
    testkit::pump();
    Observe(270, 270, 10);
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  8/  8]");
    EXPECT_EQ(text_of(Item(IDC_FIX_PHASE)), u"観測完了：  2/  4点");
    const records::FixPointRecord p3 = StoredPoint(0), p4 = StoredPoint(1), p5 = StoredPoint(2);
    EXPECT_EQ(p3.status, records::kFixStatusComplete);
    EXPECT_EQ(p3.face[1].observed, 1);
    EXPECT_NEAR(p3.dx, 0, 1e-9);
    EXPECT_NEAR(p3.dy, 0, 1e-9);
    EXPECT_EQ(p4.status, records::kFixStatusFailed);
    EXPECT_EQ(p4.face[1].observed, 0);
    EXPECT_EQ(p5.status, records::kFixStatusComplete);
    EXPECT_EQ(p5.method, 1);
    EXPECT_NEAR(p5.dx, 0, 1e-9);
    EXPECT_EQ(p3.method, 0);
}

// 停止 puts the instrument's constant back; 中止 answered いいえ goes on as 再開 does: the current
// point turned to again, so the run never waits on a step lost while the question was open.
TEST_F(AutoTest, PauseAndQuitAnsweredNoGoOn) {
    ASSERT_NO_FATAL_FAILURE(ToAuto());
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    m_event(12, 0);
    m_event(30, 0);
    testkit::pump(); // measuring point 3 with its constant
    instrument->Mark();
    tap(Item(IDC_FIX_BUTTON5)); // 停止
    EXPECT_EQ(Captions(), u"終了|初期化|削除|旋回|<前へ|再開|");
    EXPECT_EQ(Calls("SetCnfFactor"), std::vector<std::string>{"SetCnfFactor 20 0.0300"});
    save_screenshot("fixobs_auto_paused");
    tap(Item(IDC_FIX_BUTTON5)); // 再開
    testkit::pump();
    EXPECT_EQ(Captions(), u"中止|||||停止|");
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  1/  4]");
    instrument->Mark();
    Box asked;
    formkit::screen_test::answer_box(IDC_TMB_YN_NO, &asked);
    tap(Item(IDC_FIX_BUTTON0));
    testkit::forget_pending_answers();
    testkit::pump();
    EXPECT_EQ(asked.text, u"自動観測を中止します。よろしいですか？");
    EXPECT_EQ(Captions(), u"中止|||||停止|");
    EXPECT_EQ(Calls("RotateAngle"), std::vector<std::string>{"RotateAngle 324000 324000"})
        << "point 3 turned to again";
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  1/  4]");
    Observe(90, 90, 10);
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusComplete);
    // はい leaves for the end of the program opened with a work record.
    formkit::screen_test::answer_box(IDC_TMB_YN_YES, &asked);
    tap(Item(IDC_FIX_BUTTON0));
    testkit::forget_pending_answers();
    testkit::pump();
    EXPECT_EQ(Calls("SetCnfFactor").back(), "SetCnfFactor 20 0.0300");
}

// Every point 済: 開始 finds nothing; 初期化 clears the observations and keeps the check points.
TEST_F(AutoTest, NothingToObserveThenReset) {
    ASSERT_NO_FATAL_FAILURE(ToAuto(records::kFixStatusComplete));
    EXPECT_EQ(TapNoting(Item(IDC_FIX_BUTTON5)).text, u"観測点がありませんでした。");
    EXPECT_EQ(Captions(), u"終了|初期化|削除|旋回|<前へ|開始|");
    EXPECT_EQ(TapAnswering(Item(IDC_FIX_BUTTON1), IDC_TMB_YN_YES).text,
              u"観測データを初期化します。よろしいですか？");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const records::FixPointRecord r = StoredPoint(i);
        EXPECT_EQ(r.status, records::kFixStatusNone);
        EXPECT_EQ(r.pointNo, 3 + i);
        EXPECT_DOUBLE_EQ(r.targetHeight, 1.3);
        EXPECT_EQ(r.face[0].observed, 0);
        EXPECT_EQ(r.face[0].distanceMeasured, 1);
        EXPECT_EQ(r.face[1].distanceMeasured, 1);
        EXPECT_EQ(r.meanSlope, 0);
        EXPECT_EQ(r.reference.valid, i < 3 ? 1 : 0);
        EXPECT_EQ(Cell(i, 1), u"未");
    }
    EXPECT_DOUBLE_EQ(StoredPoint(1).reference.x, 10);
    // 旋回 without reference coordinates, and on point 3 by them.
    formkit::screen_test::tap_row(Item(IDC_FIX_SEARCH_LIST), 3);
    EXPECT_EQ(TapNoting(Item(IDC_FIX_BUTTON3)).text, u"基準座標が未登録です。");
    instrument->Mark();
    formkit::screen_test::tap_row(Item(IDC_FIX_SEARCH_LIST), 0);
    EXPECT_EQ(TapNoting(Item(IDC_FIX_BUTTON3)).text, u"");
    EXPECT_EQ(Calls("RotateAngle"), std::vector<std::string>{"RotateAngle 324000 324000"});
}

// 正反正反: each point on face left then face right before the next; a point failed on face left
// (no distance, or no reference coordinates) is passed on face right and counted.
TEST_F(AutoTest, TwoFacesPointByPoint) {
    SetAppJkn(360, u"AutoTejun", u"0");
    SetAppJkn(360, u"HangawaAutoMode", u"0");
    ASSERT_NO_FATAL_FAILURE(ToAuto(records::kFixStatusNone, 2));
    instrument->Mark();
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  1/  8]");
    Observe(90, 90, 10);
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusLeft);
    Observe(270, 270, 10);
    m_event(12, 0);
    m_event(25, 0); // point 4 face left: no distance
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  5/  8]") << "point 4 passed on face right, 5 turned to";
    Observe(180, 90, 10);
    Observe(0, 270, 10);
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  8/  8]");
    EXPECT_EQ(text_of(Item(IDC_FIX_PHASE)), u"観測完了：  2/  4点");
    EXPECT_EQ(Calls("RotateAngle"),
              (std::vector<std::string>{"RotateAngle 324000 324000", "RotateAngle 972000 972000",
                                        "RotateAngle 0 324000", "RotateAngle 648000 324000",
                                        "RotateAngle 0 972000"}));
    const records::FixPointRecord p3 = StoredPoint(0), p4 = StoredPoint(1), p5 = StoredPoint(2),
                                  p6 = StoredPoint(3);
    for (const records::FixPointRecord* p : {&p3, &p5}) {
        SCOPED_TRACE(p->pointNo);
        EXPECT_EQ(p->status, records::kFixStatusComplete);
        EXPECT_EQ(p->face[0].observed, 1);
        EXPECT_EQ(p->face[1].observed, 1);
        EXPECT_NEAR(p->dx, 0, 1e-9);
        EXPECT_NEAR(p->dy, 0, 1e-9);
        EXPECT_NEAR(p->dz, 0, 1e-9);
    }
    EXPECT_EQ(p4.status, records::kFixStatusFailed);
    EXPECT_EQ(p4.face[1].observed, 0);
    EXPECT_EQ(p6.status, records::kFixStatusFailed);
}

// "全自動の点から観測": a row switched to 半 by a tap on its mark waits for the second cycle,
// where the record key measures it. Switched back between runs and its observation deleted, the
// next run observes it fully automatically. A tap during the run changes nothing.
TEST_F(AutoTest, SecondCycleAndTheMethodBetweenRuns) {
    SetAppJkn(360, u"AutoJunban", u"1");
    ASSERT_NO_FATAL_FAILURE(ToAuto());
    SetAppJkn(360, u"AutoJunban", u"1");
    HWND list = Item(IDC_FIX_SEARCH_LIST);
    TapRowMark(list, 2);
    EXPECT_EQ(RowMark(list, 2), 2);
    EXPECT_EQ(RowMark(list, 1), 1);
    instrument->Mark();
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    TapRowMark(list, 1);
    EXPECT_EQ(RowMark(list, 1), 1) << "not switched while the run is on";
    Observe(90, 90, 10);
    Observe(0, 90, 10);
    // Point 6 failed at once; the second cycle turns to point 5 and waits for the record key.
    EXPECT_EQ(text_of(Item(IDC_FIX_PHASE)), u"半自動観測中");
    instrument->Set("dist14", 180 * kRadiansPerDegree);
    instrument->Set("dist15", 90 * kRadiansPerDegree);
    instrument->Set("dist16", 10);
    m_event(12, 0);
    m_event(41, 0);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_PHASE)), u"観測完了：  3/  4点");
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"[  4/  4]");
    EXPECT_EQ(Calls("RotateAngle"),
              (std::vector<std::string>{"RotateAngle 324000 324000", "RotateAngle 0 324000",
                                        "RotateAngle 648000 324000"}));
    EXPECT_EQ(StoredPoint(2).method, 1);
    EXPECT_EQ(StoredPoint(0).method, 0);
    EXPECT_EQ(StoredPoint(3).status, records::kFixStatusFailed);

    TapRowMark(list, 2);
    EXPECT_EQ(RowMark(list, 2), 1);
    formkit::screen_test::tap_row(list, 2);
    EXPECT_EQ(TapAnswering(Item(IDC_FIX_BUTTON2), IDC_TMB_YN_YES).text,
              u"指示された観測データを削除します。よろしいですか？");
    RunTheTwoLeft(180, "RotateAngle 648000 324000"); // points 5 and 6
    EXPECT_EQ(StoredPoint(2).status, records::kFixStatusComplete);
    EXPECT_EQ(StoredPoint(2).method, 0);
}

// 削除 asks for a row, is answered いいえ without change, and はい clears only that row's
// observation: the check point, its target height and reference coordinates stay.
TEST_F(AutoTest, DeleteClearsOneRow) {
    ASSERT_NO_FATAL_FAILURE(ToAuto(records::kFixStatusComplete));
    HWND list = Item(IDC_FIX_SEARCH_LIST);
    EXPECT_EQ(TapNoting(Item(IDC_FIX_BUTTON2)).text, u"観測データを削除するデータを選択してください。");
    formkit::screen_test::tap_row(list, 1);
    EXPECT_EQ(TapAnswering(Item(IDC_FIX_BUTTON2), IDC_TMB_YN_NO).text,
              u"指示された観測データを削除します。よろしいですか？");
    EXPECT_EQ(StoredPoint(1).status, records::kFixStatusComplete);
    TapAnswering(Item(IDC_FIX_BUTTON2), IDC_TMB_YN_YES);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const records::FixPointRecord r = StoredPoint(i);
        EXPECT_EQ(r.status, i == 1 ? records::kFixStatusNone : records::kFixStatusComplete);
        EXPECT_EQ(r.pointNo, 3 + i);
        EXPECT_DOUBLE_EQ(r.targetHeight, 1.3);
        EXPECT_EQ(Cell(i, 1), i == 1 ? u"未" : u"済");
    }
    const records::FixPointRecord p4 = StoredPoint(1);
    EXPECT_EQ(p4.face[0].observed, 0);
    EXPECT_EQ(p4.face[0].distanceMeasured, 1);
    EXPECT_EQ(p4.meanSlope, 0);
    EXPECT_EQ(p4.reference.valid, 1);
    EXPECT_DOUBLE_EQ(p4.reference.x, 10);
    EXPECT_EQ(Captions(), u"終了|初期化|削除|旋回|<前へ|開始|");
}

// 削除 and 初期化 whose write the store refuses: the write-error box once, and every row shows
// its observation as it is still stored; 初期化 clears nothing after the write that failed.
TEST_F(AutoTest, AClearTheStoreRefusesLeavesTheObservationShown) {
    ASSERT_NO_FATAL_FAILURE(ToAuto(records::kFixStatusComplete));
    HWND list = Item(IDC_FIX_SEARCH_LIST);
    for (const int button : {IDC_FIX_BUTTON2, IDC_FIX_BUTTON1}) {
        SCOPED_TRACE(button);
        formkit::screen_test::tap_row(list, 1);
        std::vector<std::u16string> captions;
        formkit::screen_test::answer_box(IDC_TMB_YN_YES);
        for (int k = 0; k < 4; ++k)
            testkit::on_next_modal([&](HWND box) {
                captions.push_back(text_of(box));
                tap(GetDlgItem(box, IDC_TMB_OK));
                formkit::screen_test::end_if_open(box);
            });
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        tap(Item(button));
        testkit::pump();
        file_ops::reset();
        testkit::forget_pending_answers();
        EXPECT_EQ(captions, std::vector<std::u16string>{u"書き込みエラー"});
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(StoredPoint(i).status, records::kFixStatusComplete);
            EXPECT_EQ(Cell(i, 1), u"済");
            EXPECT_NE(Cell(i, 11), u"");
        }
    }
    save_screenshot("fixobs_auto_clear_refused");
}

// <前へ: the backsight on its face-right page with two faces, else on face left.
TEST_F(AutoTest, BackOpensTheBacksightPageOfTheLastFace) {
    for (const auto& [faces, page] : {std::pair{1, u"正側"}, std::pair{2, u"反側"}}) {
        SCOPED_TRACE(faces);
        if (faces == 2) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(ToAuto(records::kFixStatusNone, faces));
        tap(Item(IDC_FIX_BUTTON4));
        testkit::pump();
        EXPECT_EQ(Item(IDC_FIX_SEARCH_LIST), nullptr) << "140 closed";
        ASSERT_NE(Station(IDC_FIX_PAGE), nullptr) << "the backsight screen did not open";
        EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), page);
    }
}

// A record the store refuses: the write-error box, the record left as it was and the run going
// on; the next 開始 observes that point again.
TEST_F(AutoTest, ARefusedWriteLeavesThePointToObserve) {
    ASSERT_NO_FATAL_FAILURE(ToAuto());
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    m_event(12, 0);
    m_event(30, 0);
    testkit::pump();
    instrument->Set("dist14", 90 * kRadiansPerDegree);
    instrument->Set("dist15", 90 * kRadiansPerDegree);
    instrument->Set("dist16", 10);
    Box seen;
    formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    m_event(22, 0);
    testkit::pump();
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.caption, u"書き込みエラー");
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusNone);
    EXPECT_EQ(Cell(0, 1), u"未");
    EXPECT_EQ(Captions(), u"中止|||||停止|") << "the run goes on";
    Observe(0, 90, 10);
    Observe(180, 90, 10);
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_FIX_PHASE)), u"観測完了：  2/  4点");

    RunTheTwoLeft(90, "RotateAngle 324000 324000"); // points 3 and 6
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusComplete);
}

// A prism lost with setting 90 on: searched once more with the plain tracking, then failed with
// the distance stopped before the setting is put back; left during a retry, the screen puts the
// setting back the same way.
TEST_F(AutoTest, LostPrismRetriedOnceWithSetting90Off) {
    instrument->Set("mode90", 2);
    ASSERT_NO_FATAL_FAILURE(ToAuto());
    const std::vector<std::string> link{"PrismHold", "SetCnfMode 90", "StopDist"};
    const auto since = [&] {
        std::vector<std::string> out;
        for (const std::string& call : instrument->Since())
            for (const std::string& name : link)
                if (call.rfind(name, 0) == 0)
                    out.push_back(call);
        return out;
    };
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    m_event(12, 0);
    testkit::pump();
    instrument->Mark();
    m_event(32, 0);
    testkit::pump();
    EXPECT_EQ(since(),
              (std::vector<std::string>{"StopDist", "PrismHold 0", "SetCnfMode 90 0", "PrismHold 1"}));
    instrument->Mark();
    m_event(32, 0);
    testkit::pump();
    // ... and the turn to point 4 begins with the plain hold.
    EXPECT_EQ(since(), (std::vector<std::string>{"StopDist", "PrismHold 0", "SetCnfMode 90 2", "StopDist",
                                                 "PrismHold 0"}));
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusFailed);
    EXPECT_EQ(Cell(0, 1), u"×");

    m_event(12, 0); // point 4 lost once, and the run abandoned during its retry
    m_event(32, 0);
    testkit::pump();
    instrument->Mark();
    TapAnswering(Item(IDC_FIX_BUTTON0), IDC_TMB_YN_YES);
    DestroyWindow(GetParent(Item(IDC_FIX_SEARCH_LIST))); // as the program's end closes it
    testkit::pump();
    ASSERT_EQ(Item(IDC_FIX_SEARCH_LIST), nullptr);
    const std::vector<std::string> closing = since();
    ASSERT_GE(closing.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(closing.end() - 3, closing.end()),
              (std::vector<std::string>{"StopDist", "PrismHold 0", "SetCnfMode 90 2"}));
}

// Fault mended: the surveyor's record key and a lock on the second search start the distance
// without the measure step, so the point was measured with the instrument's own constant, and
// after a point of two distances the retried one was stored on its first. Both now set the
// record's constant and a retried point takes its two distances.
TEST_F(AutoTest, RecordKeyAndSecondSearchMeasureWithTheRecordConstant) {
    instrument->Set("mode90", 2);
    ASSERT_NO_FATAL_FAILURE(ToAuto(records::kFixStatusNone, 1, 2));
    const auto distanceCalls = [&] {
        std::vector<std::string> out;
        for (const std::string& call : instrument->Since())
            if (call.rfind("SetCnfFactor", 0) == 0 || call.rfind("StartDist", 0) == 0)
                out.push_back(call);
        return out;
    };
    DoubleTapRow(Item(IDC_FIX_SEARCH_LIST), 0); // point 3 半
    tap(Item(IDC_FIX_BUTTON5));
    testkit::pump();
    instrument->Set("dist14", 90 * kRadiansPerDegree);
    instrument->Set("dist15", 90 * kRadiansPerDegree);
    m_event(12, 0);
    testkit::pump();
    instrument->Mark();
    m_event(41, 0); // the record key
    EXPECT_EQ(distanceCalls(), (std::vector<std::string>{"SetCnfFactor 20 0.0000", "StartDist"}));
    for (double d : {10.001, 10.003}) {
        instrument->Set("dist16", d);
        m_event(22, 0);
        testkit::pump();
    }
    EXPECT_EQ(StoredPoint(0).status, records::kFixStatusComplete);

    instrument->Set("dist14", 0.0);
    m_event(12, 0); // point 4: not found, found on the second search
    m_event(32, 0);
    testkit::pump();
    instrument->Mark();
    m_event(30, 0);
    testkit::pump();
    EXPECT_EQ(distanceCalls(), (std::vector<std::string>{"SetCnfFactor 20 0.0000", "StartDist"}));
    instrument->Set("dist16", 10.002);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(StoredPoint(1).status, records::kFixStatusNone) << "stored on its first distance";
    instrument->Set("dist16", 10.004);
    m_event(22, 0);
    testkit::pump();
    const records::FixPointRecord p4 = StoredPoint(1);
    EXPECT_EQ(p4.status, records::kFixStatusComplete);
    EXPECT_DOUBLE_EQ(p4.face[0].slope1, 10.002);
    EXPECT_DOUBLE_EQ(p4.face[0].slope2, 10.004);
}

} // namespace
} // namespace olza::fixobs
