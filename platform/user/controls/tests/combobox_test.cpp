// The combo box: items and their data, the field and dropped heights, and the CBN_ notifications
// of the keyboard and the stylus, for drop-down lists and drop-down combo boxes with an edit.

#include "control_test.h"

namespace olza::test {
namespace {

// The notifications() helper filters the log by this id, so each combo box under test is created
// with it.
constexpr int kCombo = 20;
// Left unsorted, with two names under P at 0 and 4, so that a search shows where it started.
// Expected indexes and texts in the tests count on this order.
const char16_t* const k_items[] = {u"Prism", u"Sheet", u"None", u"Mini", u"Pole"};

class ComboTest : public ControlTest {
protected:
    // Makes a filled combo box that has the focus and leaves the log empty, so a test sees just
    // the notifications it causes itself. The height of the rectangle is that of the box with its
    // list dropped, not of the closed box.
    HWND combo(DWORD style = CBS_DROPDOWNLIST, RECT r = {10, 10, 160, 110}) {
        HWND h = make(WC_COMBOBOX, style | WS_VSCROLL | WS_TABSTOP, r, kCombo);
        for (size_t i = 0; i < std::size(k_items); ++i) {
            // The data goes to the index the box returns, not to the loop counter, so it follows
            // its string wherever the box puts it. Item 2, "None", carries 102.
            LRESULT at = SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(k_items[i]));
            SendMessage(h, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(100 + i));
        }
        SetFocus(h);
        pump();
        // Taking the focus sends notifications of its own; without this they would stand in front
        // of the codes a test expects.
        MessageLog::get().clear();
        return h;
    }
    // The result is -1 (CB_ERR) while no item is selected, which is the state combo() leaves.
    static int selection(HWND h) { return static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0)); }
    static bool dropped(HWND h) { return SendMessage(h, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // Screen point of an item of the open list.
    static POINT item_point(HWND h, int index) {
        RECT r{};
        GetWindowRect(h, &r);
        auto row = static_cast<int>(SendMessage(h, CB_GETITEMHEIGHT, 0, 0));
        // One pixel for the list's border, then whole rows, then half a row to reach the middle.
        // With rows of 16 pixels, item 2 lies 1 + 32 + 8 = 41 pixels below the box. This holds
        // while the list opens downwards and is not scrolled.
        return POINT{r.left + 20, r.bottom + 1 + index * row + row / 2};
    }
};

TEST_F(ComboTest, ItemsKeepTheirDataAndSetCurSelIsQuiet) {
    HWND h = combo();
    EXPECT_EQ(SendMessage(h, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessage(h, CB_GETITEMDATA, 2, 0), 102);
    // A start of -1 searches from the first item; a start of 0 begins behind item 0 and so finds
    // "Pole" instead of "Prism". Both match a prefix without regard to case.
    EXPECT_EQ(SendMessage(h, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"p")), 0);
    EXPECT_EQ(SendMessage(h, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(u"p")), 4); // after item 0
    EXPECT_EQ(SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"mini")),
              3);
    // The exact search wants the whole string: "Min" is a mere prefix of "Mini" and does not
    // match.
    EXPECT_EQ(SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Min")),
              CB_ERR);
    EXPECT_EQ(SendMessage(h, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(text_of(h), u"Sheet");
    // An index out of range is an error and also clears the selection, so the "Sheet" chosen
    // before is gone.
    EXPECT_EQ(SendMessage(h, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(selection(h), -1);
    // Covers both CB_SETCURSEL calls above: a selection set by the program is not reported, unlike
    // one made by the user.
    EXPECT_TRUE(notifications(kCombo).empty());
    char16_t text[16];
    // The return value is the length without the terminator, which the buffer must still have room
    // for.
    EXPECT_EQ(SendMessage(h, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_EQ(std::u16string(text), u"Pole");
    // Returns the number of items left. The later items move down with their data, so "Sheet" and
    // its 101 are now at 0.
    EXPECT_EQ(SendMessage(h, CB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(SendMessage(h, CB_GETITEMDATA, 0, 0), 101);
    // A drop-down list has no free text: setting its text selects the item that matches it, here
    // "None", at 1 since the deletion. A text that no item has is refused with CB_ERR.
    EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"none")), TRUE);
    EXPECT_EQ(selection(h), 1);
    EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Tripod")), CB_ERR);
}

TEST_F(ComboTest, SortedComboBoxIgnoresCase) {
    // Made directly, since combo() would add its own items. The strings go in out of order, so the
    // order read back is the one the box made.
    HWND h = make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, {10, 10, 160, 110}, kCombo);
    for (const char16_t* s : {u"delta", u"Alpha", u"charlie", u"Bravo"})
        SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char16_t text[16];
    std::vector<std::u16string> order;
    for (int i = 0; i < 4; ++i) {
        SendMessage(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        order.emplace_back(text);
    }
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Alpha", u"Bravo", u"charlie", u"delta"}));
}

TEST_F(ComboTest, HeightsOfTheFieldTheItemsAndTheDroppedList) {
    HWND h = combo(CBS_DROPDOWNLIST, {10, 10, 160, 130});
    RECT r{};
    GetWindowRect(h, &r);
    // An index of -1 asks for the height of the field; 0 and up ask for that of a list row.
    auto field = static_cast<int>(SendMessage(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(r.bottom - r.top, field + 6) << "the box keeps the height of its field";
    RECT dropped_rect{};
    SendMessage(h, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped_rect));
    // The 120 pixels are those given at creation (130 - 10): they went to the dropped height while
    // the closed box shrank to its field.
    EXPECT_EQ(dropped_rect.bottom - dropped_rect.top, 120);
    EXPECT_EQ(SendMessage(h, CB_SETITEMHEIGHT, 0, 15), CB_OKAY);
    EXPECT_EQ(SendMessage(h, CB_GETITEMHEIGHT, 0, 0), 15);
    // A new field height resizes the closed box at once: 20 + 6 for the frame gives the 26 below.
    // The row height of 15 set before has no part in it.
    EXPECT_EQ(SendMessage(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20), CB_OKAY);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.bottom - r.top, 26);
    // Moving the box to a new height sets the dropped height, not the box's.
    MoveWindow(h, 10, 10, 150, 200, TRUE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.bottom - r.top, 26);
    SendMessage(h, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped_rect));
    EXPECT_EQ(dropped_rect.bottom - dropped_rect.top, 200);
}

TEST_F(ComboTest, KeyboardOnAClosedList) {
    HWND h = combo();
    // With nothing selected, the first Down goes from -1 to item 0.
    key(VK_DOWN);
    EXPECT_EQ(selection(h), 0);
    key(VK_DOWN);
    key(VK_END);
    key(VK_DOWN); // already at the end: no change
    type(u"s");
    EXPECT_EQ(selection(h), 1);
    EXPECT_EQ(text_of(h), u"Sheet");
    // The selection goes to 0, 1, 4 and, by the typed letter, back to 1: four changes. The Down at
    // the last item adds no code, for it changes nothing.
    EXPECT_EQ(notifications(kCombo),
              (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
}

TEST_F(ComboTest, KeyboardOnTheOpenList) {
    HWND h = combo();
    SendMessage(h, CB_SETCURSEL, 1, 0);
    key(VK_F4);
    EXPECT_TRUE(dropped(h));
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_DROPDOWN}));
    MessageLog::get().clear();
    // From item 1 the highlight moves to 2 and then 3, while CB_GETCURSEL still reports 1.
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(selection(h), 1) << "the open list only highlights";
    key(VK_RETURN);
    EXPECT_FALSE(dropped(h));
    EXPECT_EQ(selection(h), 3);
    EXPECT_EQ(text_of(h), u"Mini");
    // The selection change comes last, after the list has closed.
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    MessageLog::get().clear();
    key(VK_F4);
    key(VK_UP);
    key(VK_ESCAPE);
    EXPECT_EQ(selection(h), 3);
    // Up had moved the highlight to 2; Escape drops it, so the selection stays 3 and there is no
    // CBN_SELCHANGE.
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

// HOME and END on the open list highlight the first and the last item, from anywhere, as the
// arrow keys highlight: the selection changes when the list closes on it.
TEST_F(ComboTest, HomeAndEndOnTheOpenList) {
    // A selected value of -1 opens the list with nothing chosen. The two-key rows show that the
    // arrows go on from where HOME or END put the highlight: END then Up gives 4 - 1 = 3.
    const struct {
        int selected;
        std::vector<BYTE> keys;
        int chosen;
    } cases[] = {
        {3, {VK_HOME}, 0},       {1, {VK_END}, 4},           {-1, {VK_HOME}, 0},        {-1, {VK_END}, 4},
        {2, {VK_END, VK_UP}, 3}, {4, {VK_HOME, VK_DOWN}, 1}, {0, {VK_END, VK_HOME}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.selected << " then " << c.keys.size() << " keys to " << c.chosen);
        HWND h = combo();
        SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
        key(VK_F4);
        ASSERT_TRUE(dropped(h));
        MessageLog::get().clear();
        for (BYTE k : c.keys)
            key(k);
        EXPECT_TRUE(dropped(h));
        EXPECT_EQ(selection(h), c.selected) << "the open list only highlights";
        key(VK_RETURN);
        EXPECT_EQ(selection(h), c.chosen);
        EXPECT_EQ(text_of(h), k_items[c.chosen]);
        std::vector<WORD> told{CBN_SELENDOK, CBN_CLOSEUP};
        // In the last row END and HOME lead back to item 0, which was selected already: the choice
        // is confirmed and the list closes, but no change is reported.
        if (c.chosen != c.selected)
            told.push_back(CBN_SELCHANGE);
        EXPECT_EQ(notifications(kCombo), told);
        // The next round makes a box with the same id at the same place, so this one has to go
        // first.
        DestroyWindow(h);
    }
}

TEST_F(ComboTest, StylusOpensAndChooses) {
    HWND h = combo();
    tap(100, 18);
    ASSERT_TRUE(dropped(h));
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_DROPDOWN}));
    MessageLog::get().clear();
    POINT p = item_point(h, 2);
    tap(p.x, p.y);
    EXPECT_FALSE(dropped(h));
    EXPECT_EQ(selection(h), 2);
    EXPECT_EQ(text_of(h), u"None");
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // The choice must also release the stylus capture, or later taps would still go to the combo
    // box.
    EXPECT_EQ(GetCapture(), nullptr);
    // A tap beside the open list closes it and changes nothing.
    clock_advance(1000);
    MessageLog::get().clear();
    tap(100, 18);
    ASSERT_TRUE(dropped(h));
    // This point lies on the parent, clear of both the box and its list. Such a tap counts as a
    // cancel, so item 2 stays chosen.
    tap(400, 500);
    EXPECT_FALSE(dropped(h));
    EXPECT_EQ(selection(h), 2);
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboTest, ShowDropDownByMessageAndLosingTheFocus) {
    HWND h = combo();
    HWND other = make(WC_BUTTON, BS_PUSHBUTTON, {200, 10, 260, 30}, 3, u"x");
    SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(dropped(h));
    SendMessage(h, CB_SHOWDROPDOWN, FALSE, 0);
    // Closing by message reports neither CBN_SELENDOK nor CBN_SELENDCANCEL, as the user has
    // decided nothing.
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
    MessageLog::get().clear();
    SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0);
    SetFocus(other);
    EXPECT_FALSE(dropped(h));
    // Losing the focus cancels an open list, and the close is reported in full before
    // CBN_KILLFOCUS.
    EXPECT_EQ(notifications(kCombo),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

TEST_F(ComboTest, DropDownWithAnEditField) {
    HWND h = combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND edit = GetDlgItem(h, IDC_COMBO_EDIT);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit) << "the combo box hands its focus to the edit field";
    SendMessage(h, CB_LIMITTEXT, 4, 0);
    type(u"A-123");
    // The limit of 4 refuses the fifth character, and a refused character sends neither code:
    // hence four of each below, not five.
    EXPECT_EQ(text_of(h), u"A-12");
    std::vector<WORD> codes = notifications(kCombo);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD{CBN_EDITCHANGE}), 4);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD{CBN_EDITUPDATE}), 4);
    // The low word is the start and the high word the end; an end of -1 means the end of the text.
    SendMessage(h, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    // Neither 9 is a possible answer for a text of four characters, so values left unwritten would
    // show.
    DWORD start = 9;
    DWORD end = 9;
    SendMessage(h, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    MessageLog::get().clear();
    // Choosing an item puts its text into the edit field without CBN_EDITCHANGE.
    key(VK_DOWN);
    // "Prism" has five characters: the limit of 4 holds for typing, not for the text of a chosen
    // item.
    EXPECT_EQ(text_of(h), u"Prism");
    EXPECT_EQ(text_of(edit), u"Prism");
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_SELCHANGE}));
    // Only the button opens the list; a tap on the field does not.
    MessageLog::get().clear();
    RECT r{};
    GetWindowRect(h, &r);
    tap(r.left + 20, r.top + 5);
    EXPECT_FALSE(dropped(h));
    tap(r.right - 5, r.top + 5);
    EXPECT_TRUE(dropped(h));
}

TEST_F(ComboTest, FocusNotificationsOfADropDown) {
    HWND h = combo(CBS_DROPDOWN);
    HWND other = make(WC_BUTTON, BS_PUSHBUTTON, {200, 10, 260, 30}, 3, u"x");
    SetFocus(other);
    SetFocus(h);
    SetFocus(other);
    // The focus was in the box when combo() cleared the log, so the first code is a loss. Handing
    // the focus on to the inner edit field adds no further pair.
    EXPECT_EQ(notifications(kCombo), (std::vector<WORD>{CBN_KILLFOCUS, CBN_SETFOCUS, CBN_KILLFOCUS}));
}

TEST_F(ComboTest, OwnerDrawnComboBoxIsMeasuredAndDrawnByItsParent) {
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    // Answers the two owner-draw messages and returns false for the others. It refers to the
    // vectors above, so it must not run after the test body ends; TearDown empties the hook first.
    set_hook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            // The parent answers through the structure, so the height is written before the copy
            // is kept.
            mis->itemHeight = mis->itemID == static_cast<UINT>(-1) ? 22 : 18;
            measured.push_back(*mis);
        } else if (m == WM_DRAWITEM) {
            drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        } else {
            return false;
        }
        r = TRUE;
        return true;
    });
    // The box asks for its heights while it is being created, so the hook has to be in place by
    // now.
    HWND h =
        make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {10, 10, 160, 110}, kCombo);
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_COMBOBOX)); // the list's rows
    EXPECT_EQ(measured[0].itemID, 0u);
    EXPECT_EQ(measured[1].itemID, static_cast<UINT>(-1)); // the field
    EXPECT_EQ(SendMessage(h, CB_GETITEMHEIGHT, 0, 0), 18);
    EXPECT_EQ(SendMessage(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 22);
    SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A"));
    SendMessage(h, CB_SETCURSEL, 0, 0);
    pump();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().CtlID, static_cast<UINT>(kCombo));
    EXPECT_EQ(drawn.back().hwndItem, h);
    EXPECT_EQ(drawn.back().itemID, 0u);
    EXPECT_EQ(drawn.back().itemState & ODS_COMBOBOXEDIT, static_cast<UINT>(ODS_COMBOBOXEDIT));
    // Drops what was drawn for the closed box, so that what follows comes from opening the list.
    drawn.clear();
    SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    std::vector<DRAWITEMSTRUCT> rows;
    // Opening may redraw the field too; ODS_COMBOBOXEDIT tells its drawing from that of the list's
    // rows.
    for (const DRAWITEMSTRUCT& d : drawn)
        if (!(d.itemState & ODS_COMBOBOXEDIT))
            rows.push_back(d);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(rows[0].hwndItem, h);
    // Item 0 is the current selection, so the list opens with it highlighted.
    EXPECT_EQ(rows[0].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
    EXPECT_EQ(rows[0].rcItem.bottom - rows[0].rcItem.top, 18);
}

// Screens save a combo box's items (their history lists) when they are destroyed: the items
// must still be there in the parent's WM_DESTROY, after any list was opened once.
TEST_F(ComboTest, ItemsCanStillBeReadInTheParentsDestroy) {
    for (DWORD style : {DWORD{CBS_DROPDOWNLIST}, DWORD{CBS_DROPDOWN}}) {
        SCOPED_TRACE(style);
        // A top window of its own, because the test destroys it and m_parent belongs to the
        // fixture.
        HWND top = CreateWindowEx(0, kLogClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                  nullptr, nullptr);
        HWND h =
            CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10, 150, 100,
                           top, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kCombo)), nullptr, nullptr);
        for (const char16_t* item : k_items)
            SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0);
        SendMessage(h, CB_SHOWDROPDOWN, FALSE, 0);
        pump();
        // Neither a count nor CB_ERR, so a hook that never saw the WM_DESTROY would show.
        LRESULT count = -2;
        std::u16string last;
        set_hook([&](HWND w, UINT message, WPARAM, LPARAM, LRESULT&) {
            // A parent gets WM_DESTROY before its children are destroyed, so the combo box can
            // still be found and asked.
            if (w == top && message == WM_DESTROY) {
                HWND combo = GetDlgItem(top, kCombo);
                count = SendMessage(combo, CB_GETCOUNT, 0, 0);
                char16_t text[16] = {};
                SendMessage(combo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text));
                last = text;
            }
            return false;
        });
        EXPECT_TRUE(DestroyWindow(top));
        // The hook refers to locals of this round and must be gone before they are.
        set_hook({});
        EXPECT_EQ(count, 5);
        EXPECT_EQ(last, u"Pole");
        EXPECT_FALSE(IsWindow(h));
    }
}

} // namespace
} // namespace olza::test
