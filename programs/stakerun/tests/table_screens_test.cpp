// The registration (130) and list (132) screens: adding by range and from the whole coordinate
// list, the 500-row limit, remarks, sorting by any column, the save in the order shown, and the
// choice of the current point by a double tap.

#include "programs/stakerun/list_dialog.h"
#include "programs/stakerun/register_dialog.h"
#include "programs/stakerun/tests/screen_fixture.h"

#include "libs/formkit/list_handlers.h"
#include "platform/files/file_ops.h"

namespace olza::stakerun {
namespace {

using formkit::screen_test::tap_caption_ok;
using formkit::screen_test::tap_header;
using formkit::screen_test::tap_row;

// Runs the registration and list dialogs modally and compares three things: the rows shown, the
// list in the stake state, and the list after a reload from the store. Column reads the table
// while a dialog is open; ListNumbers reads the state once DoModal has returned. Register hands a
// script both the dialog object and its window, so a test can call AddRange directly or go through
// the controls. WriteSetup comes before either dialog, as it supplies the station, the backsight
// and the starting list.
std::vector<std::u16string> Column(HWND list, int column) {
    std::vector<std::u16string> out;
    for (int r = 0; r < row_count(list); ++r)
        out.push_back(cell(list, r, column));
    return out;
}

// Gives the point numbers in list order from memory. To check what was really saved, call
// StakeLoadWork first.
std::vector<int> ListNumbers() {
    std::vector<int> out;
    for (const StakeRecord& r : StakeStateOf().list)
        out.push_back(r.pointNo);
    return out;
}

class TableScreens : public StakeScreenTest {
protected:
    // Runs the registration; script drives it from inside its loop.
    void Register(std::function<void(RegisterDialog&, HWND)> script) {
        // The dialog object exists before the script is queued, since the script holds a reference
        // to it, and the script is queued before DoModal, which does not return until the dialog
        // ends.
        RegisterDialog dialog;
        next_screen([&](HWND d) { script(dialog, d); });
        dialog.DoModal();
    }
};

TEST_F(TableScreens, RangeAddsByTheRules) {
    WriteSetup(kNoZ, {});
    Register([&](RegisterDialog& reg, HWND d) {
        HWND list = item(d, IDC_STAKE_TABLE);
        // An end below the start does not run backwards and is not refused: the start alone is
        // added.
        reg.AddRange(5, 3); // 5 alone
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    5"}));
        reg.AddRange(999999999, 7); // an empty "from": nothing
        EXPECT_EQ(row_count(list), 1);
        // 1 is the station, 8 has no XY, 5 is there already; the backsight may be added.
        enter_text(item(d, IDC_REG_FROM), u"1");
        enter_text(item(d, IDC_REG_TO), u"8");
        tap(item(d, IDC_REG_ADD));
        // The row already there keeps its place and the new ones follow in rising order, so 5
        // stays ahead of 2.
        EXPECT_EQ(Column(list, 0),
                  (std::vector<std::u16string>{u"    5", u"    2", u"    3", u"    4", u"    6", u"    7"}));
        EXPECT_EQ(cell(list, 0, 1), u"P5              ");
        // The fifth row is point 6, at 150 m against a backsight at 100 m.
        EXPECT_EQ(Column(list, 3),
                  (std::vector<std::u16string>{u"", u"", u"", u"", u"後視距離より長い", u""}));
        save_screenshot("stakerun_register");
        tap_caption_ok(d);
    });
    EXPECT_EQ(ListNumbers(), (std::vector<int>{5, 2, 3, 4, 6, 7}));
}

TEST_F(TableScreens, FiveHundredRowsAtTheMost) {
    std::vector<int> stakes;
    // 100 to 598 makes 499 points, one short of the limit.
    for (int n = 100; n < 599; ++n) {
        PutPoint(n, n, 1);
        stakes.push_back(n);
    }
    for (int n = 700; n < 703; ++n)
        PutPoint(n, 1, n);
    WriteSetup(kNoZ, stakes);
    ASSERT_EQ(StakeListCount(), 499);
    Register([&](RegisterDialog& reg, HWND d) {
        Box box;
        answer_box(IDC_TMB_OK, &box);
        // Three points are offered for one free row: 499 + 1 = 500, then the message, and the
        // other two are left out.
        reg.AddRange(700, 702);
        EXPECT_EQ(row_count(item(d, IDC_STAKE_TABLE)), 500);
        EXPECT_EQ(box.text, u"最大測設点数まで登録しました。");
        EXPECT_EQ(box.caption, u"点登録");
    });
}

TEST_F(TableScreens, RemarksByRadiusAndBacksightDistance) {
    // Backsight at 100 m; 3 at 50 m, 6 at 150 m.
    WriteSetup(kNoZ, {3, 6, 8});
    Register([&](RegisterDialog&, HWND d) {
        HWND list = item(d, IDC_STAKE_TABLE);
        EXPECT_EQ(Column(list, 3), (std::vector<std::u16string>{u"", u"後視距離より長い", u"座標なし"}));
        tap(item(d, IDC_REG_RANGE));
        // Out of range wins over the backsight remark. At 40 both 3 (50 m) and 6 (150 m) are
        // outside; at 200 both are inside, so 6 shows the backsight remark again. Point 8 has no
        // coordinates to measure from and keeps its own remark.
        const struct {
            const char16_t* radius;
            std::vector<std::u16string> remarks;
        } cases[] = {
            {u"40", {u"範囲外", u"範囲外", u"座標なし"}},
            {u"200", {u"", u"後視距離より長い", u"座標なし"}},
        };
        for (const auto& c : cases) {
            enter_text(item(d, IDC_REG_RADIUS), c.radius);
            tap(item(d, IDC_REG_REFRESH));
            EXPECT_EQ(Column(list, 3), c.remarks) << std::string(c.radius, c.radius + 2);
        }
        // 0.000 left clears the range.
        enter_text(item(d, IDC_REG_RADIUS), u"0");
        EXPECT_FALSE(checked(d, IDC_REG_RANGE));
        enter_text(item(d, IDC_REG_FROM), u"5");
        tap(item(d, IDC_REG_REFRESH));
        EXPECT_EQ(Column(list, 3), (std::vector<std::u16string>{u"", u"後視距離より長い", u"座標なし"}));
        tap_caption_ok(d);
    });
    // A cleared range is saved as a very large radius, not as 0.
    EXPECT_GE(StakeStateOf().setup.radius, 999999999.0);
}

TEST_F(TableScreens, EachColumnSortsInItsOwnDirectionAndTheSaveKeepsTheOrder) {
    PutPoint(9, 1, 2);
    JZaPutNoName(JZaSearchNo(9), 9, u"A9");
    JZaPutNoName(JZaSearchNo(4), 4, u"Z4");
    // Drops the points held in memory, so that the names just changed are read again.
    StakeForgetPoints();
    WriteSetup(kNoZ, {3, 4, 9, 6});
    Register([&](RegisterDialog&, HWND d) {
        HWND list = item(d, IDC_STAKE_TABLE);
        tap_header(list, 1);
        // By name: A9 first, then the P names, then Z4. A second tap on the same header turns the
        // order round.
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    9", u"    3", u"    6", u"    4"}));
        tap_header(list, 1);
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    4", u"    6", u"    3", u"    9"}));
        tap_header(list, 0); // its own direction: ascending first
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    3", u"    4", u"    6", u"    9"}));
        tap_header(list, 0);
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    9", u"    6", u"    4", u"    3"}));
        tap_caption_ok(d);
    });
    // The order of the last sort is what OK saves, here numbers descending; the reload below shows
    // that the store has it too.
    EXPECT_EQ(ListNumbers(), (std::vector<int>{9, 6, 4, 3}));
    StakeLoadWork(112, u"測設", StakeStateOf().entry.number);
    EXPECT_EQ(ListNumbers(), (std::vector<int>{9, 6, 4, 3}));
}

TEST_F(TableScreens, RemoveRowsAndSaveEmpty) {
    WriteSetup(kNoZ, {3, 4, 5});
    Register([&](RegisterDialog&, HWND d) {
        HWND list = item(d, IDC_STAKE_TABLE);
        // Rows count from 0, so this is point 5, the last. After the removal row 2 is gone and the
        // selection has to move up to row 1.
        tap_row(list, 2);
        tap(item(d, IDC_REG_REMOVE));
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    3", u"    4"}));
        EXPECT_EQ(formkit::ListSelectedRow(list), 1) << "the new last row";
        tap(item(d, IDC_REG_REMOVE_ALL));
        EXPECT_EQ(row_count(list), 0);
        tap_caption_ok(d);
    });
    EXPECT_TRUE(StakeStateOf().list.empty());
    // An empty list is a valid save: it must replace the three stored points, not leave them.
    StakeLoadWork(112, u"測設", StakeStateOf().entry.number);
    EXPECT_TRUE(StakeStateOf().list.empty());
}

TEST_F(TableScreens, FailedSaveStaysOpenAndKeepsTheStoredList) {
    WriteSetup(kNoZ, {3});
    bool stillOpen = false;
    Register([&](RegisterDialog& reg, HWND d) {
        reg.AddRange(4, 5);
        Box box;
        answer_box(IDC_TMB_OK, &box);
        // Set after the rows are added, so that the fault meets the save started by OK.
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        tap_caption_ok(d);
        file_ops::reset();
        EXPECT_EQ(box.caption, u"書き込みエラー");
        // Noted inside the script, because the window is gone once DoModal has returned.
        stillOpen = IsWindowVisible(d) != FALSE;
    });
    EXPECT_TRUE(stillOpen);
    // The two added rows were never stored, so a reload must give the old list and no part of the
    // new one.
    StakeLoadWork(112, u"測設", StakeStateOf().entry.number);
    EXPECT_EQ(ListNumbers(), (std::vector<int>{3}));
}

TEST_F(TableScreens, AllCoordinatesAdd) {
    WriteSetup(kNoZ, {});
    Register([&](RegisterDialog&, HWND d) {
        tap(item(d, IDC_REG_ADD_ALL));
        // The same rules as for a range: station 1 and point 8 without XY are left out, backsight
        // 2 is taken.
        EXPECT_EQ(Column(item(d, IDC_STAKE_TABLE), 0),
                  (std::vector<std::u16string>{u"    2", u"    3", u"    4", u"    5", u"    6", u"    7"}));
    });
}

TEST_F(TableScreens, ListSortedByNameThenDoubleTapMakesThatRowCurrent) {
    PutPoint(9, 1, 2);
    JZaPutNoName(JZaSearchNo(9), 9, u"A9");
    StakeForgetPoints();
    WriteSetup(kNoZ, {3, 4, 9, 5});
    StakeRecord staked;
    staked.pointNo = 4;
    staked.done = 1;
    // Index 1 is point 4, so the done mark is expected in the second row.
    StakeSetRecord(1, &staked);
    ListDialog dialog(5);
    next_screen([&](HWND d) {
        HWND list = item(d, IDC_STAKE_TABLE);
        EXPECT_EQ(formkit::ListSelectedRow(list), 3) << "the shown point";
        EXPECT_EQ(Column(list, 2), (std::vector<std::u16string>{u"", u"済", u"", u""}));
        tap_header(list, 1);
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    9", u"    3", u"    4", u"    5"}));
        save_screenshot("stakerun_list_by_name");
        // Two taps on one row make the double tap.
        tap_row(list, 0);
        tap_row(list, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Row 0 of the sorted table is point 9, whose place in the stored list 3, 4, 9, 5 is 2. The
    // sort changes the view, and the choice has to be mapped back to the list's own index.
    EXPECT_EQ(StakeGetCurrent(), 2);
}

} // namespace
} // namespace olza::stakerun
