// Focus, activation, enabling and capture.

#include "user_test.h"

#include <thread>
#include <vector>

namespace olza::test {
namespace {

class FocusTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        m_top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
        m_a = make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, m_top, 0, 1);
        m_b = make(WS_CHILD | WS_VISIBLE, RECT{0, 30, 50, 50}, m_top, 0, 2);
        m_c = make(WS_CHILD | WS_VISIBLE, RECT{0, 60, 50, 80}, m_top, 0, 3);
        pump();
        SetFocus(m_a);
        MessageLog::get().clear();
    }

    static WPARAM wp(HWND h) { return reinterpret_cast<WPARAM>(h); }
    static LPARAM lp(HWND h) { return reinterpret_cast<LPARAM>(h); }

    HWND m_top = nullptr;
    HWND m_a = nullptr;
    HWND m_b = nullptr;
    HWND m_c = nullptr;
};

TEST_F(FocusTest, SetFocusKillsTheOldThenSetsTheNew) {
    HWND focus_during_kill = nullptr;
    set_hook([&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_KILLFOCUS)
            focus_during_kill = GetFocus();
        return false;
    });
    EXPECT_EQ(SetFocus(m_b), m_a);
    const Msg expected[] = {
        {WM_KILLFOCUS, sent | wparam, wp(m_b)},
        {WM_SETFOCUS, sent | wparam, wp(m_a)},
        {},
    };
    ok_sequence(expected, "focus a to b");
    EXPECT_EQ(focus_during_kill, m_b);
    EXPECT_EQ(GetFocus(), m_b);
    EXPECT_EQ(SetFocus(m_b), m_b); // no change, no messages
    static const Msg nothing[] = {{}};
    ok_sequence(nothing, "focus b again");
}

// A message box opened from a WM_KILLFOCUS handler (here: the focus moved to c) must not give
// anybody a second WM_KILLFOCUS or a WM_SETFOCUS it never loses.
TEST_F(FocusTest, FocusMovedInsideKillFocusIsNotDuplicated) {
    set_hook([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_KILLFOCUS && h == m_a)
            SetFocus(m_c);
        return false;
    });
    SetFocus(m_b);
    set_hook({});
    std::vector<std::pair<HWND, UINT>> got;
    for (const Logged& l : MessageLog::get().entries())
        got.push_back({l.hwnd, l.message});
    EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{m_a, WM_KILLFOCUS}, {m_c, WM_SETFOCUS}}));
    EXPECT_EQ(GetFocus(), m_c);
    MessageLog::get().clear();
    SetFocus(m_a);
    got.clear();
    for (const Logged& l : MessageLog::get().entries())
        got.push_back({l.hwnd, l.message});
    EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{m_c, WM_KILLFOCUS}, {m_a, WM_SETFOCUS}}));
}

TEST_F(FocusTest, DisabledWindowsCannotTakeTheFocus) {
    EnableWindow(m_b, FALSE);
    MessageLog::get().clear();
    EXPECT_EQ(SetFocus(m_b), nullptr);
    EXPECT_EQ(GetFocus(), m_a);
    EnableWindow(m_top, FALSE); // takes the focus away from inside
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(m_c), nullptr); // under a disabled parent
}

TEST_F(FocusTest, EnableWindowSequences) {
    EXPECT_FALSE(EnableWindow(m_a, FALSE));
    const Msg disable[] = {
        {WM_KILLFOCUS, sent | wparam, 0},
        {WM_ENABLE, sent | wparam, FALSE},
        {},
    };
    ok_sequence(disable, "disable the focused window");
    EXPECT_FALSE(IsWindowEnabled(m_a));
    EXPECT_TRUE(EnableWindow(m_a, FALSE)); // already disabled: nothing sent
    static const Msg nothing[] = {{}};
    ok_sequence(nothing, "disable again");
    EXPECT_TRUE(EnableWindow(m_a, TRUE));
    static const Msg enable[] = {{WM_ENABLE, sent | wparam, TRUE}, {}};
    ok_sequence(enable, "enable");
    EXPECT_EQ(GetFocus(), nullptr); // enabling does not give the focus back
}

TEST_F(FocusTest, ActivationMovesBetweenTopLevelWindows) {
    HWND other = make(WS_POPUP, RECT{0, 0, 10, 10}); // hidden, created on top
    SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(other, SW_SHOWNA);
    MessageLog::get().clear();
    MessageLog::get().mark_parent(m_top);
    EXPECT_EQ(SetActiveWindow(other), m_top);
    const Msg expected[] = {
        {WM_WINDOWPOSCHANGING, sent}, // raised
        {WM_WINDOWPOSCHANGED, sent},
        {WM_NCACTIVATE, sent | parent | wparam, FALSE},
        {WM_ACTIVATE, sent | parent | wparam | lparam, WA_INACTIVE, lp(other)},
        {WM_NCACTIVATE, sent | wparam, TRUE},
        {WM_ACTIVATE, sent | wparam | lparam, WA_ACTIVE, lp(m_top)},
        {WM_KILLFOCUS, sent | wparam, wp(other)},
        {WM_SETFOCUS, sent | wparam, wp(m_a)},
        {},
    };
    ok_sequence(expected, "activate the other window");
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), other);
    // Focusing a child of the inactive window activates that window first.
    SetFocus(m_b);
    EXPECT_EQ(GetActiveWindow(), m_top);
    EXPECT_EQ(GetFocus(), m_b);
    // A disabled window cannot be activated.
    EnableWindow(other, FALSE);
    EXPECT_EQ(SetActiveWindow(other), nullptr);
    EXPECT_EQ(GetActiveWindow(), m_top);
}

// A window whose WM_ACTIVATE handler keeps the message from the default processing (which gives
// it the focus) still gets the keys once active, whether it was activated or the window above
// it went: the focus does not stay with nobody.
TEST_F(FocusTest, TheFocusFollowsTheActivationThatAHandlerKept) {
    set_hook([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        r = 0;
        return h == m_top && m == WM_ACTIVATE;
    });
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "the window above hidden" : "activated");
        HWND other = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
        ASSERT_EQ(GetActiveWindow(), other);
        ASSERT_EQ(GetFocus(), other);
        if (hide)
            ShowWindow(other, SW_HIDE);
        else
            SetActiveWindow(m_top);
        EXPECT_EQ(GetActiveWindow(), m_top);
        EXPECT_EQ(GetFocus(), m_top);
        DestroyWindow(other);
    }
}

// A window that takes no activation (the instrument's strip) takes no keys either while another
// window is active: a tap on it, or a control of it asking for the focus (a button pressed),
// leaves the active window and its focus alone. With nothing active it may take the focus.
TEST_F(FocusTest, AWindowThatTakesNoActivationTakesNoFocusFromTheActiveWindow) {
    HWND strip =
        make(WS_POPUP | WS_VISIBLE, RECT{0, 560, 480, 640}, nullptr, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    HWND button = make(WS_CHILD | WS_VISIBLE, RECT{400, 0, 480, 80}, strip, 0, 1009);
    pump();
    EXPECT_EQ(GetActiveWindow(), m_top);
    MessageLog::get().clear();
    input_stylus_down(440, 600);
    input_stylus_up(440, 600);
    pump();
    EXPECT_EQ(SetFocus(button), nullptr);
    EXPECT_EQ(GetActiveWindow(), m_top);
    EXPECT_EQ(GetFocus(), m_a);
    for (const Logged& l : MessageLog::get().entries())
        EXPECT_TRUE(l.message != WM_KILLFOCUS && l.message != WM_ACTIVATE && l.message != WM_NCACTIVATE)
            << "message " << l.message;
    DestroyWindow(m_top);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    SetFocus(button);
    EXPECT_EQ(GetFocus(), button) << "nothing was active to keep it";
}

TEST_F(FocusTest, HidingAFocusedChildGivesTheFocusToItsParent) {
    ShowWindow(m_a, SW_HIDE);
    const Msg expected[] = {
        {WM_SHOWWINDOW, sent | wparam, FALSE}, {WM_WINDOWPOSCHANGING, sent},
        {WM_WINDOWPOSCHANGED, sent},           {WM_KILLFOCUS, sent | wparam, wp(m_top)},
        {WM_SETFOCUS, sent | wparam, wp(m_a)}, {},
    };
    ok_sequence(expected, "hide the focused child");
    EXPECT_EQ(GetFocus(), m_top);
}

// When the active window goes, its owner becomes active again (the end of a modal dialog).
TEST_F(FocusTest, DestroyingTheActiveWindowActivatesItsOwner) {
    HWND unrelated = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
    HWND dialog = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, m_top);
    SetWindowPos(unrelated, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), m_top);
    EXPECT_EQ(GetFocus(), m_top);
}

// A screen whose owner takes no activation (the instrument's strip owns the program's screens
// and the video) gives the activation, when it is hidden or destroyed, to the next window that
// shows under it, not to the first from the top: the main window lies under the program's screen
// here, and a window above it all takes nothing.
TEST_F(FocusTest, AClosingScreenHandsTheActivationToTheWindowUnderIt) {
    HWND strip =
        make(WS_POPUP | WS_VISIBLE, RECT{0, 560, 480, 640}, nullptr, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    HWND program = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 560}, strip);
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        HWND video = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 560}, strip);
        HWND aside = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
        SetWindowPos(aside, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetActiveWindow(video);
        SetWindowPos(aside, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_EQ(GetActiveWindow(), video);
        SetWindowPos(m_top, program, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (destroy)
            DestroyWindow(video);
        else
            ShowWindow(video, SW_HIDE);
        EXPECT_EQ(GetActiveWindow(), program);
        DestroyWindow(aside);
        if (!destroy)
            DestroyWindow(video);
    }
}

TEST_F(FocusTest, CaptureChanges) {
    EXPECT_EQ(SetCapture(m_a), nullptr);
    EXPECT_EQ(GetCapture(), m_a);
    EXPECT_EQ(SetCapture(m_b), m_a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<std::pair<HWND, LPARAM>> changed;
    for (const Logged& l : MessageLog::get().entries())
        if (l.message == WM_CAPTURECHANGED)
            changed.push_back({l.hwnd, l.lp});
    EXPECT_EQ(changed, (std::vector<std::pair<HWND, LPARAM>>{{m_a, lp(m_b)}, {m_b, 0}}));
    // Other threads see no capture, focus or active window of this one.
    SetCapture(m_a);
    HWND seen[3] = {m_a, m_a, m_a};
    std::thread([&] {
        seen[0] = GetCapture();
        seen[1] = GetFocus();
        seen[2] = GetActiveWindow();
    }).join();
    EXPECT_EQ(seen[0], nullptr);
    EXPECT_EQ(seen[1], nullptr);
    EXPECT_EQ(seen[2], nullptr);
}

} // namespace
} // namespace olza::test
