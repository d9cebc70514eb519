// Check-point registration (134) with its target height (135): ranges, the 900 limit, target
// heights applied onwards, what OK stores, and a work record that cannot be made keeping the list.

#include "programs/fixobs/tests/data_fixture.h"

#include "platform/files/file_ops.h"

namespace olza::fixobs {
namespace {

using formkit::screen_test::enter_text;
using formkit::screen_test::tap_caption_ok;
using formkit::screen_test::tap_row;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Drives the registration screen through its controls and then reads back what OK put into the
// work record. A test first stores its points, opens the screen from the work menu, fills the list
// by number ranges and sets target heights in a modal box. The helpers act on whichever screen is
// open and look the list up anew at each call, so no window handle outlives a change of screen.
// OpenRegistration has to succeed before the other helpers are used.
class RegisterTest : public DataScreensTest {
protected:
    // An ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void OpenRegistration() {
        ASSERT_NO_FATAL_FAILURE(Start());
        tap(Item(1008));
        ASSERT_NE(Item(IDC_FIX_REGISTER_LIST), nullptr) << "the registration did not open";
    }
    // An empty upper end adds the one number in the lower field. No message box is answered here,
    // so a range that passes the limit is tapped in another way.
    void AddRange(const char16_t* from, const char16_t* to) {
        enter_text(Item(IDC_FIX_FROM), from);
        enter_text(Item(IDC_FIX_TO), to);
        tap(Item(IDC_FIX_ADD_RANGE));
    }
    // 目標高 on the row: the height typed, 1045 as given, OK.
    void SetTarget(int row, const char16_t* height, bool onwards, const char* screenshot = nullptr) {
        tap_row(List(), row);
        // The handler must be in place before the tap below, which opens the box it fills in. The
        // row is selected first, because the height goes to the selected row.
        testkit::on_next_modal([=](HWND d) {
            EXPECT_EQ(text_of(d), u"目標高");
            enter_text(GetDlgItem(d, IDC_FIX_TARGET_H), height);
            if (onwards)
                tap(GetDlgItem(d, IDC_FIX_TO_THE_END));
            if (screenshot)
                save_screenshot(screenshot);
            tap_caption_ok(d);
        });
        tap(Item(IDC_FIX_SET_TARGET));
        // Drops the handler if no box opened, so that it cannot answer a later one.
        testkit::forget_pending_answers();
    }
    static HWND List() { return Item(IDC_FIX_REGISTER_LIST); }
    // Strips the leading blanks of the number column. A cell of blanks alone becomes empty, since
    // erase then receives npos as its length.
    static std::vector<std::u16string> Numbers() {
        std::vector<std::u16string> out = Column(List(), 0);
        for (auto& n : out)
            n.erase(0, n.find_first_not_of(u' '));
        return out;
    }
    using V = std::vector<std::u16string>;
};

TEST_F(RegisterTest, RangesTargetHeightsAndWhatOkStores) {
    // Coordinates follow from the number, so a stored record can be traced to its point: 7 gives
    // 70, 7 and 12. Point 4 gets NAN for its Z, which makes it the one to be skipped.
    for (int no = 1; no <= 8; ++no)
        ASSERT_NO_FATAL_FAILURE(
            Point(no, 10.0 * no, 1.0 * no, no == 4 ? NAN : 5.0 + no, no == 3 ? u"C3" : u""));
    ASSERT_NO_FATAL_FAILURE(OpenRegistration());
    EXPECT_EQ(text_of(Item(IDC_FIX_PART_NAME)).size(), 10u) << "the date names a new work record";

    // 5 to 3 tries 5 only; 1 to 6 skips 4 (no Z) and 5 (listed).
    AddRange(u"5", u"3");
    EXPECT_EQ(Numbers(), (V{u"5"}));
    AddRange(u"1", u"6");
    EXPECT_EQ(Numbers(), (V{u"5", u"1", u"2", u"3", u"6"}));
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"登録：5点");
    EXPECT_EQ(formkit::screen_test::cell(List(), 3, 1).substr(0, 2), u"C3");

    // 1.5 from the third row on; 2 on the first only; a row added later takes 2.
    SetTarget(2, u"1.5", true, "fixobs_target_height");
    SetTarget(0, u"2", false);
    // Rows are 5, 1, 2, 3, 6: the onwards entry reached rows 2 to 4, the single one changed row 0,
    // and row 1 keeps 0.
    EXPECT_EQ(Column(List(), 2), (V{u"2.0000", u"0.0000", u"1.5000", u"1.5000", u"1.5000"}));
    AddRange(u"7", u"");
    // The new row takes the height entered last, not the 1.5 of the row above it.
    EXPECT_EQ(Column(List(), 2).back(), u"2.0000");
    // Adding everything adds what is missing, in the list's order.
    tap(Item(IDC_FIX_ADD_ALL));
    EXPECT_EQ(Numbers(), (V{u"5", u"1", u"2", u"3", u"6", u"7", u"8"}));
    // Deleting the last row selects the one before it.
    tap_row(List(), 6);
    tap(Item(IDC_FIX_DELETE_ROW));
    EXPECT_EQ(Numbers(), (V{u"5", u"1", u"2", u"3", u"6", u"7"}));
    // A start of −1 searches from the first row; the answer would be −1 if nothing were selected.
    EXPECT_EQ(SendMessage(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 5);
    formkit::screen_test::enter_text(Item(IDC_FIX_PART_NAME), u"REF");
    save_screenshot("fixobs_register");

    tap_caption_ok(GetParent(List()));
    EXPECT_NE(Item(1008), nullptr) << "OK goes back to the work menu";
    // Starts at a value other than the expected 1, so a mode that was never filled in shows up.
    int mode = -1;
    const auto stored = Stored(1, &mode);
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(stored.size(), 6u);
    const int numbers[] = {5, 1, 2, 3, 6, 7};
    // In list order: 5 had 2 typed, 1 was left alone, 2, 3 and 6 took 1.5 onwards, and 7 inherited
    // 2.
    const double targets[] = {2.0, 0.0, 1.5, 1.5, 1.5, 2.0};
    for (size_t i = 0; i < stored.size(); ++i) {
        const records::FixPointRecord& r = stored[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.pointNo, numbers[i]);
        EXPECT_EQ(r.kind, records::kFixKindPoint);
        EXPECT_EQ(r.status, records::kFixStatusNone);
        EXPECT_EQ(r.reflectorMm, 0);
        EXPECT_DOUBLE_EQ(r.targetHeight, targets[i]);
        EXPECT_EQ(r.reference.valid, 1);
        EXPECT_DOUBLE_EQ(r.reference.x, 10.0 * numbers[i]);
        EXPECT_DOUBLE_EQ(r.reference.y, 1.0 * numbers[i]);
        EXPECT_DOUBLE_EQ(r.reference.z, 5.0 + numbers[i]);
        // A fresh record holds 0 here, so registration itself has to set the flag on both faces.
        EXPECT_EQ(r.face[0].distanceMeasured, 1);
        EXPECT_EQ(r.face[1].distanceMeasured, 1);
        EXPECT_EQ(r.observed.valid, 0);
    }
    WCHAR name[260] = {}, title[260] = {};
    int owner = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &owner, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"REF");
    EXPECT_EQ(std::u16string(title), u"基準座標取込");
}

TEST_F(RegisterTest, ARangeCrossingTheLimitStopsOnceAtNineHundred) {
    for (int no = 1; no <= 905; ++no)
        ASSERT_NO_FATAL_FAILURE(Point(no, no, no, 1.0));
    ASSERT_NO_FATAL_FAILURE(OpenRegistration());
    enter_text(Item(IDC_FIX_FROM), u"1");
    enter_text(Item(IDC_FIX_TO), u"905");
    // The range runs five points past the limit, yet one box is expected, not one for each of 901
    // to 905.
    const auto boxes = TapNotingAll(Item(IDC_FIX_ADD_RANGE));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"最大点検点数まで登録しました。");
    EXPECT_EQ(boxes[0].caption, u"点検点登録");
    EXPECT_EQ(formkit::screen_test::row_count(List()), 900);
    EXPECT_EQ(text_of(Item(IDC_FIX_POSITION)), u"登録：900点");
}

// Fault mended: a work record that cannot be made no longer goes on as after a save, losing the
// list; the screen stays with it and a second OK stores it.
TEST_F(RegisterTest, AWorkRecordThatCannotBeMadeKeepsTheList) {
    for (int no = 1; no <= 3; ++no)
        ASSERT_NO_FATAL_FAILURE(Point(no, no, no, 1.0));
    ASSERT_NO_FATAL_FAILURE(OpenRegistration());
    AddRange(u"1", u"3");
    // Injected only after the list is filled, so the failure falls on the save made by OK.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    Box seen;
    formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
    tap_caption_ok(GetParent(List()));
    testkit::forget_pending_answers();
    // The fault must be lifted before the second OK, which has to succeed with the same list.
    file_ops::reset();
    EXPECT_EQ(seen.caption, u"書き込みエラー");
    ASSERT_NE(List(), nullptr) << "the screen was left";
    EXPECT_EQ(Numbers(), (V{u"1", u"2", u"3"}));
    tap_caption_ok(GetParent(List()));
    EXPECT_NE(Item(1008), nullptr);
    int mode = -1;
    const auto stored = Stored(1, &mode);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(stored.size(), 3u);
}

// The target height left empty reads 0 at once, as the field is left, and is applied as 0.
TEST_F(RegisterTest, ATargetHeightLeftEmptyIsZero) {
    ASSERT_NO_FATAL_FAILURE(Point(1, 10.0, 1.0, 6.0, u""));
    ASSERT_NO_FATAL_FAILURE(OpenRegistration());
    AddRange(u"1", u"");
    // A height other than 0 comes first; otherwise the final 0 could not be told from a row never
    // changed.
    SetTarget(0, u"1.5", false);
    ASSERT_EQ(Column(List(), 2), V{u"1.5000"});
    tap_row(List(), 0);
    std::u16string shown;
    testkit::on_next_modal([&shown](HWND d) {
        enter_text(GetDlgItem(d, IDC_FIX_TARGET_H), u"");
        // Read before OK is tapped, which shows that leaving the field, and not the OK, turns the
        // empty text into 0.
        shown = text_of(GetDlgItem(d, IDC_FIX_TARGET_H));
        tap_caption_ok(d);
    });
    tap(Item(IDC_FIX_SET_TARGET));
    EXPECT_EQ(shown, u"0.0000");
    EXPECT_EQ(Column(List(), 2), V{u"0.0000"});
}

TEST_F(RegisterTest, AnEmptyListStoresDataThatIsNotOfferedForObservation) {
    ASSERT_NO_FATAL_FAILURE(OpenRegistration());
    tap_caption_ok(GetParent(List()));
    int mode = -1;
    EXPECT_TRUE(Stored(1, &mode).empty());
    // The mode proves that a work record was made although it holds no points; the selection list
    // below must still stay empty.
    EXPECT_EQ(mode, 1);
    tap(Item(1009));
    ASSERT_NE(Item(IDC_FIX_SEARCH_LIST), nullptr);
    EXPECT_EQ(formkit::screen_test::row_count(Item(IDC_FIX_SEARCH_LIST)), 0);
}

} // namespace
} // namespace olza::fixobs
