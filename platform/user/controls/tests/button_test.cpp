// The button: clicks by stylus, Space and BM_CLICK, the auto check and radio behaviour, dialog
// codes, owner drawing, and group boxes that let taps through and sink under what they frame.

#include "control_test.h"

namespace olza::test {
namespace {

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, DialogCodeByStyle) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND b = make(WC_BUTTON, c.style, {10, 10, 90, 34}, 1);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code);
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, ClicksByStylusSpaceAndMessage) {
    HWND b = make(WC_BUTTON, BS_PUSHBUTTON, {10, 10, 90, 34}, 5, u"OK");
    pump();
    MessageLog::get().clear();
    tap(50, 20);
    EXPECT_EQ(notifications(5), (std::vector<WORD>{BN_CLICKED}));
    EXPECT_EQ(GetFocus(), b);
    MessageLog::get().clear();
    // Down on the button, up beside it: no click.
    input_stylus_down(50, 20);
    input_stylus_move(150, 20);
    pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    input_stylus_up(150, 20);
    pump();
    EXPECT_TRUE(notifications(5).empty());
    key(VK_SPACE);
    EXPECT_EQ(notifications(5), (std::vector<WORD>{BN_CLICKED}));
    MessageLog::get().clear();
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(notifications(5), (std::vector<WORD>{BN_CLICKED}));
    MessageLog::get().clear();
    EnableWindow(b, FALSE);
    tap(50, 20);
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(notifications(5).empty());
}

TEST_F(ButtonTest, ShowsPressedWhileTheStylusIsOnIt) {
    HWND b = make(WC_BUTTON, BS_PUSHBUTTON, {10, 10, 90, 34}, 5, u"OK");
    input_stylus_down(50, 20);
    pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EXPECT_EQ(GetCapture(), b);
    input_stylus_up(50, 20);
    pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, AutoCheckBoxesToggle) {
    HWND check = make(WC_BUTTON, BS_AUTOCHECKBOX, {10, 10, 120, 30}, 1, u"Record");
    HWND plain = make(WC_BUTTON, BS_CHECKBOX, {10, 40, 120, 60}, 2, u"Confirm");
    HWND three = make(WC_BUTTON, BS_AUTO3STATE, {10, 70, 120, 90}, 3, u"Auto");
    pump();
    const UINT expected_three[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED};
    for (UINT want : expected_three) {
        tap(20, 20);
        tap(20, 50);
        tap(20, 80);
        // Taps far apart in time, so none is a double tap.
        clock_advance(1000);
        EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), want);
    }
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED); // toggled three times
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(notifications(2).size(), 3u); // a plain check box only reports the clicks
    SendMessage(plain, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, AutoRadioButtonsCheckOneOfTheirGroup) {
    HWND a = make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 10, 100, 30}, 1, u"A");
    HWND b = make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP, {10, 40, 100, 60}, 2, u"B");
    HWND c = make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_TABSTOP, {10, 70, 100, 90}, 3, u"C");
    HWND other = make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 100, 100, 120}, 4, u"X");
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    pump();
    tap(20, 20);
    tap(20, 50);
    auto checks = [&] {
        return std::vector<LRESULT>{SendMessage(a, BM_GETCHECK, 0, 0), SendMessage(b, BM_GETCHECK, 0, 0),
                                    SendMessage(c, BM_GETCHECK, 0, 0), SendMessage(other, BM_GETCHECK, 0, 0)};
    };
    EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 0, 1}));
    // Only the checked radio button of a group stays a tab stop.
    EXPECT_EQ(GetWindowLong(a, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
    EXPECT_EQ(notifications(1), (std::vector<WORD>{BN_CLICKED}));
    EXPECT_EQ(notifications(2), (std::vector<WORD>{BN_CLICKED}));
    EXPECT_TRUE(notifications(3).empty());
}

// A group box sinks below the label it frames, but not below a picture that holds it whole (the
// window's background): there it would not show at all.
TEST_F(ButtonTest, AGroupBoxSinksBelowItsLabelsOnlyDownToTheBackground) {
    HWND group = make(WC_BUTTON, BS_GROUPBOX, {100, 100, 300, 200}, 1);
    HWND label = make(u"Static", SS_LEFT, {110, 120, 290, 140}, 2, u"note");
    HWND picture = make(u"Static", SS_LEFT, {0, 0, 480, 400}, 3);
    pump();
    const auto below = [](HWND w) { return GetWindow(w, GW_HWNDNEXT); };
    EXPECT_EQ(below(label), group);
    EXPECT_EQ(below(group), picture);
}

TEST_F(ButtonTest, OwnerDrawnButtonIsDrawnByItsParent) {
    std::vector<DRAWITEMSTRUCT> draws;
    set_hook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        if (m != WM_DRAWITEM)
            return false;
        draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        r = TRUE;
        return true;
    });
    HWND b = make(WC_BUTTON, BS_OWNERDRAW, {10, 10, 90, 34}, 7);
    pump();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(draws[0].CtlID, 7u);
    EXPECT_EQ(draws[0].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(draws[0].itemState, 0u);
    EXPECT_EQ(draws[0].hwndItem, b);
    EXPECT_EQ(draws[0].rcItem.right, 80);
    draws.clear();
    input_stylus_down(50, 20);
    pump();
    input_stylus_up(50, 20);
    pump();
    struct Seen {
        UINT action;
        UINT state;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const DRAWITEMSTRUCT& d : draws)
        seen.push_back({d.itemAction, d.itemState});
    // The focus, the press and the release, each drawn at once.
    std::vector<Seen> expected{
        {ODA_FOCUS, ODS_FOCUS}, {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}, {ODA_SELECT, ODS_FOCUS}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(notifications(7), (std::vector<WORD>{BN_CLICKED}));
    draws.clear();
    EnableWindow(b, FALSE);
    pump();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().itemState & ODS_DISABLED, static_cast<UINT>(ODS_DISABLED));
}

TEST_F(ButtonTest, GroupBoxLetsTapsThroughAndGoesBelowWhatItEncloses) {
    HWND box = make(WC_BUTTON, BS_GROUPBOX, {10, 10, 200, 120}, 1, u"Mode");
    HWND radio = make(WC_BUTTON, BS_AUTORADIOBUTTON, {20, 40, 120, 60}, 2, u"One");
    pump();
    EXPECT_EQ(SendMessage(box, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
    tap(25, 50);
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Painted once, the group box lies below the radio button, which draws over it.
    EXPECT_EQ(GetWindow(m_parent, GW_CHILD), radio);
    EXPECT_EQ(GetWindow(radio, GW_HWNDNEXT), box);
    // The radio button's circle is at its left, the inside of the box is the static colour.
    EXPECT_EQ(screen_pixel(20 + 6, 50), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(screen_pixel(150, 90), GetSysColor(COLOR_BTNFACE));
}

// Group boxes that start their groups (WS_GROUP) still bound them after going to the bottom.
TEST_F(ButtonTest, SunkenGroupBoxesStillBoundTheirGroups) {
    make(WC_BUTTON, BS_GROUPBOX | WS_GROUP, {10, 10, 200, 80}, 1, u"First");
    HWND a = make(WC_BUTTON, BS_AUTORADIOBUTTON, {20, 30, 120, 50}, 2, u"A");
    make(WC_BUTTON, BS_GROUPBOX | WS_GROUP, {10, 90, 200, 160}, 3, u"Second");
    HWND b = make(WC_BUTTON, BS_AUTORADIOBUTTON, {20, 110, 120, 130}, 4, u"B");
    pump();
    EXPECT_NE(GetWindow(m_parent, GW_CHILD), GetDlgItem(m_parent, 1)) << "the group boxes went down";
    tap(25, 40);
    tap(25, 120);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// Two group boxes that share an edge (a pixel's overlap) with a label and a field across it: each
// box goes below what it encloses once, and painting comes to rest.
TEST_F(ButtonTest, OverlappingGroupBoxesLetPaintingSettle) {
    HWND upper = make(WC_BUTTON, BS_GROUPBOX, {10, 10, 200, 80}, 1, u"First");
    HWND lower = make(WC_BUTTON, BS_GROUPBOX, {10, 79, 200, 160}, 2, u"Second");
    HWND label = make(WC_STATIC, SS_LEFT, {20, 70, 100, 86}, 3, u"Label");
    HWND field = make(WC_EDIT, WS_BORDER, {110, 72, 190, 92}, 4, u"1.234");
    EXPECT_LT(pump_until_idle(1000), 100u) << "a screen that repaints forever never gets idle";
    EXPECT_EQ(pump_until_idle(1000), 0u);
    std::vector<HWND> order;
    for (HWND c = GetWindow(m_parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        order.push_back(c);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(std::vector<HWND>(order.begin(), order.begin() + 2), (std::vector<HWND>{label, field}));
    for (HWND box : {upper, lower})
        EXPECT_NE(std::find(order.begin() + 2, order.end(), box), order.end());
}

} // namespace
} // namespace olza::test
