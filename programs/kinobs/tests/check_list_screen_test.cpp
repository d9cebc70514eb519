// The data inspection screen from the observation screen's "一覧": the direct method's tabs with
// their marks, deleting one measurement kind or one remeasurement at a time, a refused deletion;
// the indirect method's baselines and the inspection's "*" marks and result.

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/tests/screens_fixture.h"

#include "libs/pointstore/pointstore.h"
#include "platform/files/file_ops.h"
#include "platform/user/commctrl/tab.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

// Drives the list dialog of the observation screen over records put straight into Work(). Each
// test stores its records with Store, arms a handler with on_next_modal and then taps IDC_OBS_B3;
// that tap returns once the handler has closed the dialog with IDOK. Inside the handler the lists
// are read and buttons tapped, and Count tells whether the stored records agree with what the
// lists show. boxes collects the message boxes as "title|text" and answers holds the replies, so
// both are prepared before the tap that raises the boxes.
class InspectScreen : public test::Screens {
protected:
    // Appends one record to Work() without going through the screen. The order of the calls
    // matters: a check stored before its point is treated differently from one stored after it,
    // and the indirect method pairs a start with the end that follows it.
    static void Store(int32_t point, int kind, int remeasure = 0, int stage = 0, int second = 0,
                      bool start = false, double north = 0) {
        records::RtkObsRec r;
        r.id = static_cast<int16_t>(Work().LastId());
        r.point = point;
        r.kind = static_cast<uint8_t>(kind);
        r.remeasure = static_cast<uint8_t>(remeasure);
        r.checkStage = static_cast<uint8_t>(stage);
        r.secondOfPair = static_cast<uint8_t>(second);
        r.baselineStart = start ? 1 : 0;
        // Points are spread along the meridian by 0.001 degree for each number, so 1002 lies about
        // 111 m north of 1001 and 1003 as far again.
        r.latitude = 35.16087502175 + north * 1e-5 + (point - 1001) * 1e-3;
        r.longitude = 139.61383855052;
        r.height = 70.273;
        // A failed ASSERT leaves this helper alone, not the calling test; the test goes on with
        // the record missing, and its later counts fail as well.
        ASSERT_EQ(Work().AddObservation(r), 0);
    }
    // TCM_SETCURSEL moves the selection without sending TCN_SELCHANGE, so the notification a click
    // would cause is sent by hand; without it the dialog would not learn of the change and would
    // keep the old list in view.
    static void Tab(HWND dialog, int tab) {
        HWND control = find_control(dialog, IDC_INSP_TAB);
        SendMessage(control, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR header{control, IDC_INSP_TAB, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessage(dialog, WM_NOTIFY, IDC_INSP_TAB, reinterpret_cast<LPARAM>(&header));
        testkit::pump();
    }
    static bool Shown(HWND dialog, int id) { return IsWindowVisible(find_control(dialog, id)) != FALSE; }
    // Counts stored records, not rows: both halves of an initialisation check are included, so
    // 1002 gives 2 for kind 0 while the list has one row for it.
    int Count(int32_t point, int kind) const {
        int n = 0;
        for (int i = 0; i < Work().ObservationCount(); ++i)
            n += Work().IndexEntry(i).point == point && Work().IndexEntry(i).kind == kind;
        return n;
    }
};

TEST_F(InspectScreen, DirectTabsMarksAndDeletions) {
    AddRtkBase(1, 120.0, 0.0);
    ASSERT_GE(JZaAppendNoName(1001, u"杭"), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Store(1001, 1); // a check ahead of its point marks nothing
        Store(1001, 0);
        Store(1002, 0, 0, 1); // the first of an initialisation check: shown nowhere
        Store(1002, 0, 0, 2, 1);
        // Remeasurements 1 and 3, with 2 left out, tell a count from a number: the first tab must
        // show the count 2, the remeasurement tab marks in columns 1 and 3.
        Store(1001, 2, 1);
        Store(1001, 2, 3);
        Store(1001, 1);
        Store(1002, 3);
        // Armed before the tap on IDC_OBS_B3 further down, since that tap opens the dialog and
        // does not return until the handler has sent IDOK.
        testkit::on_next_modal([&](HWND dialog) {
            EXPECT_EQ(text_of(dialog), u"登録点一覧");
            EXPECT_TRUE(Shown(dialog, IDC_INSP_DELETE));
            EXPECT_FALSE(Shown(dialog, IDC_INSP_CHECK));
            EXPECT_FALSE(Shown(dialog, IDC_INSP_SIMPLE));
            ASSERT_EQ(Rows(dialog, IDC_INSP_LIST0), 2);
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 0), u" 1001:杭");
            // Two checks of 1001 are stored, but the one ahead of the point is not counted, which
            // leaves 1.
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 1), u"1");
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 2), u"");
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 3), u"2");
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 1, 2), u"1");
            EXPECT_EQ(Rows(dialog, IDC_INSP_LIST1), 1);
            EXPECT_EQ(Rows(dialog, IDC_INSP_LIST2), 1);
            ASSERT_EQ(Rows(dialog, IDC_INSP_LIST3), 1);
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST3, 0, 1), u"1");
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST3, 0, 3), u"1");
            testkit::save_screenshot("kinobs_inspect_direct");

            // boxes keeps growing from one tap to the next, so it is emptied before each
            // comparison with an exact list. With no row selected the button stops at this message
            // and no confirmation follows.
            boxes.clear();
            tap(find_control(dialog, IDC_INSP_DELETE));
            EXPECT_EQ(boxes, std::vector<std::u16string>{u"選択エラー|データを選択してください。"});

            // Tab 3: one remeasurement a pass, the highest first.
            Tab(dialog, 3);
            EXPECT_TRUE(Shown(dialog, IDC_INSP_LIST3));
            EXPECT_FALSE(Shown(dialog, IDC_INSP_LIST0));
            EXPECT_FALSE(IsWindowEnabled(find_control(dialog, IDC_INSP_DETAIL)));
            SelectRow(dialog, IDC_INSP_LIST3, 0);
            boxes.clear();
            answers = {IDYES};
            tap(find_control(dialog, IDC_INSP_DELETE));
            EXPECT_EQ(boxes,
                      std::vector<std::u16string>{
                          u"削除確認|登録点[ 1001:杭]の再測データを１回分削除します。\nよろしいですか？"});
            EXPECT_EQ(Count(1001, 2), 1);
            // The deletion refreshes the other tabs too: the count on the first tab falls from 2
            // to 1 while tab 3 is the one in view.
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 3), u"1");
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST3, 0, 1), u"1");
            // Number 3 went and number 1 stayed, so the pass removed the highest remeasurement and
            // not the first one stored.
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST3, 0, 3), u"");

            // A refused deletion: reported, the record and its rows stay.
            SelectRow(dialog, IDC_INSP_LIST3, 0);
            boxes.clear();
            answers = {IDYES};
            // Set after the answer is queued and right before the tap, so that the failure, ENOSPC
            // for a full disk, meets the deletion and no earlier file access.
            file_ops::inject({FileOp::any, 1, ENOSPC, 0});
            tap(find_control(dialog, IDC_INSP_DELETE));
            // Lifted at once; the deletions that follow have to succeed.
            file_ops::reset();
            // The confirmation comes first and the error second. The size is asserted because
            // boxes[1] is read next, where six characters cover the title of five and the bar,
            // leaving the wording of the message open.
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].substr(0, 6), u"削除エラー|");
            EXPECT_EQ(Count(1001, 2), 1);
            EXPECT_EQ(Rows(dialog, IDC_INSP_LIST3), 1);

            SelectRow(dialog, IDC_INSP_LIST3, 0);
            answers = {IDYES};
            tap(find_control(dialog, IDC_INSP_DELETE));
            EXPECT_EQ(Count(1001, 2), 0);
            EXPECT_EQ(Rows(dialog, IDC_INSP_LIST3), 0);
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 3), u"");

            // Tab 1: the check measurements of the point.
            Tab(dialog, 1);
            SelectRow(dialog, IDC_INSP_LIST1, 0);
            answers = {IDYES};
            tap(find_control(dialog, IDC_INSP_DELETE));
            // Both checks go, including the early one that the list never counted; the observation
            // of the same point stays.
            EXPECT_EQ(Count(1001, 1), 0);
            EXPECT_EQ(Count(1001, 0), 1);
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 1), u"");

            // Tab 0: the whole point; No keeps it.
            Tab(dialog, 0);
            EXPECT_TRUE(IsWindowEnabled(find_control(dialog, IDC_INSP_DETAIL)));
            SelectRow(dialog, IDC_INSP_LIST0, 1);
            answers = {IDNO};
            tap(find_control(dialog, IDC_INSP_DELETE));
            // The two records of the initialisation check are still there after No, though the
            // list shows them as one row.
            EXPECT_EQ(Count(1002, 0), 2);
            SelectRow(dialog, IDC_INSP_LIST0, 1);
            answers = {IDYES};
            tap(find_control(dialog, IDC_INSP_DELETE));
            // Three records leave together: both halves of the initialisation check and the record
            // of kind 3, whose row in the third list disappears as well.
            EXPECT_EQ(Count(1002, 0) + Count(1002, 3), 0);
            EXPECT_EQ(Rows(dialog, IDC_INSP_LIST0), 1);
            EXPECT_EQ(Rows(dialog, IDC_INSP_LIST2), 0);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        tap(find_control(frame, IDC_OBS_B3));
        // Eight records were stored; the deletions took 1, 1, 2 and 3 of them, which leaves the
        // observation of 1001.
        EXPECT_EQ(Work().ObservationCount(), 1);
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// A deletion in the list returns the screen to type 0: the point edits and 座標登録 again.
TEST_F(InspectScreen, ADeletionThereReturnsTheScreenToObservation) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Store(1001, 0);
        Store(1002, 0);
        Store(1001, 1);
        // Starts from type 1, because a return to type 0 could not be seen from type 0. The two
        // assertions below fix the state the deletion has to undo.
        Select(frame, IDC_OBS_TYPE, 1);
        ASSERT_TRUE(Shown(frame, IDC_OBS_POINTS));
        ASSERT_FALSE(Shown(frame, IDC_OBS_SAVE_POINTS));
        testkit::on_next_modal([&](HWND dialog) {
            Tab(dialog, 1);
            SelectRow(dialog, IDC_INSP_LIST1, 0);
            answers = {IDYES};
            tap(find_control(dialog, IDC_INSP_DELETE));
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        tap(find_control(frame, IDC_OBS_B3));
        // Proves that the deletion went through before the state of the screen is judged: three
        // records less the one check.
        ASSERT_EQ(Work().ObservationCount(), 2);
        EXPECT_EQ(SendMessage(find_control(frame, IDC_OBS_TYPE), CB_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(Shown(frame, IDC_OBS_NO));
        EXPECT_FALSE(Shown(frame, IDC_OBS_POINTS));
        EXPECT_TRUE(Shown(frame, IDC_OBS_SAVE_POINTS));

        // Nothing deleted: the type stays.
        Select(frame, IDC_OBS_TYPE, 1);
        testkit::on_next_modal([&](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
        tap(find_control(frame, IDC_OBS_B3));
        EXPECT_EQ(SendMessage(find_control(frame, IDC_OBS_TYPE), CB_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(Shown(frame, IDC_OBS_POINTS));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(InspectScreen, SimpleLayoutShowsObservationsOnly) {
    AddRtkBase(1, 120.0, 0.0);
    ASSERT_GE(JZaAppendNoName(1001, u"杭"), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Store(1001, 0);
        Store(1001, 1);
        Store(1002, 0, 0, 1);
        // Set before the tap that opens the dialog, so that the dialog comes up in the simple
        // layout.
        SetIntJkn(u"DisplayMode", 0);
        testkit::on_next_modal([&](HWND dialog) {
            EXPECT_EQ(text_of(dialog), u"登録点一覧");
            EXPECT_TRUE(Shown(dialog, IDC_INSP_SIMPLE));
            EXPECT_FALSE(Shown(dialog, IDC_INSP_TAB));
            EXPECT_FALSE(Shown(dialog, IDC_INSP_REDRAW));
            // One row from three records: the check of 1001 and the first half of the
            // initialisation check of 1002 are left out.
            ASSERT_EQ(Rows(dialog, IDC_INSP_SIMPLE), 1);
            EXPECT_EQ(Cell(dialog, IDC_INSP_SIMPLE, 0, 1), u" 1001");
            EXPECT_EQ(Cell(dialog, IDC_INSP_SIMPLE, 0, 2), u"杭");
            // 35.16087502175 degrees: 0.16087502175 * 60 = 9.652501305 minutes, and 0.652501305 *
            // 60 = 39.15008 seconds. The degrees are padded to three places.
            EXPECT_EQ(Cell(dialog, IDC_INSP_SIMPLE, 0, 5), u" 35-09-39.15008");
            testkit::save_screenshot("kinobs_inspect_simple");
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        tap(find_control(frame, IDC_OBS_B3));
        // Put back after the tap has returned, so the dialog ran with 0 from opening to closing.
        SetIntJkn(u"DisplayMode", 1);
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(InspectScreen, IndirectBaselinesAndTheInspection) {
    AddRtkBase(1, 120.0, 0.0, 999.0, kVrsBaseProgram);
    ASSERT_GE(JZaAppendNoName(1002, u"杭"), 0);
    Run(kProgramVrs, [&](HWND frame) {
        Select(frame, IDC_MENU_METHOD, 1);
        Select(frame, IDC_MENU_BASE, 1);
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        // Six records make three lines: 1001 to 1002 outbound, its return from 1002 to 1001, and
        // 1002 to 1003 outbound with no return.
        Store(1001, 0, 0, 0, 0, true);
        Store(1002, 0);
        Store(1002, 1, 0, 0, 0, true); // the return, the same line turned round
        Store(1001, 1);
        Store(1002, 0, 0, 0, 0, true); // observed outbound only
        Store(1003, 0);
        // Store adds bare records, so the lines are built from them here, before the dialog lists
        // them.
        Work().RebuildBaselines();
        ASSERT_EQ(Work().Lines().OutboundCount(), 2);
        testkit::on_next_modal([&](HWND dialog) {
            EXPECT_EQ(text_of(dialog), u"間接基線一覧");
            EXPECT_TRUE(Shown(dialog, IDC_INSP_CHECK));
            EXPECT_FALSE(Shown(dialog, IDC_INSP_DELETE));
            ASSERT_EQ(Rows(dialog, IDC_INSP_LIST0), 2);
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 0), u"1001: → 1002:杭");
            EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 1), u"1");
            EXPECT_EQ(Rows(dialog, IDC_INSP_LIST1), 1);
            // The second pass meets a list that already carries its mark; the row must still begin
            // with a single "*".
            for (int run = 0; run < 2; ++run) {
                // A handler serves one modal, so the one for the limits dialog is armed anew in
                // each pass. It accepts the limits as they stand.
                testkit::on_next_modal([](HWND limits) { SendMessage(limits, WM_COMMAND, IDOK, 0); });
                boxes.clear();
                answers = {IDYES, IDOK};
                tap(find_control(dialog, IDC_INSP_CHECK));
                // The line from 1002 to 1003 is the one without a return, hence 1 of 2 outbound
                // lines, and its row is the one marked below.
                EXPECT_EQ(
                    boxes,
                    (std::vector<std::u16string>{
                        u"確認|点検計算を開始します。\nよろしいですか？",
                        u"点検結果|往路でのみしか観測されていない不足基線がありました。\n\n不足基線 1 / "
                        u"全往路基線 2"}));
                EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 0, 0), u"1001: → 1002:杭");
                EXPECT_EQ(Cell(dialog, IDC_INSP_LIST0, 1, 0), u"*1002:杭 → 1003:") << "one mark at most";
            }
            testkit::save_screenshot("kinobs_inspect_indirect");
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        tap(find_control(frame, IDC_OBS_B3));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

} // namespace
} // namespace olza::kinobs
