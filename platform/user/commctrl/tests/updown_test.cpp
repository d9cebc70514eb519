// The up-down control with a buddy: the parent's veto, the buddy's text in base 10 and 16,
// wrapping, reading the buddy back, and the arrow keys.

#include "commctrl_test.h"

#include "platform/core/constants.h"

namespace olza::test {
namespace {

// These tests step an up-down control by taps, held arrows and keys, and check the log of what the
// parent and the buddy saw. Most use make_pair, which creates a buddy edit and an up-down tied to
// it in m_buddy and m_updown; the helpers for tapping and reading work on that pair, so make_pair
// must run first. A step first asks the parent with UDN_DELTAPOS, then writes the buddy's text,
// then sends the scroll message. Reading the position goes through the buddy's text, so a text set
// from outside changes the position too.
class UpDownTest : public CommctrlTest {
protected:
    // A buddy 80 pixels wide with the up-down laid inside its right edge.
    void make_pair(DWORD style, int lower, int upper) {
        m_buddy = make_buddy(20, 20, 80, 24);
        m_updown = make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | style, 0, 0, 16, 24, 101);
        SendMessage(m_updown, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
        // The answer is the previous buddy, and a new control has none.
        EXPECT_EQ(SendMessage(m_updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_buddy), 0), 0);
        // Attaching a buddy writes the position into it at once, so the log is emptied to let
        // tests start clean.
        take();
    }
    // The control is 24 pixels high with the up arrow in the upper half, so y = 3 hits up and y =
    // 20 hits down.
    void tap_up() { tap_client(m_updown, 8, 3); }
    void tap_down() { tap_client(m_updown, 8, 20); }
    std::string buddy_text() const { return utf8(testkit::text_of(m_buddy)); }
    int pos() const { return static_cast<int>(SendMessage(m_updown, UDM_GETPOS32, 0, 0)); }

    HWND m_buddy = nullptr;
    HWND m_updown = nullptr;
};

TEST_F(UpDownTest, StepAsksTheParentThenWritesTheBuddyThenScrolls) {
    make_pair(0, 0, 99);
    SendMessage(m_updown, UDM_SETPOS32, 0, 5);
    // Setting the position from the program updates the buddy but tells the parent nothing.
    EXPECT_EQ(take(), (Log{"settext 5"}));

    tap_up();
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=5 delta=1", "settext 6", "vscroll THUMBPOSITION 6",
                           "vscroll ENDTRACK 6"}));
    tap_down();
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=6 delta=-1", "settext 5", "vscroll THUMBPOSITION 5",
                           "vscroll ENDTRACK 5"}));

    // A non-zero answer refuses the step: no text, no scroll; lifting still ends it.
    s_answer = [](const NMHDR&) -> LRESULT { return TRUE; };
    tap_up();
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=5 delta=1", "vscroll ENDTRACK 5"}));
    EXPECT_EQ(pos(), 5);

    // The parent may change the step.
    s_answer = [](const NMHDR& h) -> LRESULT {
        // NMHDR is the first member of NMUPDOWN, so the reference can be turned back into the
        // whole structure. The control reads iDelta after the parent has answered, so 5 + 10 = 15;
        // the log line still shows the proposed delta of 1.
        const_cast<NMUPDOWN&>(reinterpret_cast<const NMUPDOWN&>(h)).iDelta = 10;
        return 0;
    };
    tap_up();
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=5 delta=1", "settext 15", "vscroll THUMBPOSITION 15",
                           "vscroll ENDTRACK 15"}));
}

TEST_F(UpDownTest, HoldingAnArrowRepeats) {
    make_pair(0, 0, 99);
    POINT at = screen_point(m_updown, 8, 3);
    // The first step comes on touching, the second after 400 ms and the next 100 ms later.
    // ENDTRACK waits for the lift, however many steps there were.
    input_stylus_down(at.x, at.y);
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=0 delta=1", "settext 1", "vscroll THUMBPOSITION 1"}));
    testkit::advance(399);
    EXPECT_EQ(take(), Log{});
    testkit::advance(1);
    testkit::advance(100);
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=1 delta=1", "settext 2", "vscroll THUMBPOSITION 2",
                           "UDN_DELTAPOS id=101 pos=2 delta=1", "settext 3", "vscroll THUMBPOSITION 3"}));
    input_stylus_up(at.x, at.y);
    EXPECT_EQ(take(), (Log{"vscroll ENDTRACK 3"}));
    testkit::advance(1000);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(pos(), 3);
}

TEST_F(UpDownTest, EndsStopOrWrap) {
    struct Case {
        const char* what;
        DWORD style;
        int start;
        bool up;
        int after;
        bool text_changes;
    };
    static const Case cases[] = {
        {"up at the top stops", 0, 99, true, 99, false},
        {"down at the bottom stops", 0, 0, false, 0, false},
        {"up at the top wraps to the bottom", UDS_WRAP, 99, true, 0, true},
        {"down at the bottom wraps to the top", UDS_WRAP, 0, false, 99, true},
        {"inside the range wrap changes nothing", UDS_WRAP, 50, true, 51, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wrapping is chosen by a style given at creation, so each row gets its own pair and
        // destroys it at the end.
        make_pair(c.style, 0, 99);
        SendMessage(m_updown, UDM_SETPOS32, 0, c.start);
        take();
        c.up ? tap_up() : tap_down();
        Log log = take();
        EXPECT_EQ(pos(), c.after);
        EXPECT_EQ(buddy_text(), std::to_string(c.after));
        // A tap logs UDN_DELTAPOS, settext, THUMBPOSITION and ENDTRACK. Where the position stays
        // at the end of the range the buddy is not written again, which leaves three lines.
        size_t expected = c.text_changes ? 4 : 3;
        // This has to stop the test on a mismatch, because the next line indexes the log.
        // THUMBPOSITION is the last line but one with either length.
        ASSERT_EQ(log.size(), expected);
        EXPECT_EQ(log[expected - 2], "vscroll THUMBPOSITION " + std::to_string(c.after));
        DestroyWindow(m_updown);
        DestroyWindow(m_buddy);
    }
}

TEST_F(UpDownTest, BuddyTextInBase10And16) {
    make_pair(0, 0, 9999);
    struct Case {
        int base;
        DWORD extra_style;
        int pos;
        const char* text;
    };
    static const Case cases[] = {
        {10, 0, 0, "0"},
        {10, 0, 999, "999"},
        {10, 0, 1234, "1,234"},
        {10, UDS_NOTHOUSANDS, 1234, "1234"},
        {16, 0, 10, "0x000A"},
        {16, 0, 1234, "0x04D2"},
        {16, UDS_NOTHOUSANDS, 9999, "0x270F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One pair serves all rows, so the style bit is cleared before the row's own is added;
        // otherwise a row would inherit it from an earlier one. The bit makes no difference to
        // hexadecimal text.
        SetWindowLong(m_updown, GWL_STYLE,
                      (GetWindowLong(m_updown, GWL_STYLE) & ~static_cast<LONG_PTR>(UDS_NOTHOUSANDS)) |
                          c.extra_style);
        SendMessage(m_updown, UDM_SETBASE, static_cast<WPARAM>(c.base), 0);
        SendMessage(m_updown, UDM_SETPOS32, 0, c.pos);
        EXPECT_EQ(buddy_text(), c.text);
        // What was written reads back.
        SendMessage(m_updown, UDM_SETPOS32, 0, 7);
        SetWindowText(m_buddy, std::u16string(c.text, c.text + strlen(c.text)).c_str());
        // The high word is the error flag, so 0 there means the text could be read, including the
        // comma of "1,234" and the "0x" prefix.
        EXPECT_EQ(SendMessage(m_updown, UDM_GETPOS, 0, 0), MAKELONG(static_cast<WORD>(c.pos), 0));
    }
    EXPECT_EQ(SendMessage(m_updown, UDM_SETBASE, 8, 0), 0) << "only 10 and 16";
    // The refused base 8 leaves the 16 of the last row in place.
    EXPECT_EQ(SendMessage(m_updown, UDM_GETBASE, 0, 0), 16);

    // A step in base 16 reads the buddy and writes hex back.
    SendMessage(m_updown, UDM_SETPOS32, 0, 15);
    take();
    // 15 + 1 = 16 is written to the buddy as 0x0010, while the scroll message carries the plain
    // number.
    tap_up();
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=15 delta=1", "settext 0x0010", "vscroll THUMBPOSITION 16",
                           "vscroll ENDTRACK 16"}));
}

TEST_F(UpDownTest, UnreadableBuddyTextKeepsTheLastPosition) {
    make_pair(0, 0, 99);
    SendMessage(m_updown, UDM_SETPOS32, 0, 12);
    SetWindowText(m_buddy, u"42");
    // Reading the text makes 42 the last good position, replacing the 12 set before. The
    // unreadable texts below fall back to it.
    EXPECT_EQ(SendMessage(m_updown, UDM_GETPOS, 0, 0), MAKELONG(42, 0));
    // Not a number, empty, above the range, below the range, and digits with a space between them.
    for (const char16_t* bad : {u"abc", u"", u"100", u"-1", u"4 2"}) {
        SCOPED_TRACE(utf8(bad));
        SetWindowText(m_buddy, bad);
        // The last good position comes with 1 in the high word as the error flag. UDM_GETPOS32
        // reports the same through the BOOL that lParam points to.
        EXPECT_EQ(SendMessage(m_updown, UDM_GETPOS, 0, 0), MAKELONG(42, 1));
        BOOL error = FALSE;
        EXPECT_EQ(SendMessage(m_updown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 42);
        EXPECT_TRUE(error);
    }
    // A step from an unreadable text goes on from the last good position.
    take();
    tap_up();
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=42 delta=1", "settext 43", "vscroll THUMBPOSITION 43",
                           "vscroll ENDTRACK 43"}));
}

TEST_F(UpDownTest, DefaultRangeRunsDownwards) {
    HWND updown = make(UPDOWN_CLASS, 0, 10, 10, 16, 24);
    // The low word is the upper limit and the high word the lower one, so the default runs from
    // 100 at the bottom to 0 at the top. The up arrow moves towards the upper limit, hence the
    // delta of -1 below.
    EXPECT_EQ(SendMessage(updown, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    SendMessage(updown, UDM_SETPOS, 0, MAKELONG(50, 0));
    take();
    tap_client(updown, 8, 3);
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=100 pos=50 delta=-1", "vscroll THUMBPOSITION 49",
                           "vscroll ENDTRACK 49"}));
    // Now the upper limit is 10 and the lower 0, so the position 49 comes down to 10.
    SendMessage(updown, UDM_SETRANGE, 0, MAKELONG(10, 0));
    EXPECT_EQ(SendMessage(updown, UDM_GETPOS, 0, 0), MAKELONG(10, 0)) << "the new range clamps";
    // The answer is the old position; -5 itself is clamped to 0.
    EXPECT_EQ(SendMessage(updown, UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(-5), 0)), 10);
    EXPECT_EQ(SendMessage(updown, UDM_GETPOS, 0, 0), MAKELONG(0, 0));
}

TEST_F(UpDownTest, HorizontalSendsHScroll) {
    HWND updown = make(UPDOWN_CLASS, UDS_HORZ, 10, 10, 32, 16);
    SendMessage(updown, UDM_SETRANGE32, 0, 9);
    take();
    // The control is 32 pixels wide and x = 24 lies in its right half, which steps up.
    tap_client(updown, 24, 8);
    EXPECT_EQ(take(),
              (Log{"UDN_DELTAPOS id=100 pos=0 delta=1", "hscroll THUMBPOSITION 1", "hscroll ENDTRACK 1"}));
}

TEST_F(UpDownTest, ArrowKeysInTheBuddy) {
    make_pair(UDS_ARROWKEYS, 0, 99);
    SendMessage(m_updown, UDM_SETPOS32, 0, 3);
    SetFocus(m_buddy);
    take();
    testkit::press(VK_UP);
    // Unlike a tap, a key step ends without ENDTRACK.
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=101 pos=3 delta=1", "settext 4", "vscroll THUMBPOSITION 4"}));
    testkit::press(VK_DOWN);
    testkit::press(VK_DOWN);
    EXPECT_EQ(pos(), 2);
    take();
    // Another up-down takes the buddy over; the first one lets go of it.
    HWND other = make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ARROWKEYS, 200, 20, 16, 24, 102);
    SendMessage(other, UDM_SETRANGE32, 0, 99);
    SendMessage(other, UDM_SETPOS32, 0, 2);
    // The first control is released before the second takes the buddy, so that a key press in the
    // buddy steps only the second, as the single id=102 step below shows.
    SendMessage(m_updown, UDM_SETBUDDY, 0, 0);
    SendMessage(other, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_buddy), 0);
    EXPECT_EQ(take(), (Log{"settext 2"})) << "a new buddy shows the position at once";
    testkit::press(VK_UP);
    EXPECT_EQ(take(), (Log{"UDN_DELTAPOS id=102 pos=2 delta=1", "settext 3", "vscroll THUMBPOSITION 3"}));
    // The buddy now shows 3, but the first control no longer reads it and keeps its own 2.
    EXPECT_EQ(pos(), 2);
    // The buddy may die first.
    DestroyWindow(m_buddy);
    // With no buddy left to read, the control answers from the position it stored itself.
    EXPECT_EQ(SendMessage(other, UDM_GETPOS32, 0, 0), 3);
}

TEST_F(UpDownTest, AutoBuddyAndAlignment) {
    HWND buddy = make_buddy(20, 40, 80, 24);
    // UDS_AUTOBUDDY takes the window just before it in the z-order, here the buddy created above.
    // The height of 10 does not last: alignment gives the control the buddy's top and bottom.
    HWND updown = make(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 0, 16, 10, 101);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(updown, UDM_GETBUDDY, 0, 0)), buddy);
    RECT b{}, u{};
    GetWindowRect(buddy, &b);
    GetWindowRect(updown, &u);
    // 80 - 16 = 64, and the control fills the freed strip on the right.
    EXPECT_EQ(b.right - b.left, 64) << "the buddy gives up the control's width";
    EXPECT_EQ(u.left, b.right);
    EXPECT_EQ(u.top, b.top);
    EXPECT_EQ(u.bottom, b.bottom);
    EXPECT_EQ(u.right - u.left, 16);
    SendMessage(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    GetWindowRect(buddy, &b);
    // Narrowing a second time would leave 48.
    EXPECT_EQ(b.right - b.left, 64) << "the same buddy again is not narrowed again";
}

} // namespace
} // namespace olza::test
