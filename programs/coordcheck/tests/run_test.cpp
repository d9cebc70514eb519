// The automatic run step by step on the manual clock, with the fake instrument noting the calls
// and the events sent as the main program forwards them: the turn, the lock, the measurement,
// failures, pause and resume, the abort question, stale events, the estimate and the end, and
// the work record refusing a point.

#include "programs/coordcheck/check_cells.h"
#include "programs/coordcheck/tests/screens_fixture.h"

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "common/program_contract.h"
#include "common/records/vertical_zero.h"
#include "platform/files/file_ops.h"

#include <algorithm>
#include <memory>

namespace olza::coordcheck {
namespace {

class Run : public CheckScreens {
protected:
    void SetUp() override {
        CheckScreens::SetUp();
        instrument = std::make_unique<setobs::SetObsInstrument>();
        instrument->Set("status0", 1);
        instrument->Set("angle1", 324000); // 90°
        instrument->Set("angle3", 324000); // level
        instrument->Set("dist4", 100.0);
        Point(1, u"ST", 0, 0, 10);
        Point(2, u"BS", 100, 0);
        for (int no : {3, 4, 5})
            Point(no, u"P", 10.0 * no, 100, 10);
    }
    void TearDown() override {
        CheckScreens::TearDown();
        instrument.reset();
    }

    // The run screen of a work record of three check points (3, 4, 5).
    void OpenRun(int program, std::vector<CheckPointRecord> points = {Check(3), Check(4), Check(5)}) {
        work = StoredWork(program, points);
        ASSERT_NO_FATAL_FAILURE(Start(program, work));
        tap(Item(IDC_CHECK_OBSERVE));
        tap(Item(IDC_CHECK_BUTTON6));
        ASSERT_NE(Item(IDC_CHECK_RUN_LIST), nullptr);
        instrument->Mark();
    }
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    int Count(const std::string& prefix) const {
        const auto since = instrument->Since();
        return int(std::count_if(since.begin(), since.end(),
                                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::u16string> States() const { return Column(Item(IDC_CHECK_RUN_LIST), 0); }
    static std::u16string Text(int id) { return text_of(Item(id)); }

    std::unique_ptr<setobs::SetObsInstrument> instrument;
    int work = 0;
};

TEST_F(Run, SurfaceTargetsMeasureAfterTheTurnAndNeverHoldAPrism) {
    ASSERT_NO_FATAL_FAILURE(OpenRun(35));
    // Before any measurement the columns stand as wide as their values will be: 水平角 and the
    // rest do not move when the first values come.
    HWND list = Item(IDC_CHECK_RUN_LIST);
    const auto widths = [list] {
        std::vector<int> out;
        for (int c = 0; c < kResultColumns; ++c)
            out.push_back(static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0)));
        return out;
    };
    const std::vector<int> unmeasured = widths();
    save_screenshot("coordcheck_run_unmeasured");
    tap(Item(IDC_CHECK_BUTTON6));
    EXPECT_EQ(Text(IDC_CHECK_BUTTON6), u"停止");
    EXPECT_EQ(Text(IDC_CHECK_STATUS), u"自動計測中");
    EXPECT_EQ(Text(IDC_CHECK_COUNTER), u"[  1/  3]");
    EXPECT_EQ(Count("RotateAngle"), 1);
    Event(40); // the measure key while the telescope still turns: nothing is stored
    EXPECT_EQ(Count("StartDist"), 0);
    Event(12);
    EXPECT_EQ(Count("SetMsrMode 2 1"), 1);
    EXPECT_EQ(Count("StartDist"), 1);
    testkit::advance(60000); // a minute a point
    Event(22);
    EXPECT_EQ(States()[0], u" 済 ");
    // The second point shows the estimate: 60 s a point, two to go.
    EXPECT_EQ(Text(IDC_CHECK_STATUS), u"推定残り  2分    ");
    EXPECT_EQ(Text(IDC_CHECK_COUNTER), u"[  2/  3]");
    Event(12);
    Event(25); // distance time-out
    EXPECT_EQ(States()[1], u" × ");
    Event(12);
    Event(22);
    EXPECT_EQ(States(), (std::vector<std::u16string>{u" 済 ", u" × ", u" 済 "}));
    EXPECT_EQ(widths(), unmeasured);
    EXPECT_EQ(Text(IDC_CHECK_STATUS), u"計測完了：  2/  3点");
    EXPECT_EQ(Text(IDC_CHECK_BUTTON6), u"開始");
    EXPECT_EQ(Count("PrismHold"), 0);
    // 較差 and DX show their values whole (" 0.000", not ").000").
    EXPECT_EQ(formkit::screen_test::columns_cutting_values(Item(IDC_CHECK_RUN_LIST)), std::vector<int>{});
    // DX shows whole beside the point, not cut at the list's right edge.
    EXPECT_LE(formkit::screen_test::columns_right(Item(IDC_CHECK_RUN_LIST), 5),
              formkit::screen_test::client_width(Item(IDC_CHECK_RUN_LIST)));
    save_screenshot("coordcheck_run_surface");
    const CheckWork w = Stored(work);
    EXPECT_EQ(w.point(0).state, records::kCheckMeasured);
    EXPECT_EQ(w.point(1).state, records::kCheckFailed);
    EXPECT_NE(w.point(0).slopeDistance, 0);
    const CheckSetupRecord first = w.setup();
    EXPECT_TRUE(first.endHour != 0 || first.endMinute != 0 || first.endSecond != 0);
    // Again: only the failed point is tried; the end stamp stays.
    instrument->Mark();
    testkit::advance(3600000);
    tap(Item(IDC_CHECK_BUTTON6));
    EXPECT_EQ(Text(IDC_CHECK_COUNTER), u"[  1/  1]");
    Event(12);
    Event(22);
    EXPECT_EQ(Count("RotateAngle"), 1);
    EXPECT_EQ(Text(IDC_CHECK_STATUS), u"計測完了：  3/  3点");
    EXPECT_EQ(Stored(work).setup().endHour, first.endHour);
    // All measured: nothing to start.
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_CHECK_BUTTON6));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"計測点がありませんでした。");
    // 初期化: every point back to 未, the target heights kept.
    answer_box(IDC_TMB_OC_OK);
    tap(Item(IDC_CHECK_BUTTON2));
    testkit::forget_pending_answers();
    EXPECT_EQ(States(), (std::vector<std::u16string>{u" 未 ", u" 未 ", u" 未 "}));
    EXPECT_EQ(Stored(work).point(0).slopeDistance, 0);
}

// Each measurement notes the vertical-zero setting its angle was read under; a recalculation
// under the other setting leaves the work record as it was.
TEST_F(Run, AMeasurementNotesTheVerticalZeroSetting) {
    instrument->Set("mode10", 1); // counted from the horizon
    ASSERT_NO_FATAL_FAILURE(OpenRun(35));
    tap(Item(IDC_CHECK_BUTTON6));
    Event(12);
    Event(22);
    ASSERT_EQ(States()[0], u" 済 ");
    const CheckPointRecord measured = Stored(work).point(0);
    EXPECT_EQ(measured.verticalZero, records::kVerticalZeroHorizon);
    EXPECT_EQ(measured.verticalAngle, 0); // level
    instrument->Set("mode10", 0);
    Point(1, u"ST", 5, 0, 10); // a recalculation would move the point
    answer_box(IDC_TMB_OK);
    EXPECT_EQ(m_calc(m_host, 35, u"定点計測", work), kCalcNotDone);
    testkit::forget_pending_answers();
    EXPECT_EQ(Stored(work).point(0).x, measured.x);
}

TEST_F(Run, PrismsAreLockedBeforeTheyAreMeasured) {
    ASSERT_NO_FATAL_FAILURE(OpenRun(36));
    tap(Item(IDC_CHECK_BUTTON6));
    EXPECT_EQ(Count("PrismHold 0"), 1); // no tracking: the target is let go before the turn
    Event(12);
    EXPECT_EQ(Count("PrismHold 1"), 1);
    EXPECT_EQ(Count("StartDist"), 0);
    Event(40); // before the lock: nothing
    EXPECT_EQ(Count("StartDist"), 0);
    Event(30);
    EXPECT_EQ(Count("SetMsrMode 2 0"), 1);
    EXPECT_EQ(Count("StartDist"), 1);
    Event(22);
    Event(12);
    // ID tracking from now on: the next point is measured right after its turn.
    instrument->Set("status7", 1);
    Event(32); // no lock in the search window
    EXPECT_EQ(States()[1], u" × ");
    Event(12);
    EXPECT_EQ(Count("SetMsrMode 1 0"), 1);
    EXPECT_EQ(Count("StartDist"), 2);
    Event(22);
    EXPECT_EQ(States(), (std::vector<std::u16string>{u" 済 ", u" × ", u" 済 "}));
    EXPECT_EQ(Count("PrismHold 0"), 2); // not for the third aim: tracking holds the prism
}

TEST_F(Run, PauseMidTurnAndResumeFromTheSameOrASelectedPoint) {
    ASSERT_NO_FATAL_FAILURE(OpenRun(35));
    tap(Item(IDC_CHECK_BUTTON6));
    tap(Item(IDC_CHECK_BUTTON6)); // 停止 while turning
    EXPECT_EQ(Text(IDC_CHECK_BUTTON6), u"再開");
    Event(12); // the turn ends: ignored
    EXPECT_EQ(Count("StartDist"), 0);
    EXPECT_EQ(Count("RotateAngle"), 1);
    tap(Item(IDC_CHECK_BUTTON6)); // 再開 aims at the same point again
    EXPECT_EQ(Count("RotateAngle"), 2);
    EXPECT_EQ(Text(IDC_CHECK_COUNTER), u"[  1/  3]");
    tap(Item(IDC_CHECK_BUTTON6));
    tap_row(Item(IDC_CHECK_RUN_LIST), 2);
    tap(Item(IDC_CHECK_BUTTON6)); // from the third point
    EXPECT_EQ(Text(IDC_CHECK_COUNTER), u"[  1/  1]");
    Event(12);
    Event(22);
    EXPECT_EQ(States(), (std::vector<std::u16string>{u" 未 ", u" 未 ", u" 済 "}));
}

TEST_F(Run, AbortAnsweredCancelGoesOnWithTheSamePoint) {
    ASSERT_NO_FATAL_FAILURE(OpenRun(35));
    tap(Item(IDC_CHECK_BUTTON6));
    Box seen;
    answer_box(IDC_TMB_OC_CANCEL, &seen);
    tap(Item(IDC_CHECK_BUTTON1)); // 中止
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"自動計測を中止します。よろしいですか？");
    EXPECT_EQ(Text(IDC_CHECK_BUTTON6), u"停止");
    EXPECT_EQ(Count("RotateAngle"), 2); // aimed again
    EXPECT_EQ(Text(IDC_CHECK_COUNTER), u"[  1/  3]");
    Event(12);
    Event(22);
    EXPECT_EQ(States()[0], u" 済 ");
    // OK leaves for the work menu.
    answer_box(IDC_TMB_OC_OK);
    tap(Item(IDC_CHECK_BUTTON1));
    testkit::forget_pending_answers();
    EXPECT_NE(Item(IDC_CHECK_REGISTER), nullptr);
}

TEST_F(Run, TurnToASelectedPointAndResetOne) {
    CheckPointRecord measured = Check(3, 1.2);
    measured.state = records::kCheckMeasured;
    measured.horizontalAngle = 30.1530; // 30°15'30" = 108930"
    measured.verticalAngle = 89.3000;   // 322200"
    measured.slopeDistance = 55.5;
    CheckPointRecord lost = Check(9); // no longer in the coordinate list
    ASSERT_NO_FATAL_FAILURE(OpenRun(35, {measured, Check(4), lost}));
    HWND list = Item(IDC_CHECK_RUN_LIST);
    // A measured point: its own angles and distance.
    tap_row(list, 0);
    tap(Item(IDC_CHECK_BUTTON4));
    EXPECT_EQ(Count("RotateAngle 108930 322200"), 1);
    EXPECT_EQ(Count("AutoFocus 55.500"), 1);
    // A point without coordinates cannot be turned to.
    tap_row(list, 2);
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_CHECK_BUTTON4));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"旋回角度を計算できません。");
    EXPECT_EQ(seen.caption, u"計算エラー");
    // A double tap on the measured point resets it, its target height kept.
    tap_row(list, 0);
    NMHDR tapped{list, UINT_PTR(IDC_CHECK_RUN_LIST), UINT(NM_DBLCLK)};
    answer_box(IDC_TMB_OC_OK, &seen);
    SendMessage(GetParent(list), WM_NOTIFY, IDC_CHECK_RUN_LIST, reinterpret_cast<LPARAM>(&tapped));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"選択データを初期化します。よろしいですか？");
    EXPECT_EQ(States()[0], u" 未 ");
    const CheckWork w = Stored(work);
    EXPECT_EQ(w.point(0).state, records::kCheckOpen);
    EXPECT_EQ(w.point(0).horizontalAngle, 0);
    EXPECT_EQ(w.point(0).targetHeight, 1.2);
}

// The work record refusing a measured point: said, the point stays 未 on the list as in the work
// record, and the run stops on it instead of turning to the next; 再開 measures it again.
TEST_F(Run, ARefusedRecordStopsTheRunOnThatPoint) {
    ASSERT_NO_FATAL_FAILURE(OpenRun(35));
    tap(Item(IDC_CHECK_BUTTON6));
    Event(12);
    Box refused;
    answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    Event(22);
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_EQ(States()[0], u" 未 ");
    EXPECT_EQ(Stored(work).point(0).state, records::kCheckOpen);
    EXPECT_EQ(Count("RotateAngle"), 1) << "no turn to the next point";
    EXPECT_EQ(Text(IDC_CHECK_BUTTON6), u"再開");
    tap(Item(IDC_CHECK_BUTTON6));
    EXPECT_EQ(Count("RotateAngle"), 2);
    Event(12);
    Event(22);
    EXPECT_EQ(States()[0], u" 済 ");
    EXPECT_EQ(Stored(work).point(0).state, records::kCheckMeasured);
}

// 初期化 refused by the work record: one box, and the points keep their measurements on the list
// as in the work record.
TEST_F(Run, ARefusedResetKeepsTheMeasurements) {
    const auto measured = [](int no) {
        CheckPointRecord r = Check(no);
        r.state = records::kCheckMeasured;
        r.slopeDistance = 55.5;
        return r;
    };
    ASSERT_NO_FATAL_FAILURE(OpenRun(35, {measured(3), measured(4), Check(5)}));
    std::vector<Box> boxes(2);
    answer_box(IDC_TMB_OC_OK);
    answer_box(IDC_TMB_OK, &boxes[0]);
    answer_box(IDC_TMB_OK, &boxes[1]);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(Item(IDC_CHECK_BUTTON2));
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(boxes[0].caption, u"書き込みエラー");
    EXPECT_EQ(boxes[1].caption, u"") << "one box, not one a point";
    EXPECT_EQ(States(), (std::vector<std::u16string>{u" 済 ", u" 済 ", u" 未 "}));
    EXPECT_EQ(Stored(work).point(0).slopeDistance, 55.5);
}

} // namespace
} // namespace olza::coordcheck
