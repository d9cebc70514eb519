// The list box: selection by stylus and keys with LBN_ notifications, item data, finding,
// owner-drawn rows and the list's own scroll bar.

#include "control_test.h"

#include "platform/testkit/ui.h"

namespace olza::test {
namespace {

constexpr int kList = 30;

class ListTest : public ControlTest {
protected:
    HWND list(DWORD style = LBS_NOTIFY, int items = 5, RECT r = {10, 10, 210, 210}) {
        HWND h = make(WC_LISTBOX, style | WS_BORDER, r, kList);
        for (int i = 0; i < items; ++i) {
            std::u16string text = u"Point " + std::u16string(1, static_cast<char16_t>(u'A' + i));
            LRESULT at = SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            SendMessage(h, LB_SETITEMDATA, static_cast<WPARAM>(at), 1000 + i);
        }
        pump();
        MessageLog::get().clear();
        return h;
    }
    static int row_height(HWND h) { return static_cast<int>(SendMessage(h, LB_GETITEMHEIGHT, 0, 0)); }
    static int selection(HWND h) { return static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0)); }
};

TEST_F(ListTest, TapSelectsAndNotifiesOnlyWithLbsNotify) {
    HWND h = list();
    int row = row_height(h);
    tap(50, 11 + 2 * row + row / 2);
    EXPECT_EQ(selection(h), 2);
    EXPECT_EQ(GetFocus(), h);
    EXPECT_EQ(notifications(kList), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    MessageLog::get().clear();
    // The same row again is no change; a quick second tap is a double tap.
    tap(50, 11 + 2 * row + row / 2);
    EXPECT_EQ(notifications(kList), (std::vector<WORD>{LBN_DBLCLK}));
    MessageLog::get().clear();
    SendMessage(h, LB_SETCURSEL, 4, 0);
    EXPECT_TRUE(notifications(kList).empty()) << "a selection by message is not the user's";
    DestroyWindow(h);
    HWND quiet = list(0);
    clock_advance(1000);
    tap(50, 11 + row / 2);
    EXPECT_EQ(selection(quiet), 0);
    EXPECT_EQ(notifications(kList), (std::vector<WORD>{LBN_SETFOCUS}));
}

// A choice the owner answers with a modal screen (a utility run from a menu list): the press
// ends with that screen, so the list keeps no hold on the stylus and the next tap elsewhere
// reaches its own control.
TEST_F(ListTest, ModalScreenOpenedByAChoiceEndsThePress) {
    HWND h = list();
    HWND button = make(WC_BUTTON, BS_PUSHBUTTON, {300, 10, 400, 40}, 40, u"Next");
    int boxes = 0;
    set_hook([&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
        if (m != WM_COMMAND || LOWORD(wp) != kList || HIWORD(wp) != LBN_SELCHANGE)
            return false;
        ++boxes;
        testkit::on_next_modal([](HWND) { testkit::press(VK_RETURN); });
        MessageBox(m_parent, u"Run", u"Utility", MB_OK);
        r = 0;
        return true;
    });
    int row = row_height(h);
    tap(50, 11 + row + row / 2);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(selection(h), 1);
    EXPECT_EQ(GetCapture(), nullptr) << "the list holds the stylus after the screen closed";
    MessageLog::get().clear();
    clock_advance(1000);
    tap(350, 25);
    EXPECT_EQ(notifications(40), (std::vector<WORD>{BN_CLICKED})) << "the tap after the screen was swallowed";
    EXPECT_EQ(selection(h), 1);
    set_hook({});
    DestroyWindow(button);
}

// A list shows no row cut at its foot: without LBS_NOINTEGRALHEIGHT it makes itself a whole number
// of rows high when it is made, sized, given a font or a row height; with it, it keeps its size.
TEST_F(ListTest, HeightIsAWholeNumberOfRowsUnlessTheStyleSaysOtherwise) {
    struct Case {
        const char* what;
        DWORD style;
        int row;    // set with LB_SETITEMHEIGHT; 0: the font's
        int height; // asked for, borders included
        bool whole;
    };
    const Case cases[] = {
        {"made at a height that cuts a row", 0, 0, 200, true},
        {"a row height set after", 0, 23, 200, true},
        {"with its own scroll bar", WS_VSCROLL, 17, 101, true},
        {"asked not to", LBS_NOINTEGRALHEIGHT, 23, 200, false},
        {"lower than one row of the height set", 0, 40, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = list(c.style, 3, RECT{10, 10, 210, 10 + c.height});
        RECT before{};
        GetWindowRect(h, &before);
        if (c.row > 0)
            SendMessage(h, LB_SETITEMHEIGHT, 0, c.row);
        const int row = row_height(h);
        RECT client{};
        GetClientRect(h, &client);
        RECT window{};
        GetWindowRect(h, &window);
        if (c.whole) {
            EXPECT_EQ(client.bottom % row, 0) << client.bottom << " pixels of " << row << "-pixel rows";
            EXPECT_GT(client.bottom + row, c.height - 2) << "more than the cut row was taken off";
        } else {
            EXPECT_EQ(window.bottom - window.top, before.bottom - before.top);
        }
        // Sized again by its owner, it fits again.
        SetWindowPos(h, nullptr, 0, 0, 200, c.height + row / 2, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(h, &client);
        if (c.whole) {
            EXPECT_EQ(client.bottom % row, 0) << "after a resize";
        }
        DestroyWindow(h);
    }
}

// The dialog font a template gives its list comes after the list is made: the rows of that font
// decide the height.
TEST_F(ListTest, TheDialogFontDecidesTheWholeRows) {
    HWND h = list(0, 3, RECT{10, 10, 210, 210});
    LOGFONTW lf{};
    lf.lfHeight = -31;
    HFONT font = CreateFontIndirect(&lf);
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const int row = row_height(h);
    ASSERT_GT(row, 20);
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_EQ(client.bottom % row, 0) << client.bottom << " pixels of " << row << "-pixel rows";
    DestroyWindow(h);
    DeleteObject(font);
}

TEST_F(ListTest, KeysMoveTheSelection) {
    HWND h = list(LBS_NOTIFY, 30);
    SetFocus(h);
    MessageLog::get().clear();
    struct Step {
        BYTE vk;
        int selection;
    };
    const Step steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 29}, {VK_DOWN, 29}, {VK_HOME, 0}, {VK_UP, 0}};
    for (const Step& s : steps) {
        key(s.vk);
        EXPECT_EQ(selection(h), s.selection) << "after key " << int(s.vk);
    }
    EXPECT_EQ(notifications(kList).size(), 4u); // the moves that changed the selection
    type(u"p");
    EXPECT_EQ(selection(h), 1) << "the next row starting with the character";
}

TEST_F(ListTest, EndScrollsTheLastRowIntoView) {
    HWND h = list(LBS_NOTIFY | WS_VSCROLL, 30);
    SetFocus(h);
    key(VK_END);
    int top = static_cast<int>(SendMessage(h, LB_GETTOPINDEX, 0, 0));
    int shown = 198 / row_height(h);
    EXPECT_EQ(top, 30 - shown);
    RECT r{};
    SendMessage(h, LB_GETITEMRECT, 29, reinterpret_cast<LPARAM>(&r));
    EXPECT_LE(r.bottom, 198);
    EXPECT_LE(r.right, 198 - GetSystemMetrics(SM_CXVSCROLL) + 1) << "rows leave room for the scroll bar";
    // The up arrow of the list's bar scrolls one row.
    tap(205 - 5, 11 + 5);
    EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), top - 1);
}

TEST_F(ListTest, DataFindingAndDeleting) {
    HWND h = list(LBS_NOTIFY | LBS_SORT, 0);
    for (const char16_t* s : {u"delta", u"Alpha", u"charlie", u"Bravo"})
        SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(SendMessage(h, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"CH")), 2);
    EXPECT_EQ(SendMessage(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"bravo")),
              1);
    EXPECT_EQ(SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"d")), 3);
    EXPECT_EQ(SendMessage(h, LB_SETITEMDATA, 3, 77), TRUE);
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(selection(h), 2) << "the selection follows its row";
    EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 2, 0), 77);
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 2, 0), 2);
    EXPECT_EQ(selection(h), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zulu")), 0);
    char16_t text[16];
    EXPECT_EQ(SendMessage(h, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_EQ(std::u16string(text), u"zulu");
}

TEST_F(ListTest, OwnerDrawnRowsAreMeasuredOnceAndDrawnByTheParent) {
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    set_hook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            mis->itemHeight = 20;
            measured.push_back(*mis);
        } else if (m == WM_DRAWITEM) {
            drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        } else {
            return false;
        }
        r = TRUE;
        return true;
    });
    HWND h = make(WC_LISTBOX, LBS_NOTIFY | LBS_OWNERDRAWFIXED | WS_BORDER, {10, 10, 210, 110}, kList);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(measured[0].CtlID, static_cast<UINT>(kList));
    for (LPARAM data : {11, 22, 33})
        SendMessage(h, LB_ADDSTRING, 0, data);
    SendMessage(h, LB_SETCURSEL, 1, 0);
    pump();
    ASSERT_EQ(drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].itemID, i);
        EXPECT_EQ(drawn[i].itemData, static_cast<ULONG_PTR>(11 * (i + 1)));
        EXPECT_EQ(drawn[i].rcItem.top, static_cast<LONG>(20 * i));
        EXPECT_EQ(drawn[i].itemState & ODS_SELECTED, i == 1 ? static_cast<UINT>(ODS_SELECTED) : 0u);
    }
    EXPECT_EQ(SendMessage(h, LB_SETITEMHEIGHT, 0, 14), LB_OKAY);
    EXPECT_EQ(SendMessage(h, LB_GETITEMHEIGHT, 0, 0), 14);
}

} // namespace
} // namespace olza::test
