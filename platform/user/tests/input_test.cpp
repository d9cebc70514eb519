// The stylus, keys, hot keys and the caption buttons.

#include "user_test.h"

#include <ostream>
#include <tuple>
#include <vector>

namespace olza::test {
namespace {

// Drives the simulated stylus and keyboard and checks which window gets which message, at which
// point and in what order. Injected input only waits in a stream, so nothing reaches a window
// until a pump takes it, routes it by the capture, focus and windows of that moment, and
// dispatches it; the shared MessageLog then holds what arrived. Tests clear that log after their
// setup calls, since those send messages too. The clock is manual, so two taps at one spot count
// as a double tap unless the test advances it. Mouse results are compared as lists of Hit, which
// keep the window, message and point.
struct Hit {
    HWND hwnd;
    UINT message;
    int x;
    int y;
    bool operator==(const Hit&) const = default;
};

// googletest prints a Hit through this when a comparison fails; it has to stay in the namespace of
// Hit for the lookup to find it.
std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << "{" << h.hwnd << " " << message_name(h.message) << " " << h.x << "," << h.y << "}";
}

// A top-level window at (100, 100), 200 x 200 without a frame; a child `a` at (10, 10) in it,
// 100 x 100; a grandchild `b` at (20, 20) in a, 40 x 40. So the screen point (135, 135) lies
// at (5, 5) in b and at (25, 25) in a.
class InputTest : public UserTest {
protected:
    // The base set-up has to run before any window is made. The final pump and clear drain the
    // messages of creation, activation and first painting, so each test starts from an empty log.
    void SetUp() override {
        UserTest::SetUp();
        clock_set_manual(true);
        m_top = make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300});
        m_a = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 110}, m_top, 0, 1);
        // Child rectangles are relative to the parent, so a starts at screen 100 + 10 = 110 and b
        // at 110 + 20 = 130 on both axes. The expected points below are screen points minus these
        // origins.
        m_b = make(WS_CHILD | WS_VISIBLE, RECT{20, 20, 60, 60}, m_a, 0, 2);
        pump();
        MessageLog::get().clear();
    }

    // The mouse messages (client and frame) the windows got, with their points.
    std::vector<Hit> taps() {
        // Stylus input is still waiting at this point; without the pump the log would lack it.
        pump();
        std::vector<Hit> out;
        for (const Logged& l : MessageLog::get().entries())
            if ((l.message >= WM_MOUSEFIRST && l.message <= WM_MOUSELAST) ||
                (l.message >= WM_NCMOUSEMOVE && l.message <= WM_NCLBUTTONUP))
                out.push_back(Hit{l.hwnd, l.message, GET_X_LPARAM(l.lp), GET_Y_LPARAM(l.lp)});
        // Emptying the log here lets a test call taps() repeatedly and see only the mouse messages
        // since the last call. It also discards the other logged messages, so a test that needs
        // those must read the log itself.
        MessageLog::get().clear();
        return out;
    }
    // Only injects the pair; a later pump() or taps() delivers it. Two calls without clock_advance
    // between them happen at the same instant.
    void tap(int x, int y) {
        input_stylus_down(x, y);
        input_stylus_up(x, y);
    }

    HWND m_top = nullptr;
    HWND m_a = nullptr;
    HWND m_b = nullptr;
};

using Hits = std::vector<Hit>;

TEST_F(InputTest, StylusGoesToTheDeepestChildUnderThePoint) {
    input_stylus_down(135, 135);
    // Both moves wait unhandled, so one WM_MOUSEMOVE with the last position comes out: (137, 138)
    // less b's origin of 130 gives (7, 8). A pump between them would yield two.
    input_stylus_move(136, 136);
    input_stylus_move(137, 138); // merged with the move before it
    input_stylus_up(137, 138);
    EXPECT_EQ(taps(),
              (Hits{{m_b, WM_LBUTTONDOWN, 5, 5}, {m_b, WM_MOUSEMOVE, 7, 8}, {m_b, WM_LBUTTONUP, 7, 8}}));
    tap(112, 112); // in a, beside b
    EXPECT_EQ(taps(), (Hits{{m_a, WM_LBUTTONDOWN, 2, 2}, {m_a, WM_LBUTTONUP, 2, 2}}));
    tap(50, 50); // beside every window: dropped
    EXPECT_EQ(taps(), Hits{});
    // taps() reports mouse messages only, so the queue itself is checked as well for anything the
    // dropped tap left behind.
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
}

// A disabled child, or one that answers HTTRANSPARENT (a group box), lets the tap through to
// what lies below it.
TEST_F(InputTest, DisabledAndTransparentChildrenArePassedOver) {
    EnableWindow(m_b, FALSE);
    MessageLog::get().clear();
    tap(135, 135);
    EXPECT_EQ(taps(), (Hits{{m_a, WM_LBUTTONDOWN, 25, 25}, {m_a, WM_LBUTTONUP, 25, 25}}));
    EnableWindow(m_b, TRUE);
    // The next tap hits the same point of a, and the clock does not run by itself; without this
    // step its press would arrive as WM_LBUTTONDBLCLK.
    clock_advance(1000); // not a double tap
    // A hook that returns true answers the message itself with r; false lets it go on to the
    // normal handling.
    set_hook([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_NCHITTEST && h == m_b) {
            r = HTTRANSPARENT;
            return true;
        }
        return false;
    });
    MessageLog::get().clear();
    tap(135, 135);
    EXPECT_EQ(taps(), (Hits{{m_a, WM_LBUTTONDOWN, 25, 25}, {m_a, WM_LBUTTONUP, 25, 25}}));
}

// The owner of a modal dialog is disabled: a tap on it goes nowhere, not to what lies below.
TEST_F(InputTest, ADisabledTopLevelWindowSwallowsTheTap) {
    // Covers the tapped point too and lies at the bottom, so it would get the tap if the disabled
    // window let it through.
    HWND below = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640});
    SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EnableWindow(m_top, FALSE);
    pump();
    MessageLog::get().clear();
    tap(135, 135);
    EXPECT_EQ(taps(), Hits{});
}

TEST_F(InputTest, CaptureTakesEveryStylusMessage) {
    SetCapture(m_b);
    MessageLog::get().clear();
    // Both points lie outside b, yet arrive in its client coordinates: 10 - 130 = -120 for the
    // press, 400 - 130 = 270 and 500 - 130 = 370 for the release. The negative values depend on
    // GET_X_LPARAM and GET_Y_LPARAM keeping the sign.
    input_stylus_down(10, 10);
    input_stylus_up(400, 500);
    EXPECT_EQ(taps(), (Hits{{m_b, WM_LBUTTONDOWN, -120, -120}, {m_b, WM_LBUTTONUP, 270, 370}}));
    ReleaseCapture();
    MessageLog::get().clear();
    // With the capture released the window under the point counts again: 112 - 110 = 2 in a.
    tap(112, 112);
    EXPECT_EQ(taps(), (Hits{{m_a, WM_LBUTTONDOWN, 2, 2}, {m_a, WM_LBUTTONUP, 2, 2}}));
}

TEST_F(InputTest, DoubleTapsByTimeDistanceAndClass) {
    // Its screen area starts at 100 + 150 = 250, so the tap at (260, 260) lands in it. Its class
    // lacks CS_DBLCLKS, so even a quick second tap stays a plain press.
    HWND plain = make(WS_CHILD | WS_VISIBLE, RECT{150, 150, 190, 190}, m_top, 0, 3, kPlainClass);
    pump();
    // The double-click metric is the full width of the area around the first tap, so half of it is
    // the allowance to either side. The cases take both limits as inclusive: half a width and 500
    // ms still make a double tap, one pixel or one millisecond more does not.
    int half = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    UINT limit = GetDoubleClickTime();
    EXPECT_EQ(limit, 500u);
    struct Case {
        const char* name;
        HWND target;
        int x, y;      // where the first tap is
        int dx, dy;    // the second tap, relative to the first
        UINT wait_ms;  // between the taps
        UINT expected; // what the second down becomes
    } cases[] = {
        {"quick and close", m_b, 145, 145, half, -half, limit, WM_LBUTTONDBLCLK},
        {"too slow", m_b, 145, 145, 0, 0, limit + 1, WM_LBUTTONDOWN},
        {"too far", m_b, 145, 145, half + 1, 0, 100, WM_LBUTTONDOWN},
        {"no CS_DBLCLKS", plain, 260, 260, 0, 0, 100, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock_advance(10000); // forget earlier taps
        tap(c.x, c.y);
        clock_advance(c.wait_ms);
        tap(c.x + c.dx, c.y + c.dy);
        Hits got = taps();
        // Two taps give down, up, down, up, so index 2 is the second press. The assertion has to
        // stop the test here, or a short list would be indexed past its end.
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(got[2].message, c.expected);
        EXPECT_EQ(got[2].hwnd, c.target);
    }
    // A third quick tap starts over.
    clock_advance(10000);
    // The clock stands still over all three taps. The presses are at indexes 0, 2 and 4: the
    // double tap uses up the remembered first tap, so the third press is a plain one rather than a
    // second double tap.
    tap(135, 135);
    tap(135, 135);
    tap(135, 135);
    Hits got = taps();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_LBUTTONDBLCLK));
    EXPECT_EQ(got[4].message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(InputTest, ATapActivatesItsTopLevelWindowFirst) {
    HWND other = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    pump();
    ASSERT_EQ(GetActiveWindow(), other);
    MessageLog::get().clear();
    // Keeps the deactivation messages of `other` out of the log; the sequence below lists only
    // what the tapped side receives.
    MessageLog::get().only({m_top, m_b});
    input_stylus_down(135, 135);
    pump();
    // The activation is sent in full before the press is handled, so a handler of WM_LBUTTONDOWN
    // already finds its window active. WA_CLICKACTIVE tells an activation by tap from one made by
    // SetActiveWindow, and lParam names the window that lost it.
    const Msg expected[] = {
        {WM_WINDOWPOSCHANGING, sent}, // raised above `other`
        {WM_WINDOWPOSCHANGED, sent},
        {WM_NCACTIVATE, sent | wparam, TRUE},
        {WM_ACTIVATE, sent | wparam | lparam, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(other)},
        {WM_SETFOCUS, sent},
        {WM_LBUTTONDOWN, posted | lparam, 0, MAKELPARAM(5, 5)},
        {},
    };
    ok_sequence(expected, "tap on an inactive window");
    EXPECT_EQ(GetActiveWindow(), m_top);
}

TEST_F(InputTest, KeysGoToTheFocusWindowAndTranslateToCharacters) {
    SetFocus(m_b);
    MessageLog::get().clear();
    input_key_down('A');
    input_key_up('A');
    input_key_down(VK_SHIFT);
    input_key_down('1');
    input_key_up('1');
    input_key_up(VK_SHIFT);
    pump();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Logged& l : MessageLog::get().entries()) {
        EXPECT_EQ(l.hwnd, m_b);
        got.push_back({l.message, l.wp});
    }
    // The pump's TranslateMessage posts the character while the key press is handled, so WM_CHAR
    // comes before the release that was already waiting. Shift gives no character itself but turns
    // '1' into '!'.
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'},
                                                         {WM_CHAR, 'a'},
                                                         {WM_KEYUP, 'A'},
                                                         {WM_KEYDOWN, VK_SHIFT},
                                                         {WM_KEYDOWN, '1'},
                                                         {WM_CHAR, '!'},
                                                         {WM_KEYUP, '1'},
                                                         {WM_KEYUP, VK_SHIFT}}));
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

// Keys are routed when they are taken: the key after a Tab that moved the focus reaches the
// newly focused window, although both were typed before anything was handled.
TEST_F(InputTest, KeysFollowAFocusChangeMadeByAnEarlierKey) {
    SetFocus(m_a);
    set_hook([&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_KEYDOWN && wp == VK_TAB && h == m_a)
            SetFocus(m_b);
        return false;
    });
    MessageLog::get().clear();
    input_key_down(VK_TAB);
    input_key_up(VK_TAB);
    input_key_down('X');
    pump();
    std::vector<std::pair<HWND, UINT>> keys;
    for (const Logged& l : MessageLog::get().entries())
        if (l.message == WM_KEYDOWN || l.message == WM_KEYUP || l.message == WM_CHAR)
            keys.push_back({l.hwnd, l.message});
    // The Tab's WM_CHAR still goes to a, because it was posted for the press before the handler
    // moved the focus. The Tab's release is taken after that and is routed to b, so b sees a
    // WM_KEYUP without its WM_KEYDOWN.
    EXPECT_EQ(keys,
              (std::vector<std::pair<HWND, UINT>>{
                  {m_a, WM_KEYDOWN}, {m_a, WM_CHAR}, {m_b, WM_KEYUP}, {m_b, WM_KEYDOWN}, {m_b, WM_CHAR}}));
}

TEST_F(InputTest, KeysWithNoFocusGoToTheActiveWindowOrNowhere) {
    SetFocus(nullptr);
    MessageLog::get().clear();
    // A function key produces no WM_CHAR, so exactly one message is expected.
    input_key_down(VK_F1);
    pump();
    ASSERT_EQ(MessageLog::get().entries().size(), 1u);
    EXPECT_EQ(MessageLog::get().entries()[0].hwnd, m_top);
    ShowWindow(m_top, SW_HIDE); // nothing is active any more
    MessageLog::get().clear();
    input_key_down(VK_F2);
    pump();
    EXPECT_TRUE(MessageLog::get().entries().empty());
}

TEST_F(InputTest, InputCharGoesStraightToTheFocusWindow) {
    SetFocus(m_a);
    MessageLog::get().clear();
    // No key press or release goes with the character, so the log holds the single WM_CHAR.
    input_char(u'測');
    pump();
    ASSERT_EQ(MessageLog::get().entries().size(), 1u);
    EXPECT_EQ(MessageLog::get().entries()[0].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(MessageLog::get().entries()[0].wp, static_cast<WPARAM>(u'測'));
}

TEST_F(InputTest, AsyncKeyStateFollowsTheInjectedKeys) {
    EXPECT_EQ(GetAsyncKeyState('0'), 0);
    input_key_down('0');
    // The async state changes at injection, before any pump, while GetKeyState follows the
    // messages the thread has taken. The cast turns the negative SHORT into 0x8000 for an exact
    // comparison, which also demands that the low bit is clear.
    EXPECT_EQ(static_cast<USHORT>(GetAsyncKeyState('0')), 0x8000u);
    EXPECT_EQ(GetKeyState('0') & 0x8000, 0); // not taken yet
    pump();
    EXPECT_NE(GetKeyState('0') & 0x8000, 0);
    keybd_event('0', 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(GetAsyncKeyState('0'), 0);
    input_key_down(VK_LCONTROL);
    // Pressing the left Control key also sets the state of the generic VK_CONTROL.
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL), 0);
    input_key_up(VK_LCONTROL);
}

// A hot key goes to its window whoever has the focus, and the press is not delivered.
TEST_F(InputTest, HotKeysGoToTheirWindow) {
    HWND bar = make(WS_POPUP, RECT{0, 0, 10, 10});
    SetFocus(m_b);
    ASSERT_TRUE(RegisterHotKey(bar, 119, 0, VK_F9));
    ASSERT_TRUE(RegisterHotKey(bar, 49, MOD_CONTROL, '1'));
    ASSERT_TRUE(RegisterHotKey(bar, 129, MOD_KEYUP, 0x81));
    // A marker value, so that the check after the call shows that the failure set the error.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(RegisterHotKey(m_a, 5, 0, VK_F9)); // first come, first served
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    MessageLog::get().clear();

    input_key_down(VK_F9);
    input_key_up(VK_F9);
    input_key_down(VK_CONTROL);
    input_key_down('1');
    input_key_up('1');
    input_key_up(VK_CONTROL);
    input_key_down('1'); // without Control: an ordinary key
    keybd_event(0x81, 0, 0, 0);
    keybd_event(0x81, 0, KEYEVENTF_KEYUP, 0);
    pump();
    std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> got;
    // WM_CHAR is left out, and the lParam of key messages is zeroed because only that of WM_HOTKEY
    // matters here: modifiers in the low word, key in the high word.
    for (const Logged& l : MessageLog::get().entries())
        if (l.message == WM_HOTKEY || l.message == WM_KEYDOWN || l.message == WM_KEYUP)
            got.push_back({l.hwnd, l.message, l.wp, l.message == WM_HOTKEY ? l.lp : 0});
    // All input is injected before the pump, and the hot keys come out ahead of the ordinary keys.
    // For F9 and Control+1 only the press is swallowed; the release still reaches the focus
    // window. The MOD_KEYUP registration reports press and release alike, the latter with
    // MOD_KEYUP in lParam, and b sees neither.
    std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> expected = {
        {bar, WM_HOTKEY, 119, MAKELPARAM(0, VK_F9)},
        {bar, WM_HOTKEY, 49, MAKELPARAM(MOD_CONTROL, '1')},
        {bar, WM_HOTKEY, 129, MAKELPARAM(0, 0x81)},
        {bar, WM_HOTKEY, 129, MAKELPARAM(MOD_KEYUP, 0x81)},
        {m_b, WM_KEYUP, VK_F9, 0},
        {m_b, WM_KEYDOWN, VK_CONTROL, 0},
        {m_b, WM_KEYUP, '1', 0},
        {m_b, WM_KEYUP, VK_CONTROL, 0},
        {m_b, WM_KEYDOWN, '1', 0},
    };
    EXPECT_EQ(got, expected);

    EXPECT_TRUE(UnregisterHotKey(bar, 119));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(UnregisterHotKey(bar, 119));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
    EXPECT_TRUE(RegisterHotKey(m_a, 5, 0, VK_F9)); // free again
    // Destroying the window also frees its hot keys: Control+1 was never unregistered, yet m_a can
    // take it next.
    DestroyWindow(bar);
    EXPECT_TRUE(RegisterHotKey(m_a, 6, MOD_CONTROL, '1')); // went with its window
}

// The caption buttons: OK sends WM_COMMAND IDOK, close ends in WM_CLOSE (and the window goes).
TEST_F(InputTest, CaptionButtons) {
    HWND box = make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr,
                    WS_EX_CAPTIONOKBTN);
    pump();
    int f = GetSystemMetrics(SM_CXDLGFRAME);
    int h = GetSystemMetrics(SM_CYCAPTION);
    int w = GetSystemMetrics(SM_CXSIZE);
    // The buttons are laid out from the right edge inside the frame: close is centred half a
    // button width in, OK one full width further left. The box starts at (0, 0), so window and
    // screen coordinates agree.
    POINT close{300 - f - w / 2, f + h / 2};
    POINT ok{300 - f - w - w / 2, f + h / 2};
    MessageLog::get().clear();
    MessageLog::get().only({box});
    tap(ok.x, ok.y);
    pump();
    const Msg pressed_ok[] = {
        {WM_NCLBUTTONDOWN, posted},
        {WM_NCLBUTTONUP, posted},
        {WM_COMMAND, sent | wparam | lparam, MAKEWPARAM(IDOK, 0), 0},
        {},
    };
    ok_sequence(pressed_ok, "caption OK");
    // Pressed on OK, released elsewhere: nothing.
    input_stylus_down(ok.x, ok.y);
    // The point is in the client area, so the press on OK must be abandoned. The loop below relies
    // on ok_sequence having emptied the log; otherwise the WM_COMMAND of the first tap would still
    // be there.
    input_stylus_up(150, 100);
    pump();
    for (const Logged& l : MessageLog::get().entries())
        EXPECT_NE(l.message, static_cast<UINT>(WM_COMMAND));
    MessageLog::get().clear();
    tap(close.x, close.y);
    pump();
    // The release starts the chain: WM_SYSCOMMAND leads to WM_CLOSE, whose default handling
    // destroys the window. It is hidden and loses activation and focus before WM_DESTROY arrives.
    const Msg pressed_close[] = {
        {WM_NCLBUTTONDOWN, posted},
        {WM_NCLBUTTONUP, posted},
        {WM_SYSCOMMAND, sent | wparam, SC_CLOSE},
        {WM_CLOSE, sent},
        {WM_WINDOWPOSCHANGING, sent},
        {WM_WINDOWPOSCHANGED, sent},
        {WM_NCACTIVATE, sent, FALSE},
        {WM_ACTIVATE, sent},
        {WM_KILLFOCUS, sent, 0},
        {WM_DESTROY, sent},
        {WM_NCDESTROY, sent},
        {},
    };
    ok_sequence(pressed_close, "caption close");
    EXPECT_FALSE(IsWindow(box));
}

// The caption OK button can come and go at run time; the caption then shows and answers it.
TEST_F(InputTest, CaptionOkButtonAddedAndRemovedAtRunTime) {
    HWND box = make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 300, 200});
    pump();
    int f = GetSystemMetrics(SM_CXDLGFRAME);
    int h = GetSystemMetrics(SM_CYCAPTION);
    // Without WS_SYSMENU there is no close button, so the OK button takes the rightmost place,
    // where close sits in the test above.
    POINT ok{300 - f - GetSystemMetrics(SM_CXSIZE) / 2, f + h / 2};
    // Counts the IDOK commands since the last call: each match adds 1, and clearing the log keeps
    // one tap from being counted in the next step.
    auto commands = [&] {
        pump();
        int n = 0;
        for (const Logged& l : MessageLog::get().entries())
            n += l.message == WM_COMMAND && l.wp == MAKEWPARAM(IDOK, 0);
        MessageLog::get().clear();
        return n;
    };
    tap(ok.x, ok.y);
    EXPECT_EQ(commands(), 0);
    SetWindowLong(box, GWL_EXSTYLE, GetWindowLong(box, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_CAPTIONOKBTN));
    pump();
    // Each tap hits the same spot, so the clock has to pass the 500 ms limit for the press to be a
    // single one.
    clock_advance(1000);
    tap(ok.x, ok.y);
    EXPECT_EQ(commands(), 1);
    // No pump follows this change before the next tap, unlike after adding the button.
    SetWindowLong(box, GWL_EXSTYLE,
                  GetWindowLong(box, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_CAPTIONOKBTN));
    clock_advance(1000);
    tap(ok.x, ok.y);
    EXPECT_EQ(commands(), 0);
}

} // namespace
} // namespace olza::test
