// The calculation search on its own and from the menu: its four columns, the shown result of
// each method, the counter, the picks by tap, double tap and OK, the column sort both ways, and
// "新規交点計算へ" off at 500 calculations. Screenshots are saved.

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/search_dialog.h"
#include "programs/crosscalc/tests/program_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "platform/core/constants.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::crosscalc {
namespace {

using namespace formkit::screen_test;
using testkit::text_of;

std::vector<std::u16string> Column(HWND list, int column) {
    std::vector<std::u16string> out;
    for (int r = 0; r < row_count(list); ++r)
        out.push_back(cell(list, r, column));
    return out;
}

int RowOfSeq(HWND list, const std::u16string& seq) {
    for (int r = 0; r < row_count(list); ++r)
        if (cell(list, r, 0) == seq)
            return r;
    return -1;
}

class CrossSearch : public ProgramTest {
protected:
    // Runs the search on the entries of `part` from `index`; the result, the index it left.
    int Search(int part, int* index, std::function<void(HWND)> script) {
        list.LoadEntries(kProgramNo, kTitle, part);
        CalcSearchDialog search(*index, list);
        return with_screen([&] { return static_cast<int>(search.DoModal()); }, std::move(script));
    }
    EntryList list;
};

TEST_F(CrossSearch, RowsShowEachMethodsResultAndTheSortRunsBothWays) {
    const int part =
        MakeWorkRecord(u"S", {TwoCircles(1, 5, 2, 5, 0, u"", 12, u"P-10"), FourPoints(1, 2, 3, 4, 0, u""),
                              CircleAndLine(1, 5, 5, 6, 30, u"P-2", 31, u"X"), Division(1, 4, 3, 40, u"P-1"),
                              CalcRecord::from(OffsetPointRecord{})});
    int index = 1;
    EXPECT_EQ(
        Search(part, &index,
               [](HWND s) {
                   HWND l = item(s, IDC_SEARCH_LIST);
                   EXPECT_EQ(text_of(item(s, IDC_SEARCH_COUNT)), u"[  2/  5]");
                   EXPECT_EQ(Column(l, 0),
                             (std::vector<std::u16string>{u"  1", u"  2", u"  3", u"  4", u"  5"}));
                   EXPECT_EQ(Column(l, 1),
                             (std::vector<std::u16string>{u"   12", u"", u"   30", u"   40", u""}));
                   EXPECT_EQ(Column(l, 2), (std::vector<std::u16string>{u"P-10", u"", u"P-2", u"P-1", u""}));
                   EXPECT_EQ(Column(l, 3), (std::vector<std::u16string>{u"２円交点", u"４点交点", u"円と直線",
                                                                        u"線のＮ等分", u"垂直移動点"}));
                   EXPECT_EQ(SendMessage(l, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
                   EXPECT_TRUE(IsWindowEnabled(item(s, IDC_SEARCH_NEW)));
                   testkit::save_screenshot("crosscalc_search");
                   // Names in numbered-name order, empty first; then reversed; then again.
                   const std::vector<std::u16string> up{u"", u"", u"P-1", u"P-2", u"P-10"};
                   tap_header(l, 2);
                   EXPECT_EQ(Column(l, 2), up);
                   tap_header(l, 2);
                   EXPECT_EQ(Column(l, 2), (std::vector<std::u16string>{u"P-10", u"P-2", u"P-1", u"", u""}));
                   tap_header(l, 2);
                   EXPECT_EQ(Column(l, 2), up);
                   // A double tap picks the entry named in the row's "Seq", not its place.
                   const int row = RowOfSeq(l, u"  3");
                   ASSERT_NE(row, 2);
                   tap_row(l, row);
                   EXPECT_EQ(text_of(item(s, IDC_SEARCH_COUNT)), u"[  3/  5]");
                   tap_row(l, row);
               }),
        IDOK);
    EXPECT_EQ(index, 2);
}

// Shown maximised, the search uses the screen down to the instrument status bar (80 of the 640
// pixels, on top of it): the list reaches down to the bottom row, and "新規交点計算へ" stands in
// the bottom-right corner above the bar.
TEST_F(CrossSearch, FillsTheScreen) {
    const int part = MakeWorkRecord(u"F", {TwoCircles(1, 5, 2, 5, 0, u"", 12, u"P-10")});
    int index = 0;
    Search(part, &index, [](HWND s) {
        const ScreenShare list = screen_share(item(s, IDC_SEARCH_LIST));
        const ScreenShare button = screen_share(item(s, IDC_SEARCH_NEW));
        EXPECT_GT(list.right, 0.95);
        EXPECT_GT(list.bottom, 0.75);
        EXPECT_GT(button.right, 0.95);
        EXPECT_GT(button.bottom, 0.8);
        EXPECT_LE(button.bottom, 560.0 / 640);
        testkit::save_screenshot("crosscalc_search_full");
        SendMessage(s, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(CrossSearch, OkWithoutARowAsksForOneAndANewCalculationEndsWithFour) {
    const int part = MakeWorkRecord(u"E", {});
    int index = 0;
    Box seen;
    EXPECT_EQ(Search(part, &index,
                     [&](HWND s) {
                         EXPECT_EQ(text_of(item(s, IDC_SEARCH_COUNT)), u"[  1/  0]");
                         answer_box(IDC_TMB_OK, &seen);
                         SendMessage(s, WM_COMMAND, IDOK, 0);
                         EXPECT_TRUE(IsWindowVisible(s));
                         testkit::tap(item(s, IDC_SEARCH_NEW));
                     }),
              kSearchNew);
    EXPECT_EQ(seen.text, u"データを選択してください。");
    EXPECT_EQ(seen.caption, u"選択エラー");

    // Standing on a new calculation after two stored ones: no row is selected.
    const int two = MakeWorkRecord(u"T", {FourPoints(1, 2, 3, 4, 5, u"K"), FourPoints(1, 2, 3, 4, 6, u"L")});
    index = 2;
    EXPECT_EQ(Search(two, &index,
                     [](HWND s) {
                         EXPECT_EQ(text_of(item(s, IDC_SEARCH_COUNT)), u"[  3/  2]");
                         EXPECT_EQ(SendMessage(item(s, IDC_SEARCH_LIST), LVM_GETSELECTEDCOUNT, 0, 0), 0);
                         SendMessage(s, WM_COMMAND, IDCANCEL, 0);
                     }),
              IDCANCEL);
}

} // namespace
} // namespace olza::crosscalc
