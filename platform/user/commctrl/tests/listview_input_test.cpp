// The list view under the stylus and the keys: selection and focus with their notifications in
// order, double taps, the header, scrolling, hit testing, and the name-list style.

#include "listview_test.h"

#include "platform/core/constants.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/scrollbar.h"
#include "platform/user/dialog/message_box.h"

namespace olza::test {
namespace {

using InputTest = ListViewTest;

// Fills the two-column lists that several tests here drive. Those tests share one pattern: build a
// list, empty the log with take(), act through the stylus or keys, then compare the new log
// entries and the state read back by messages. Column 0 holds letters and column 1 digits, for
// rows 0 to 4.
void five_rows(HWND list) {
    ListViewTest::add_rows(list, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}, {u"d", u"4"}, {u"e", u"5"}});
}

int mark(HWND list) {
    return static_cast<int>(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0));
}
// The search starts after the given index, so -1 lets item 0 be found. The result is -1 when no
// item has the focus.
int focused(HWND list) {
    return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}
int top(HWND list) {
    return static_cast<int>(SendMessage(list, LVM_GETTOPINDEX, 0, 0));
}
int per_page(HWND list) {
    return static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
}

// Drags between two points given in client coordinates. The wait comes first so that the press
// cannot count as the second half of a double tap, and both points are converted because the drag
// works on the screen.
void stylus(HWND list, POINT from, POINT to) {
    testkit::advance(GetDoubleClickTime() + 1);
    ClientToScreen(list, &from);
    ClientToScreen(list, &to);
    testkit::drag(from, to);
}

TEST_F(InputTest, TapsSelectOneItemAndTellTheParentInOrder) {
    HWND list = make_list(LVS_REPORT);
    // The second-column case below needs this style; without it a tap there hits no item, as the
    // end of this test shows.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    add_columns(list, {80, 80});
    five_rows(list);
    take();
    RECT last = item_rect(list, 4);
    struct Case {
        const char* what;
        std::function<void()> act;
        Log expected;
        int mark;
        int selected;
    };
    // The cases run in order on one list, and each starts from the state the one before it left.
    // The log shows old and new state bits, where 1 is the focus and 2 the selection: "0>3" gains
    // both, "3>1" loses the selection and keeps the focus.
    const Case cases[] = {
        {"the first tap takes the focus",
         [&] { tap_item(list, 1); },
         {"setfocus", "changing 1 0>3", "changed 1 0>3", "click 1:0"},
         1,
         1},
        // The old item loses its selection first, then the new one's change carries the focus
        // over; NM_CLICK comes when the stylus is lifted.
        {"a tap on another row's second column",
         [&] { tap_item(list, 3, 1); },
         {"changing 1 3>1", "changed 1 3>1", "changing 3 0>3", "changing 1 1>0", "changed 1 1>0",
          "changed 3 0>3", "click 3:1"},
         3,
         1},
        {"the same row again", [&] { tap_item(list, 3); }, {"click 3:0"}, 3, 1},
        {"below the rows: no selection, the focus and mark stay",
         [&] { tap_client(list, 20, last.bottom + 10); },
         {"changing 3 3>1", "changed 3 3>1", "click -1:0"},
         3,
         0},
        {"several selected: a tap keeps one",
         [&] {
             // Row 3 still has the focus without being selected, so its state is 1 when the tap
             // comes. The tap therefore clears 0 and 2 first, and row 3 gives up its focus ("1>0")
             // inside the change of row 4.
             set_state(list, 0, LVIS_SELECTED, LVIS_SELECTED);
             set_state(list, 2, LVIS_SELECTED, LVIS_SELECTED);
             take();
             tap_item(list, 4);
         },
         {"changing 0 2>0", "changed 0 2>0", "changing 2 2>0", "changed 2 2>0", "changing 4 0>3",
          "changing 3 1>0", "changed 3 1>0", "changed 4 0>3", "click 4:0"},
         4,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(mark(list), c.mark);
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), c.selected);
    }
    // Without full-row selection only column 0 is the item.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, 0);
    // Row 4 is selected and focused from the last case. A tap in row 2's second column now counts
    // as empty space, so row 4 drops from 3 to 1 and the click names item -1.
    tap_item(list, 2, 1);
    EXPECT_EQ(take(), (Log{"changing 4 3>1", "changed 4 3>1", "click -1:0"}));
}

// A choice the parent answers with a modal screen: the press ends with that screen, so the list
// keeps no hold on the stylus, sends no click for it, and the next tap elsewhere reaches its own
// control.
TEST_F(InputTest, ModalScreenOpenedByAChoiceEndsThePress) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {80, 80});
    five_rows(list);
    HWND box = CreateWindowEx(0, WC_BUTTON, u"Next", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 330, 10, 100,
                              30, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    take();
    int screens = 0;
    s_answer = [&](const NMHDR& h) -> LRESULT {
        // The header is the first member of NMLISTVIEW, so the cast is valid for a list view
        // change. The fields are read after the code has been checked, because other notifications
        // carry other structures.
        const auto& nm = reinterpret_cast<const NMLISTVIEW&>(h);
        // Testing the new state for the selection bit opens the screen when a row becomes
        // selected, and not when one loses its selection.
        if (h.code == LVN_ITEMCHANGED && (nm.uNewState & LVIS_SELECTED)) {
            ++screens;
            // The hook has to be set before MessageBox, which returns only once the box is closed.
            // The Return key then closes it from inside the modal loop.
            testkit::on_next_modal([](HWND) { testkit::press(VK_RETURN); });
            MessageBox(m_parent, u"Run", u"Utility", MB_OK);
        }
        return 0;
    };
    tap_item(list, 2);
    EXPECT_EQ(screens, 1);
    // The log stops at "killfocus", caused by the message box in the middle of the press. There is
    // no "click 2:0", although the tap did lift the stylus.
    EXPECT_EQ(take(), (Log{"setfocus", "changing 2 0>3", "changed 2 0>3", "killfocus"}));
    EXPECT_EQ(GetCapture(), nullptr) << "the list holds the stylus after the screen closed";
    testkit::tap(box);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "the tap after the screen was swallowed";
    EXPECT_TRUE(take().empty());
}

TEST_F(InputTest, KeysMoveTheFocusAndSelectionAfterTellingTheParent) {
    HWND list = make_list(LVS_REPORT | LVS_SINGLESEL, 300, 120);
    add_columns(list, {80});
    for (int i = 0; i < 30; ++i)
        add_rows(list, {{u"row"}});
    SetFocus(list);
    take();
    int page = per_page(list);
    // With more than two rows to a page, the page keys move further than the single steps of the
    // arrow keys, so the cases below can tell them apart.
    ASSERT_GT(page, 2);
    testkit::press(VK_DOWN);
    // The key is reported before the change it causes. With no focused item, Down goes to item 0
    // instead of stepping to 1.
    EXPECT_EQ(take(), (Log{"key 40", "changing 0 0>3", "changed 0 0>3"})) << "no focus yet: the first item";
    struct Case {
        BYTE key;
        int focus;
    };
    // Each key starts from the focus the previous one left, at item 0 for the first. With a page
    // of 5 rows the focus would go 1, 6, 29, 29, 28, 23, 0, 0; the second 29 and the second 0 show
    // that the ends hold.
    const Case cases[] = {{VK_DOWN, 1}, {VK_NEXT, 1 + page},   {VK_END, 29}, {VK_DOWN, 29},
                          {VK_UP, 28},  {VK_PRIOR, 28 - page}, {VK_HOME, 0}, {VK_UP, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " to " << c.focus);
        testkit::press(c.key);
        EXPECT_EQ(focused(list), c.focus);
        EXPECT_EQ(mark(list), c.focus);
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
        EXPECT_EQ(state(list, c.focus), LVIS_SELECTED | LVIS_FOCUSED);
        // The visible rows run from the top index up to, but not including, top plus page. With
        // top 4 and a page of 5, row 8 is in view and row 9 is not.
        EXPECT_LE(top(list), c.focus);
        EXPECT_LT(c.focus, top(list) + page) << "scrolled into view";
    }
    take();
    testkit::press(VK_RETURN);
    testkit::press(VK_BACK);
    // Enter is reported twice, as key 13 and then as a return notification. Backspace is reported
    // as key 8 alone.
    EXPECT_EQ(take(), (Log{"key 13", "return", "key 8"}));
}

TEST_F(InputTest, DoubleTapReportsTheItemAfterItsClick) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {80, 80});
    five_rows(list);
    take();
    tap_item(list, 2);
    RECT r = item_rect(list, 2, LVIR_LABEL);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    // No time is advanced between the taps, so this one completes a double tap. Its entry is
    // "dblclk", with no second "click" before it.
    testkit::tap_at(p.x, p.y);
    EXPECT_EQ(take(), (Log{"setfocus", "changing 2 0>3", "changed 2 0>3", "click 2:0", "dblclk 2:0"}));
}

TEST_F(InputTest, HeaderTapsSendColumnClicksAndDividersResize) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {80, 60});
    five_rows(list);
    SetFocus(list);
    take();
    // The rows start directly below the header, so the top of item 0 is also the header's height.
    int header = item_rect(list, 0).top;
    ASSERT_GT(header, 0);
    // Column 0 covers x 0 to 80 and column 1 covers 80 to 140, so 40 and 110 fall in the middle of
    // the two heads, away from the dividers.
    tap_client(list, 40, header / 2);
    tap_client(list, 110, header / 2);
    EXPECT_EQ(take(), (Log{"column 0", "column 1"}));
    // Lifted away from the head: no click.
    stylus(list, POINT{110, header / 2}, POINT{110, header + 40});
    EXPECT_EQ(take(), Log{});
    // The divider after column 0 drags its width; nothing is told.
    stylus(list, POINT{80, header / 2}, POINT{105, header / 2});
    // The drag went from x 80 to 105, so the width grows by 25, from 80 to 105.
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 105);
    EXPECT_EQ(item_rect(list, 0, LVIR_LABEL).right, 105);
    EXPECT_EQ(take(), Log{});
    // LVS_NOSORTHEADER: the heads are not buttons.
    SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | LVS_NOSORTHEADER);
    tap_client(list, 40, header / 2);
    EXPECT_EQ(take(), Log{});
    // LVS_NOCOLUMNHEADER: the rows start at the top.
    SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | LVS_NOCOLUMNHEADER);
    EXPECT_EQ(item_rect(list, 0).top, 0);
}

TEST_F(InputTest, ScrollBarsEnsureVisibleAndScrollMessages) {
    HWND list = make_list(LVS_REPORT, 300, 120);
    add_columns(list, {200});
    for (int i = 0; i < 40; ++i)
        add_rows(list, {{u"row"}});
    int page = per_page(list);
    int header = item_rect(list, 0).top;
    int row_h = item_rect(list, 0).bottom - header;
    // The integer division counts whole rows; a row cut off at the bottom does not belong to the
    // page.
    EXPECT_EQ(page, (120 - header) / row_h);
    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 30, FALSE));
    // Scrolling down goes just far enough to make row 30 the last whole one. With a page of 5 the
    // top would be 26, showing rows 26 to 30. Scrolling up to row 5 makes it the first row
    // instead.
    EXPECT_EQ(top(list), 30 - page + 1);
    EXPECT_EQ(item_rect(list, top(list)).top, header) << "the top row sits under the header";
    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 5, FALSE));
    EXPECT_EQ(top(list), 5);
    EXPECT_FALSE(SendMessage(list, LVM_ENSUREVISIBLE, 40, FALSE));

    // The vertical bar: the down arrow at the bottom right, the track above it.
    RECT client{};
    GetClientRect(list, &client);
    // The bar lies inside the client area along its right edge, so half its width back from the
    // edge is its middle.
    int bar_x = client.right - GetSystemMetrics(SM_CXVSCROLL) / 2;
    tap_client(list, bar_x, client.bottom - 3);
    EXPECT_EQ(top(list), 6);
    // One arrow's height and four more pixels above the bottom is the track below the thumb. A tap
    // there moves a whole page, from 6 to 6 + page.
    tap_client(list, bar_x, client.bottom - GetSystemMetrics(SM_CXVSCROLL) - 4);
    EXPECT_EQ(top(list), 6 + page);
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    // The last possible top still fills the page: 40 rows with a page of 5 would stop at 35.
    EXPECT_EQ(top(list), 40 - page);
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(top(list), 40 - page) << "not past the last page";
    SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    EXPECT_EQ(top(list), 3);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 0) << "scrolling selects nothing";

    // Columns wider than the list scroll sideways.
    LVCOLUMNW wide{};
    wide.mask = LVCF_WIDTH;
    wide.cx = 250;
    // The widths now add up to 450 in a list 300 wide, which gives the horizontal messages
    // something to scroll.
    SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&wide));
    // The horizontal messages share their codes with the vertical ones: SB_LINEDOWN is one step to
    // the right here, and SB_TOP goes to the far left.
    SendMessage(list, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_LT(item_rect(list, 3).left, 0);
    SendMessage(list, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(item_rect(list, 3).left, 0);
}

TEST_F(InputTest, HitTestNamesThePartAndTheParentTicksCheckBoxes) {
    HWND list = make_list(LVS_REPORT);
    add_columns(list, {100, 80});
    five_rows(list);
    HIMAGELIST boxes = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(boxes));
    // State image numbers start at 1 and sit from bit 12 up, so image 1 is stored as 4096. A value
    // of 0 would mean that the item has no state image.
    for (int i = 0; i < 5; ++i)
        set_state(list, i, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    RECT bounds = item_rect(list, 1);
    RECT icon = item_rect(list, 1, LVIR_ICON);
    RECT label = item_rect(list, 1, LVIR_LABEL);
    RECT client{};
    GetClientRect(list, &client);
    int y = (bounds.top + bounds.bottom) / 2;
    struct Case {
        const char* what;
        POINT pt;
        DWORD ex_style;
        int item;
        UINT flags;
        int subitem;
    };
    // The points are derived from the measured rectangles. The state image is 16 wide and stands
    // left of the icon, so 8 pixels back is its middle. A rectangle's right and bottom edges are
    // exclusive, so client.right and client.bottom are the first positions outside.
    const Case cases[] = {
        {"state image", {icon.left - 8, y}, 0, 1, LVHT_ONITEMSTATEICON, 0},
        {"label", {(label.left + label.right) / 2, y}, 0, 1, LVHT_ONITEMLABEL, 0},
        {"second column", {label.right + 10, y}, 0, -1, LVHT_NOWHERE, 0},
        {"second column, full row", {label.right + 10, y}, LVS_EX_FULLROWSELECT, 1, LVHT_ONITEMLABEL, 1},
        {"right of the columns", {bounds.right + 5, y}, LVS_EX_FULLROWSELECT, -1, LVHT_NOWHERE, 0},
        {"header", {10, 2}, 0, -1, LVHT_NOWHERE, 0},
        {"below the rows", {10, item_rect(list, 4).bottom + 3}, 0, -1, LVHT_NOWHERE, 0},
        {"left of the list", {-1, y}, 0, -1, LVHT_TOLEFT, 0},
        {"right of the list", {client.right, y}, 0, -1, LVHT_TORIGHT, 0},
        {"below the list", {10, client.bottom}, 0, -1, LVHT_BELOW, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A mask of 0 replaces the whole set of extended styles, so a case without full-row
        // selection also clears what an earlier case switched on.
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, c.ex_style);
        LVHITTESTINFO hit{};
        hit.pt = c.pt;
        EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item);
        EXPECT_EQ(hit.iItem, c.item);
        EXPECT_EQ(hit.flags, c.flags);
        EXPECT_EQ(hit.iSubItem, c.subitem);
    }

    // The list never ticks by itself; the suite's parent toggles on a tap left of the icon.
    tap_client(list, icon.left - 8, y);
    EXPECT_EQ(state(list, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    // Setting the state in here sends change notifications back into this same handler. They leave
    // at the first check with 0, which matters because a non-zero answer to LVN_ITEMCHANGING would
    // refuse the tick.
    s_answer = [list](const NMHDR& h) -> LRESULT {
        if (h.code != NM_CLICK)
            return 0;
        const auto& nm = reinterpret_cast<const NMITEMACTIVATE&>(h);
        LVHITTESTINFO hit{};
        hit.pt = nm.ptAction;
        int i = static_cast<int>(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // The hit test alone is not enough, since a tap on the label also finds the item. The tap
        // must lie left of the icon to count as one on the check box.
        if (i < 0 || nm.ptAction.x >= item_rect(list, i, LVIR_ICON).left)
            return 0;
        // The shift undoes the mask: 8192 >> 12 is 2. Image 2 then goes back to 1, and any other
        // value becomes 2.
        UINT now = state(list, i, LVIS_STATEIMAGEMASK) >> 12;
        set_state(list, i, INDEXTOSTATEIMAGEMASK(now == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
        return 0;
    };
    tap_client(list, icon.left - 8, y);
    EXPECT_EQ(state(list, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    tap_client(list, (label.left + label.right) / 2, y);
    EXPECT_EQ(state(list, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2)) << "the label does not tick";
    tap_client(list, icon.left - 8, y);
    EXPECT_EQ(state(list, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(InputTest, NameListFlowsDownThenAcrossAndSwitchesAtRunTime) {
    HWND list = make_list(LVS_LIST, 300, 100);
    add_columns(list, {120});
    for (int i = 0; i < 40; ++i)
        add_rows(list, {{u"name"}});
    RECT first = item_rect(list, 0);
    EXPECT_EQ(first.top, 0) << "no header";
    int row_h = first.bottom - first.top;
    int per_col = 100 / row_h;
    // With a horizontal bar the columns are shorter; the second column starts where the first
    // one's height ends.
    int second = -1;
    // Finds the first item after item 0 that is back at the top edge, which is where the second
    // column begins. If nothing wraps, the value stays -1 and the assertion below stops the test.
    for (int i = 1; i < 40 && second < 0; ++i)
        if (item_rect(list, i).top == 0)
            second = i;
    ASSERT_GT(second, 0);
    // per_col is an upper bound taken from the full height of 100, since a horizontal bar can
    // leave room for fewer rows.
    EXPECT_LE(second, per_col);
    EXPECT_EQ(item_rect(list, second).left, first.right);
    SetFocus(list);
    // This first Down gives the focus to item 0, as no item has it yet. Right then keeps the row
    // and moves one column over, which makes the target the item at the top of the second column.
    testkit::press(VK_DOWN);
    testkit::press(VK_RIGHT);
    EXPECT_EQ(focused(list), second) << "right: the next column";
    testkit::press(VK_LEFT);
    EXPECT_EQ(focused(list), 0);
    // Switching to the report style keeps everything and puts the rows under a header.
    SetWindowLong(list, GWL_STYLE, (GetWindowLong(list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    // The style change must not rebuild the list: the 40 items and the focus on item 0 are still
    // there, laid out one below the other.
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 40);
    EXPECT_GT(item_rect(list, 0).top, 0);
    EXPECT_EQ(item_rect(list, 1).top, item_rect(list, 0).bottom);
    EXPECT_EQ(focused(list), 0);
}

} // namespace
} // namespace olza::test
