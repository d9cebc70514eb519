// The tab control: selection by tap and keys with the parent's veto, the item messages, and
// what it paints.

#include "commctrl_test.h"

#include "platform/core/constants.h"

namespace olza::test {
namespace {

class TabTest : public CommctrlTest {
protected:
    HWND make_tabs(std::initializer_list<const char16_t*> names, DWORD style = 0) {
        HWND tab = make(WC_TABCONTROL, style, 10, 10, 300, 200);
        int i = 0;
        for (const char16_t* name : names) {
            TCITEM item{};
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = const_cast<LPWSTR>(name);
            item.lParam = 1000 + i;
            EXPECT_EQ(
                SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
            ++i;
        }
        take();
        return tab;
    }
    static RECT item_rect(HWND tab, int i) {
        RECT r{};
        EXPECT_TRUE(SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    void tap_item(HWND tab, int i) {
        RECT r = item_rect(tab, i);
        tap_client(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static LRESULT cursel(HWND tab) { return SendMessage(tab, TCM_GETCURSEL, 0, 0); }
};

TEST_F(TabTest, TapAsksTheParentThenSwitches) {
    HWND tab = make_tabs({u"Job", u"Survey", u"Stake", u"Tools"}, WS_TABSTOP);
    EXPECT_EQ(cursel(tab), 0) << "the first tab inserted is selected";

    // TCN_SELCHANGING comes while the old tab is still selected, TCN_SELCHANGE after the move.
    tap_item(tab, 2);
    EXPECT_EQ(take(), (Log{"TCN_SELCHANGING id=100 cur=0", "TCN_SELCHANGE id=100 cur=2"}));
    EXPECT_EQ(cursel(tab), 2);

    // A non-zero answer to TCN_SELCHANGING keeps the selection, and nothing follows.
    s_answer = [](const NMHDR& h) -> LRESULT { return h.code == TCN_SELCHANGING ? TRUE : 0; };
    tap_item(tab, 1);
    EXPECT_EQ(take(), (Log{"TCN_SELCHANGING id=100 cur=2"}));
    EXPECT_EQ(cursel(tab), 2);
    s_answer = nullptr;

    // A tap on the selected tab or beside the tabs says nothing.
    tap_item(tab, 2);
    RECT last = item_rect(tab, 3);
    tap_client(tab, last.right + 5, (last.top + last.bottom) / 2);
    EXPECT_EQ(take(), Log{});

    // The arrow keys move the selection with the same notifications; none past the last tab.
    EXPECT_EQ(GetFocus(), tab) << "a tab stop takes the focus on a tap";
    testkit::press(VK_RIGHT);
    EXPECT_EQ(take(), (Log{"TCN_SELCHANGING id=100 cur=2", "TCN_SELCHANGE id=100 cur=3"}));
    testkit::press(VK_RIGHT);
    EXPECT_EQ(take(), Log{});
    s_answer = [](const NMHDR& h) -> LRESULT { return h.code == TCN_SELCHANGING ? TRUE : 0; };
    testkit::press(VK_LEFT);
    EXPECT_EQ(take(), (Log{"TCN_SELCHANGING id=100 cur=3"}));
    EXPECT_EQ(cursel(tab), 3);
}

TEST_F(TabTest, SetCurSelDoesNotNotify) {
    HWND tab = make_tabs({u"A", u"B", u"C"});
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 3, 0), -1);
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0), -1);
    EXPECT_EQ(cursel(tab), 2);
    EXPECT_EQ(take(), Log{});
}

TEST_F(TabTest, ItemsKeepTheirFieldsAndTheSelectionFollows) {
    HWND tab = make_tabs({u"Alpha", u"Beta", u"Gamma"});
    SendMessage(tab, TCM_SETCURSEL, 1, 0);

    // Inserting before the selection shifts it; an index past the end appends.
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPWSTR>(u"First");
    item.lParam = 7;
    EXPECT_EQ(SendMessage(tab, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(cursel(tab), 2);
    item.pszText = const_cast<LPWSTR>(u"Last");
    EXPECT_EQ(SendMessage(tab, TCM_INSERTITEM, 99, reinterpret_cast<LPARAM>(&item)), 4);
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 5);

    // TCIF_PARAM alone leaves the text buffer alone; TCIF_TEXT cuts to the buffer.
    char16_t text[4] = {u'x', u'x', u'x', u'x'};
    TCITEM out{};
    out.mask = TCIF_PARAM;
    out.pszText = text;
    out.cchTextMax = 4;
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(out.lParam, 1001);
    EXPECT_EQ(text[0], u'x');
    out.mask = TCIF_TEXT | TCIF_STATE;
    out.dwStateMask = TCIS_HIGHLIGHTED;
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(std::u16string(text), u"Gam");
    EXPECT_EQ(out.dwState, 0u);
    EXPECT_FALSE(SendMessage(tab, TCM_GETITEM, 5, reinterpret_cast<LPARAM>(&out)));

    // Highlighting is a state beside the selection.
    EXPECT_TRUE(SendMessage(tab, TCM_HIGHLIGHTITEM, 3, MAKELONG(TRUE, 0)));
    SendMessage(tab, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&out));
    EXPECT_EQ(out.dwState, static_cast<DWORD>(TCIS_HIGHLIGHTED));
    EXPECT_EQ(cursel(tab), 2);
    EXPECT_TRUE(SendMessage(tab, TCM_HIGHLIGHTITEM, 3, MAKELONG(FALSE, 0)));
    SendMessage(tab, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&out));
    EXPECT_EQ(out.dwState, 0u);
    EXPECT_FALSE(SendMessage(tab, TCM_HIGHLIGHTITEM, 9, MAKELONG(TRUE, 0)));

    // Deleting the selected tab leaves none selected; one before it shifts it.
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(cursel(tab), 1);
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEITEM, 1, 0));
    EXPECT_EQ(cursel(tab), -1);
    EXPECT_FALSE(SendMessage(tab, TCM_DELETEITEM, 3, 0));
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(cursel(tab), -1);
    EXPECT_EQ(take(), Log{});
}

TEST_F(TabTest, GeometryOfTabsAndDisplayArea) {
    HWND tab = make_tabs({u"One", u"Two"});
    RECT a = item_rect(tab, 0), b = item_rect(tab, 1);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.right, b.left) << "tabs sit side by side";
    EXPECT_EQ(a.top, b.top);
    EXPECT_GT(a.bottom - a.top, 8);
    RECT none{};
    EXPECT_FALSE(SendMessage(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&none)));

    TCHITTESTINFO hit{{(b.left + b.right) / 2, (b.top + b.bottom) / 2}, 0};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
    hit.pt = {b.right + 10, b.top + 1};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));

    // The display area starts below the tabs, and ADJUSTRECT(TRUE) gives the window back.
    RECT r{0, 0, 300, 200};
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    EXPECT_GE(r.top, a.bottom);
    EXPECT_GT(r.left, 0);
    EXPECT_LT(r.right, 300);
    SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);

    // A fixed width applies to TCS_FIXEDWIDTH tabs; the height to every tab.
    HWND fixed = make(WC_TABCONTROL, TCS_FIXEDWIDTH, 10, 250, 300, 100, 101);
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(u"Wide text here");
    SendMessage(fixed, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    SendMessage(fixed, TCM_SETITEMSIZE, 0, MAKELPARAM(40, 24));
    RECT f = item_rect(fixed, 0);
    EXPECT_EQ(f.right - f.left, 40);
    EXPECT_EQ(f.bottom - f.top, 24);
}

// Tabs wider than the control: two arrows at the row's right end move it a tab at a time, and
// a tab selected by key or by the program comes into view whole.
TEST_F(TabTest, ARowWiderThanTheControlScrollsWithArrows) {
    HWND tab =
        make_tabs({u"First tab", u"Second tab", u"Third tab", u"Fourth tab", u"Fifth tab", u"Last tab"});
    SetWindowPos(tab, nullptr, 0, 0, 160, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(tab, &client);
    const int h = item_rect(tab, 0).bottom - item_rect(tab, 0).top;
    const int arrows = client.right - 2 * h; // where the arrows start
    EXPECT_GT(item_rect(tab, 5).right, client.right);
    // Nothing under the arrows is a tab.
    TCHITTESTINFO hit{{arrows + 2, h / 2}, 0};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    // The right arrow brings the last tab into view; the row goes no further.
    for (int i = 0; i < 8; ++i)
        tap_client(tab, client.right - h / 2, h / 2);
    EXPECT_LE(item_rect(tab, 5).right, arrows);
    EXPECT_GE(item_rect(tab, 5).left, 0);
    EXPECT_EQ(take(), Log{}) << "scrolling selects nothing";
    EXPECT_EQ(cursel(tab), 0);
    // The left arrow brings the first back.
    for (int i = 0; i < 8; ++i)
        tap_client(tab, arrows + h / 2, h / 2);
    EXPECT_EQ(item_rect(tab, 0).left, 0);
    // Selecting shows the tab whole.
    SendMessage(tab, TCM_SETCURSEL, 4, 0);
    EXPECT_GE(item_rect(tab, 4).left, 0);
    EXPECT_LE(item_rect(tab, 4).right, arrows);
    SendMessage(tab, TCM_SETCURSEL, 0, 0);
    EXPECT_EQ(item_rect(tab, 0).left, 0);
    // Tabs that fit get no arrows: the row starts at the left and a tap there selects.
    HWND wide = make_tabs({u"One", u"Two"});
    GetClientRect(wide, &client);
    hit.pt = {client.right - 2, item_rect(wide, 0).bottom / 2};
    EXPECT_EQ(SendMessage(wide, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(item_rect(wide, 0).left, 0);
}

// The suite paints the page area with a subclass; the tab control must not paint over it.
WNDPROC g_tab_proc = nullptr;
LRESULT green_background(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) {
        RECT r{};
        GetClientRect(hwnd, &r);
        GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(230, 255, 230)));
        FillRect(reinterpret_cast<HDC>(wparam), &r, brush);
        return 1;
    }
    return CallWindowProc(g_tab_proc, hwnd, message, wparam, lparam);
}

TEST_F(TabTest, PaintsTabsAndLeavesTheBackgroundToTheSubclass) {
    HWND tab = make_tabs({u"A", u"B", u"C"});
    g_tab_proc = reinterpret_cast<WNDPROC>(
        SetWindowLong(tab, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(green_background)));
    SendMessage(tab, TCM_HIGHLIGHTITEM, 2, MAKELONG(TRUE, 0));
    InvalidateRect(tab, nullptr, TRUE);
    RECT page{0, 0, 300, 200};
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    RECT selected = item_rect(tab, 0), plain = item_rect(tab, 1), lit = item_rect(tab, 2);

    EXPECT_EQ(pixel(tab, (page.left + page.right) / 2, (page.top + page.bottom) / 2), RGB(230, 255, 230));
    EXPECT_EQ(pixel(tab, selected.left + 2, selected.top + 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pixel(tab, plain.left + 2, plain.top + 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixel(tab, lit.left + 2, lit.top + 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(tab, plain.left, plain.top), GetSysColor(COLOR_WINDOWFRAME)) << "tab outline";
    EXPECT_EQ(pixel(tab, lit.right + 20, lit.top + 2), RGB(230, 255, 230)) << "beside the tabs";
    SetWindowLong(tab, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_tab_proc));
}

} // namespace
} // namespace olza::test
