// The stake list (132) and the confirmation figure (133) over the selection: every stake in the
// list of its side with the selected one shown, a row chosen becoming the selection; the figure
// drawn from the route with each stake's list index as its memo, a pick on a stake choosing it
// and picks on the instrument or backsight point doing nothing.

#include "programs/alignstake/tests/screen_fixture.h"

#include "programs/alignstake/select_screen.h"

#include "libs/formkit/list_handlers.h"
#include "outside/resultwin/resultwin.h"
#include "platform/user/commctrl/tab.h"

namespace olza::align {
namespace {

using formkit::screen_test::cell;
using formkit::screen_test::next_screen;
using formkit::screen_test::row_count;
using formkit::screen_test::tap_row;

// Checks the two ways of choosing a stake other than stepping through the selection: a row of the
// list and a pick in the figure. Both end in the selection screen's station, group and index,
// which Sel reads back, and in its label. The list is a modal screen, so its checks run in a
// callback handed over before the tap that opens it. SetUp loads the route first, as every test
// here works on its stakes.
class TableScreensTest : public AlignScreenTest {
protected:
    void SetUp() override {
        AlignScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Loaded());
    }
    // Empty when the current screen is not the selection, so a comparison fails with a readable
    // difference instead of a null access.
    static std::vector<int> Sel() {
        auto* screen = dynamic_cast<SelectScreen*>(AlignProgramOf().screen.get());
        if (screen == nullptr)
            return {};
        const AlignSelection& s = screen->Selection();
        return {s.station, s.group, s.index};
    }
    static std::u16string TabText(HWND tab, int i) {
        WCHAR text[32] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        SendMessage(tab, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // TCM_SETCURSEL moves the tab without sending TCN_SELCHANGE, so the notification is sent by
    // hand; without it the dialog would not learn of the change and would keep showing the old
    // list.
    static void ChooseTab(HWND dialog, int i) {
        HWND tab = item(dialog, IDC_ALIST_TAB);
        SendMessage(tab, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
        NMHDR n{tab, IDC_ALIST_TAB, TCN_SELCHANGE};
        SendMessage(dialog, WM_NOTIFY, IDC_ALIST_TAB, reinterpret_cast<LPARAM>(&n));
    }
};

TEST_F(TableScreensTest, ListShowsEachSideAndTakesTheChosenRow) {
    HWND s = Open(IDD_ALIGN_SELECT);
    tap(item(s, IDC_ASEL_LEFT));
    tap(item(s, IDC_ASEL_LEFT)); // station 0, left stake 12
    // Set only inside the callback, so the check after the tap also fails if the list never
    // opened.
    bool stayed = false;
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"測設点リスト");
        HWND tab = item(d, IDC_ALIST_TAB);
        EXPECT_EQ(TabText(tab, 0), u"　中心点　");
        EXPECT_EQ(TabText(tab, 1), u"　左幅杭　");
        EXPECT_EQ(TabText(tab, 2), u"　右幅杭　");
        // Tab numbers and groups agree: 0 centre, 1 left, 2 right.
        EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1) << "the tab of the selected group";
        HWND centre = item(d, IDC_ALIST_CENTRE), left = item(d, IDC_ALIST_LEFT),
             right = item(d, IDC_ALIST_RIGHT);
        EXPECT_TRUE(IsWindowVisible(left));
        EXPECT_FALSE(IsWindowVisible(centre));
        // All three lists are filled at opening, including the two that are hidden.
        EXPECT_EQ(row_count(centre), 3);
        EXPECT_EQ(row_count(left), 4);
        EXPECT_EQ(row_count(right), 3);
        EXPECT_EQ(cell(centre, 1, 1), u"    20.0000");
        EXPECT_EQ(cell(centre, 1, 2), u"   20");
        EXPECT_EQ(cell(centre, 2, 0), u" 済 ");
        EXPECT_EQ(cell(left, 1, 1), u" 10.0000");
        EXPECT_EQ(formkit::ListSelectedRow(left), 1) << "stake 12 selected";
        EXPECT_EQ(cell(right, 2, 2), u"") << "a stake without a point";
        save_screenshot("alignstake_list");
        ChooseTab(d, 2);
        EXPECT_TRUE(IsWindowVisible(right));
        EXPECT_FALSE(IsWindowVisible(left));
        tap(item(d, IDOK));
        stayed = IsWindow(d) != FALSE; // no row chosen in this list: stays
        tap_row(right, 2);
        tap(item(d, IDOK));
    });
    // The callback above runs within this tap; the selection is compared only after the list has
    // closed.
    tap(item(s, IDC_ASEL_LIST));
    pump();
    EXPECT_TRUE(stayed);
    // Row 2 of the right list is the stake of station 2, group 2, index 0, the one without a
    // point, so the label says that its coordinates are missing.
    EXPECT_EQ(Sel(), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_LABEL)), u"右幅杭(座標未登録)\n幅[1/1]: 5.0000m");
}

TEST_F(TableScreensTest, FigurePicksChooseAStake) {
    AlignFigureDraw();
    WCHAR memo[16] = {};
    // The figure is asked by point number, 12 here, while the memo holds the index in the list.
    ASSERT_EQ(KakWin_GetPntMem(12, memo, 16), 0);
    EXPECT_EQ(std::u16string(memo), u"2") << "the stake's list index";
    EXPECT_NE(KakWin_GetPntMem(0, memo, 16), 0) << "a stake without a point is not drawn";
    HWND s = Open(IDD_ALIGN_SELECT);
    tap(item(s, IDC_ASEL_FIGURE));
    HWND f = AlignFigure()->GetSafeHwnd();
    ASSERT_TRUE(IsWindowVisible(f));
    // Instrument commands are switched off while the figure shows and on again once a pick has
    // closed it.
    EXPECT_EQ(instrument->Calls("CommandEnable").back(), "CommandEnable 0");
    save_screenshot("alignstake_figure");
    for (int id : {-1, -2}) {
        // The pick is sent as the command itself, with the point number in lParam; the negative
        // numbers stand for the instrument and backsight points.
        SendMessage(f, WM_COMMAND, IDC_AFIG_PICK, id);
        pump();
        EXPECT_TRUE(IsWindowVisible(f)) << id;
        EXPECT_EQ(Sel(), (std::vector<int>{0, 0, 0}));
    }
    SendMessage(f, WM_COMMAND, IDC_AFIG_PICK, 31); // station 2's left stake
    pump();
    EXPECT_FALSE(IsWindowVisible(f));
    EXPECT_EQ(instrument->Calls("CommandEnable").back(), "CommandEnable 1");
    EXPECT_EQ(Sel(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_LABEL)).substr(0, 9), u"左幅杭(   31");
}

} // namespace
} // namespace olza::align
