// The script front end: a table of scripts run against a small screen of probe controls.

#include "platform/screen/script.h"

#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/device/power.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/init.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/controls.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/focus.h"
#include "platform/user/hotkey.h"
#include "platform/user/menu.h"
#include "platform/user/menu_testing.h"
#include "platform/user/testing.h"
#include "platform/user/timer.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace olza::test {
namespace {

// The loop kinds' controls (further below).
LRESULT CALLBACK looper_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK loop_screen_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK stopper_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

constexpr int kProbe = 100;    // visible, has the focus, owns hot key F13
constexpr int kHidden = 101;   // exists but is not shown
constexpr int kTimed = 102;    // shows "timer" once its 500 ms timer fired
constexpr int kAsker = 103;    // a tap asks in a box; then shows "answer N"
constexpr int kTracer = 104;   // shows a stroke: "down X,Y", " moves" once moved, " up X,Y"
constexpr int kDisabled = 105; // visible, takes no input
constexpr int kMenu = 106;     // a tap opens a menu (One, Sub > Two, Three); then shows "chose N"

// A control that shows what happened to it: "tapped" after a tap, typed characters appended,
// "hot" and "key" on two lines on WM_HOTKEY, "timer" on its timer.
LRESULT CALLBACK probe_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_LBUTTONUP:
        SetWindowText(hwnd, u"tapped");
        return 0;
    case WM_CHAR: {
        std::u16string text = testkit::text_of(hwnd) + static_cast<char16_t>(wparam);
        SetWindowText(hwnd, text.c_str());
        return 0;
    }
    case WM_HOTKEY:
        SetWindowText(hwnd, u"hot\nkey");
        return 0;
    case WM_TIMER:
        KillTimer(hwnd, wparam);
        SetWindowText(hwnd, u"timer");
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wparam, lparam);
    }
}

int g_open = 0;    // loops running now
int g_deepest = 0; // the most loops running at once

LRESULT CALLBACK asker_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_LBUTTONUP) {
        g_deepest = std::max(g_deepest, ++g_open);
        const int answer = MessageBox(hwnd, u"Go on?", u"Question", MB_OKCANCEL);
        --g_open;
        SetWindowText(hwnd, (u"answer " + std::u16string(1, static_cast<char16_t>(u'0' + answer))).c_str());
        return 0;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK tracer_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != WM_LBUTTONDOWN && msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP)
        return DefWindowProc(hwnd, msg, wparam, lparam);
    const std::string at = std::to_string(GET_X_LPARAM(lparam)) + "," + std::to_string(GET_Y_LPARAM(lparam));
    std::u16string text = testkit::text_of(hwnd);
    switch (msg) {
    case WM_LBUTTONDOWN:
        text = from_utf8("down " + at);
        break;
    case WM_MOUSEMOVE:
        if ((wparam & MK_LBUTTON) == 0 || text.ends_with(u"moves"))
            return 0;
        text += u" moves";
        break;
    default:
        text += from_utf8(" up " + at);
        break;
    }
    SetWindowText(hwnd, text.c_str());
    return 0;
}

LRESULT CALLBACK menu_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != WM_LBUTTONUP)
        return DefWindowProc(hwnd, msg, wparam, lparam);
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 2, u"Two");
    AppendMenu(sub, MF_STRING, 3, u"Three");
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, u"One");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr);
    DestroyMenu(menu);
    SetWindowText(hwnd, from_utf8("chose " + std::to_string(chosen)).c_str());
    return 0;
}

void register_classes() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
        wc.lpszClassName = u"ScriptPanel";
        RegisterClass(&wc);
        wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
        const std::pair<WNDPROC, const char16_t*> controls[] = {
            {probe_proc, u"ScriptProbe"},     {asker_proc, u"ScriptAsker"},
            {tracer_proc, u"ScriptTracer"},   {menu_proc, u"ScriptMenu"},
            {looper_proc, u"ScriptLooper"},   {loop_screen_proc, u"ScriptLoopScreen"},
            {stopper_proc, u"ScriptStopper"},
        };
        for (const auto& [proc, name] : controls) {
            wc.lpfnWndProc = proc;
            wc.lpszClassName = name;
            RegisterClass(&wc);
        }
    });
}

class ScriptTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        register_classes();
        build_screen();
    }

    void build_screen() {
        m_panel = CreateWindowEx(0, u"ScriptPanel", u"Panel", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr,
                                 nullptr, nullptr, nullptr);
        m_probe = child(kProbe, 50, 50, true);
        child(kHidden, 50, 150, false);
        HWND timed = child(kTimed, 50, 250, true);
        SetWindowText(timed, u"idle");
        SetTimer(timed, 1, 500, nullptr);
        CreateWindowEx(0, u"ScriptAsker", u"", WS_CHILD | WS_VISIBLE, 50, 350, 100, 50, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kAsker)), nullptr, nullptr);
        CreateWindowEx(0, u"ScriptTracer", u"", WS_CHILD | WS_VISIBLE, 200, 50, 200, 100, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kTracer)), nullptr, nullptr);
        CreateWindowEx(0, u"ScriptMenu", u"", WS_CHILD | WS_VISIBLE, 200, 450, 100, 50, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kMenu)), nullptr, nullptr);
        HWND disabled = child(kDisabled, 200, 250, true);
        SetWindowText(disabled, u"off");
        EnableWindow(disabled, FALSE);
        SetFocus(m_probe);
        RegisterHotKey(m_probe, 7, 0, VK_F13);
        testkit::pump();
    }

    HWND child(int id, int x, int y, bool visible) {
        return CreateWindowEx(0, u"ScriptProbe", u"", WS_CHILD | (visible ? WS_VISIBLE : 0), x, y, 100, 50,
                              m_panel, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }

    static ScriptResult run(const std::string& text, const ScriptOptions& options = {}) {
        std::istringstream in(text);
        return run_script(in, options);
    }

    HWND m_panel = nullptr;
    HWND m_probe = nullptr;
};

TEST_F(ScriptTest, ScriptsRunOrStopAtTheFailingLine) {
    struct Case {
        const char* name;
        const char* script;
        int failing_line; // 0: runs through
        const char* message;
    };
    const Case cases[] = {
        {"tap by id", "tap-id 100\nexpect-text 100 tapped\n", 0, ""},
        {"drag", "drag 210 60 390 140\nexpect-text 104 down 10,10 moves up 190,90\n", 0, ""},
        {"drag without its end", "drag 210 60 390\n", 1, "line 1: missing y"},
        {"tap by point, comments, blanks and CRLF",
         "# a comment\r\n\r\n   tap 60 60  \r\nexpect-text 100 tapped\r\n", 0, ""},
        {"typing", "type Hello, 7\nexpect-text 100 Hello, 7\n", 0, ""},
        {"a key by name", "key a\nkey 5\nexpect-text 100 a5\n", 0, ""},
        {"a hardware key as hot key (a text of two lines)", "key F13\nexpect-text 100 hot\\nkey\n", 0, ""},
        {"wait-for a text of two lines", "key F13\nwait-for hot\\nkey 0\nwait-gone hotkey 0\n", 0, ""},
        {"a text of two lines shown as the script names it", "key F13\nexpect-text 100 hot key\n", 2,
         "line 2: control 100 shows \"hot\\nkey\", expected \"hot key\""},
        {"the manual clock fires the timer",
         "wait 499\nexpect-text 102 idle\nwait 1\nexpect-text 102 timer\n", 0, ""},
        {"expect-text mismatch", "tap-id 100\n\nexpect-text 100 untouched\ntap-id 100\n", 3,
         "line 3: control 100 shows \"tapped\", expected \"untouched\""},
        {"unknown tap-id", "# nothing has id 999\ntap-id 999\n", 2, "line 2: no visible control with id 999"},
        {"hidden control", "tap-id 101\n", 1, "line 1: no visible control with id 101"},
        {"expect-text on an unknown id", "expect-text 5 x\n", 1, "line 1: no visible control with id 5"},
        {"unknown command", "tap 1 1\njump 3\n", 2, "line 2: unknown command \"jump\""},
        {"tap without y", "tap 10\n", 1, "line 1: missing y"},
        {"tap with a word", "tap x 10\n", 1, "line 1: bad x \"x\""},
        {"tap with too much", "tap 1 2 3\n", 1, "line 1: unexpected \"3\" at the end of the line"},
        {"tap-id without id", "tap-id\n", 1, "line 1: missing control id"},
        {"tap in a control from its edges",
         "tap-in 104 10 20\nexpect-text 104 down 10,20 up 10,20\ntap-in 104 -10 -20\n"
         "expect-text 104 down 190,80 up 190,80\n",
         0, ""},
        {"tap-in without y", "tap-in 104 10\n", 1, "line 1: missing y"},
        {"tap by text", "type Go on\ntap-text Go on\nexpect-text 100 tapped\n", 0, ""},
        {"tap-text of a disabled control", "tap-text off\n", 1, "line 1: nothing enabled shows \"off\""},
        {"tap-text without text", "tap-text \n", 1, "line 1: missing text to tap"},
        {"unknown key", "key F25\n", 1, "line 1: unknown key \"F25\""},
        {"key without name", "key\n", 1, "line 1: missing key name"},
        {"type without text", "type\n", 1, "line 1: missing text to type"},
        {"negative wait", "wait -5\n", 1, "line 1: wait of -5 ms is out of range (0 to 600000)"},
        {"wait in words", "wait soon\n", 1, "line 1: bad milliseconds \"soon\""},
        {"shot of no PNG", "shot picture.bmp\n", 1, "line 1: shot file \"picture.bmp\" is not a .png file"},
        {"power nap", "power nap\n", 1, "line 1: power needs suspend or resume, not \"nap\""},
        {"wait-for a text a timer shows", "wait-for timer 1000\nexpect-text 102 timer\n", 0, ""},
        {"wait-for a screen's title", "wait-for Panel 0\n", 0, ""},
        {"wait-for in vain", "wait-for timer 400\n", 1,
         "line 1: nothing visible shows \"timer\" after 400 ms"},
        {"wait-for a text with blanks", "type a b\nwait-for a b\n", 0, ""},
        {"wait-for without text", "wait-for\n", 1, "line 1: missing text to wait for"},
        {"wait-gone until a timer changes the text", "wait-gone idle 1000\nexpect-text 102 timer\n", 0, ""},
        {"wait-gone of a text not shown", "wait-gone nowhere 0\n", 0, ""},
        {"wait-gone in vain", "tap-id 100\nwait-gone tapped 400\n", 2,
         "line 2: \"tapped\" still shows after 400 ms"},
        {"wait-gone without text", "wait-gone\n", 1, "line 1: missing text to wait for"},
        {"wait-for too long", "wait-for x 600001\n", 1,
         "line 1: wait of 600001 ms is out of range (0 to 600000)"},
        {"wait-for-id", "wait-for-id 100\nwait-for-id 102 0\n", 0, ""},
        {"wait-for-id of a hidden control", "wait-for-id 101 50\n", 1,
         "line 1: no visible control with id 101 after 50 ms"},
        {"wait-for-id with a word", "wait-for-id 101 soon\n", 1, "line 1: bad milliseconds \"soon\""},
        {"wait-gone-id of a hidden control", "wait-gone-id 101 0\n", 0, ""},
        {"wait-gone-id in vain", "wait-gone-id 100 50\n", 1,
         "line 1: a control with id 100 still visible after 50 ms"},
        {"wait-enabled", "wait-enabled idle 0\n", 0, ""},
        {"wait-enabled-id", "wait-enabled-id 100 0\n", 0, ""},
        {"wait-enabled-id of a disabled control", "wait-enabled-id 105 50\n", 1,
         "line 1: no enabled control with id 105 after 50 ms"},
        {"wait-enabled-id of a hidden control", "wait-enabled-id 101 50\n", 1,
         "line 1: no enabled control with id 101 after 50 ms"},
        {"wait-enabled of a disabled control", "wait-for off 0\nwait-enabled off 50\n", 2,
         "line 2: nothing enabled shows \"off\" after 50 ms"},
        {"sim without an instrument", "sim aim 1\n", 1,
         "line 1: no simulated instrument to hand \"aim 1\" to"},
        {"sim without a line", "sim\n", 1, "line 1: missing line for the simulated instrument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user_reset_for_tests();
        build_screen();
        ScriptResult r = run(c.script);
        EXPECT_EQ(r.ok, c.failing_line == 0) << r.message;
        EXPECT_EQ(r.line, c.failing_line);
        EXPECT_EQ(r.message, c.message);
    }
}

// A box (any modal loop) opened by a line does not hold the script up: the next lines run inside
// it and can answer it; a box still open when the script ends is cancelled.
TEST_F(ScriptTest, LinesGoOnInsideAModalLoop) {
    ScriptResult r = run("tap-id 103\nkey ENTER\nexpect-text 103 answer 1\n");
    EXPECT_TRUE(r.ok) << r.message;
    r = run("tap-id 103\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(testkit::text_of(GetDlgItem(m_panel, kAsker)), u"answer 2");
    r = run("tap-id 103\nexpect-text 100 nothing\n");
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(testkit::text_of(GetDlgItem(m_panel, kAsker)), u"answer 2");
}

// Outside every modal loop the keys a line presses pass through the program loop's pretranslation
// before they are dispatched, as a person's do: a window watching the characters typed (the
// program menu's access code) sees them, a screen that takes ENTER to move on takes it, and what
// it takes goes no further.
TEST_F(ScriptTest, KeysPassThroughTheProgramLoopsPretranslation) {
    std::u16string seen;
    int keys = 0;
    ScriptOptions options;
    int enters = 0;
    options.pretranslate = [&](MSG* m) {
        if (m->message == WM_KEYDOWN || m->message == WM_KEYUP)
            ++keys;
        if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN)
            return ++enters, true;
        if (m->message != WM_CHAR)
            return false;
        seen += static_cast<char16_t>(m->wParam);
        return m->wParam == u'8';
    };
    std::istringstream in("key 3\ntype 85\nkey 1\nkey ENTER\nexpect-text 100 351\n");
    const ScriptResult r = run_script(in, options);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(seen, u"3851");
    EXPECT_EQ(keys, 10) << "five keys down and up";
    EXPECT_EQ(enters, 1);
}

// A popup menu's loop is no screen's: the lines go on inside it, its items chosen by keys, and a
// script that ends with it open leaves it.
TEST_F(ScriptTest, LinesGoOnInsideAPopupMenu) {
    struct Case {
        const char* script;
        const char16_t* shown;
    };
    const Case cases[] = {
        // The menu opens with its first item highlighted.
        {"tap-id 106\nkey ENTER\n", u"chose 1"},
        {"tap-id 106\nkey DOWN\nkey RIGHT\nkey DOWN\nkey ENTER\nexpect-text 106 chose 3\n", u"chose 3"},
        {"tap-id 106\nkey ESC\n", u"chose 0"},
        {"tap-id 106\n", u"chose 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptResult r = run(c.script);
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(testkit::text_of(GetDlgItem(m_panel, kMenu)), c.shown);
        EXPECT_EQ(menu_tracked(), nullptr);
    }
}

// A popup menu's loop dispatches the keys without any pretranslation: the menu gets a line's
// ENTER even where the program loop's pretranslation would take it (a screen without a loop of
// its own that moves on to its next field), and the program loop gets the keys again after it.
TEST_F(ScriptTest, KeysInAPopupMenuGoToTheMenuNotThroughThePretranslation) {
    ScriptOptions options;
    int taken = 0;
    options.pretranslate = [&](MSG* m) {
        const bool enter = m->message == WM_KEYDOWN && m->wParam == VK_RETURN;
        taken += enter ? 1 : 0;
        return enter;
    };
    std::istringstream in("tap-id 106\nkey DOWN\nkey RIGHT\nkey ENTER\nexpect-text 106 chose 2\nkey ENTER\n");
    const ScriptResult r = run_script(in, options);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(testkit::text_of(GetDlgItem(m_panel, kMenu)), u"chose 2");
    EXPECT_EQ(taken, 1) << "the ENTER after the menu only";
    EXPECT_EQ(menu_tracked(), nullptr);
}

TEST_F(ScriptTest, ShotWritesAPngOfTheScreen) {
    ScriptOptions options;
    options.folder = outside();
    ScriptResult r = run("tap-id 100\nshot shots-a.png\n", options);
    ASSERT_TRUE(r.ok) << r.message;
    std::string bytes = read_host(outside() / "shots-a.png");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    // A folder that does not exist yet is made.
    r = run("shot new-folder/deeper/x.png\n", options);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(std::filesystem::exists(outside() / "new-folder" / "deeper" / "x.png"));

    // A place that cannot take the file (under a file) fails the script at that line.
    r = run("# first\nshot shots-a.png/x.png\n", options);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 2);
    EXPECT_NE(r.message.find("line 2: cannot write"), std::string::npos) << r.message;

    // What the shown screens cut is said beside the picture, and the script goes on.
    HWND short_screen = CreateWindowEx(0, u"ScriptPanel", u"Short", WS_POPUP | WS_VISIBLE, 0, 0, 470, 640,
                                       nullptr, nullptr, nullptr, nullptr);
    testing::internal::CaptureStderr();
    r = run("shot short.png\n", options);
    const std::string said = testing::internal::GetCapturedStderr();
    DestroyWindow(short_screen);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_NE(
        said.find("script: short.png: layout: \"Short\": the screen stops 10 pixels short of its right edge"),
        std::string::npos)
        << said;
}

// With the strict option a shot of a screen that cuts fails its line with what it cuts; a cut
// the script allows passes from then on, and an allowance the next shot does not need fails.
TEST_F(ScriptTest, AStrictShotFailsOnWhatTheScreensCut) {
    ScriptOptions options;
    options.folder = outside();
    options.layout_strict = true;
    ScriptResult r = run("shot whole.png\n", options);
    EXPECT_TRUE(r.ok) << r.message;
    HWND short_screen = CreateWindowEx(0, u"ScriptPanel", u"Short", WS_POPUP | WS_VISIBLE, 0, 0, 470, 640,
                                       nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* script;
        int line; // 0: passes
        const char* message;
    };
    const Case cases[] = {
        {"# a cut\nshot short.png\n", 2,
         "line 2: short.png shows what its screens cut: \"Short\": the screen stops 10 pixels short of its "
         "right "
         "edge"},
        {"allow-cut \"Short\": the screen stops\nshot short.png\n", 0, ""},
        {"allow-cut \"Short\": the screen stops\nshot short.png\nshot again.png\n", 0, ""},
        {"allow-cut \"Short\"\nallow-cut \"Gone\"\nshot short.png\n", 3,
         "line 3: short.png shows nothing the allowance of line 2 (\"\"Gone\"\") allows"},
        {"allow-cut\n", 1, "line 1: missing the finding to allow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testing::internal::CaptureStderr();
        r = run(c.script, options);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.ok, c.line == 0) << r.message;
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
    }
    // A failing shot is checked before its picture is written under its name, so that a test
    // that acts once the shot exists (a kill at a mark) never acts on a cut screen: the picture
    // goes beside it as NAME.cut.png.
    std::filesystem::remove(outside() / "cut.png");
    testing::internal::CaptureStderr();
    r = run("shot cut.png\n", options);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(std::filesystem::exists(outside() / "cut.png"));
    EXPECT_TRUE(std::filesystem::exists(outside() / "cut.cut.png"));
    DestroyWindow(short_screen);
}

// A window that stays on top with controls of the same ids (the instrument's strip) does not
// shadow the active screen's: tap-id and expect-text look in the active window first.
TEST_F(ScriptTest, IdsOfTheActiveWindowComeFirst) {
    HWND strip = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ScriptPanel", u"Strip",
                                WS_POPUP | WS_VISIBLE, 0, 600, 480, 40, nullptr, nullptr, nullptr, nullptr);
    HWND shadow = CreateWindowEx(0, u"ScriptProbe", u"strip's", WS_CHILD | WS_VISIBLE, 0, 0, 100, 40, strip,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(kProbe)), nullptr, nullptr);
    SetActiveWindow(m_panel);
    testkit::pump();
    ScriptResult r = run("tap-id 100\nexpect-text 100 tapped\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(testkit::text_of(shadow), u"strip's");
    // An id the active window lacks is still found in the others.
    DestroyWindow(m_probe);
    r = run("tap-id 100\nexpect-text 100 tapped\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(testkit::text_of(shadow), u"tapped");
}

// Every editable combo box holds an edit of its own with id 1001: it is part of the box, not a
// control of the screen, and never shadows the screen's own control 1001 (a button after the box).
TEST_F(ScriptTest, AComboBoxsOwnEditIsNoControlOfTheScreen) {
    HWND combo =
        CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 50, 500, 150, 120, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(1044)), nullptr, nullptr);
    ASSERT_NE(GetDlgItem(combo, 1001), nullptr);
    HWND button = child(1001, 250, 500, true);
    SetActiveWindow(m_panel);
    testkit::pump();
    const ScriptResult r = run("tap-id 1001\nexpect-text 1001 tapped\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(testkit::text_of(button), u"tapped");
    EXPECT_EQ(testkit::text_of(combo), u"");
}

// A screen taking its OK in its caption: shows the commands it gets ("1" for OK) and "closed" for
// its close button, which leaves it open.
LRESULT CALLBACK caption_ok_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_COMMAND) {
        SetWindowText(hwnd, from_utf8(std::to_string(LOWORD(wparam))).c_str());
        return 0;
    }
    if (msg == WM_CLOSE) {
        SetWindowText(hwnd, u"closed");
        return 0;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

// tap-ok taps the OK button of the active window's caption wherever the window's width puts it;
// a window without one fails the line.
TEST_F(ScriptTest, TapOkTapsTheCaptionsOkWhereverItLies) {
    WNDCLASS wc{};
    wc.lpfnWndProc = caption_ok_proc;
    wc.lpszClassName = u"ScriptOkScreen";
    RegisterClass(&wc);
    struct Case {
        int x, width;
        DWORD style, ex_style;
        const char* shows;
        const char* message;
    };
    const DWORD framed = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    const Case cases[] = {
        {0, 468, framed | WS_SYSMENU, WS_EX_CAPTIONOKBTN, "1", ""},
        {40, 200, framed | WS_SYSMENU, WS_EX_CAPTIONOKBTN, "1", ""},
        {0, 480, framed, WS_EX_CAPTIONOKBTN, "1", ""},
        {0, 468, framed | WS_SYSMENU, 0, "Screen",
         "line 1: the active window \"Screen\" has no OK in its caption"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.width << " " << c.ex_style);
        HWND screen = CreateWindowEx(c.ex_style, u"ScriptOkScreen", u"Screen", c.style, c.x, 30, c.width, 300,
                                     nullptr, nullptr, nullptr, nullptr);
        SetActiveWindow(screen);
        testkit::pump();
        ScriptResult r = run("tap-ok\n");
        EXPECT_EQ(r.ok, *c.message == 0) << r.message;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(testkit::text_of(screen), from_utf8(c.shows));
        DestroyWindow(screen);
    }
    EXPECT_EQ(run("tap-ok 3\n").message, "line 1: unexpected \"3\" at the end of the line");
}

void add_tabs(HWND tabs, std::initializer_list<const char16_t*> texts) {
    for (const char16_t* text : texts) {
        TCITEM tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char16_t*>(text);
        SendMessage(tabs, TCM_INSERTITEM, SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0),
                    reinterpret_cast<LPARAM>(&tab));
    }
}

// tap-row taps a row of a list box or a list view by its number, scrolled into view; it selects
// that row. tap-tab likewise a tab of a tab control. A row or tab past the end, or a control of
// another kind, fails the line.
TEST_F(ScriptTest, TapRowAndTapTabSelectARowOrATab) {
    register_standard_controls();
    InitCommonControls();
    constexpr int kBox = 110;
    constexpr int kView = 111;
    HWND box =
        CreateWindowEx(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 320, 160, 150,
                       100, m_panel, reinterpret_cast<HMENU>(static_cast<intptr_t>(kBox)), nullptr, nullptr);
    HWND view =
        CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 320, 300, 150, 120, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kView)), nullptr, nullptr);
    char16_t heading[] = u"No";
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 400, heading, 0, 0, 0, 0};
    SendMessage(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 30; ++i) {
        std::u16string text = from_utf8("row " + std::to_string(i + 1));
        SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text.data();
        SendMessage(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    constexpr int kTabs = 112;
    HWND tabs = CreateWindowEx(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE, 20, 440, 170, 40, m_panel,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kTabs)), nullptr, nullptr);
    add_tabs(tabs, {u"TS", u"Pole", u"Long third"});
    testkit::pump();
    struct Case {
        const char* script;
        HWND list;
        int selected; // from 0
        const char* message;
    };
    const Case cases[] = {
        {"tap-row 110 2\n", box, 1, ""},
        {"tap-row 110 27\n", box, 26, ""}, // below the rows shown
        {"tap-row 111 1\n", view, 0, ""},
        {"tap-row 111 25\n", view, 24, ""},
        {"tap-row 110 31\n", box, 26, "line 1: list 110 has 30 rows, no row 31"},
        {"tap-row 111 0\n", view, 24, "line 1: list 111 has 30 rows, no row 0"},
        {"tap-row 100 1\n", box, 26, "line 1: control 100 is no list"},
        {"tap-row 110\n", box, 26, "line 1: missing row"},
        {"tap-tab 112 3\n", tabs, 2, ""},
        {"tap-tab 112 2\n", tabs, 1, ""},
        {"tap-tab 112 4\n", tabs, 1, "line 1: tab control 112 has 3 tabs, no tab 4"},
        {"tap-tab 110 1\n", tabs, 1, "line 1: control 110 is no tab control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptResult r = run(c.script);
        EXPECT_EQ(r.ok, *c.message == 0) << r.message;
        EXPECT_EQ(r.message, c.message);
        const LRESULT selected =
            c.list == box    ? SendMessage(box, LB_GETCURSEL, 0, 0)
            : c.list == tabs ? SendMessage(tabs, TCM_GETCURSEL, 0, 0)
                             : SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
        EXPECT_EQ(selected, c.selected);
    }
}

// A list a screen fills on a timer once it shows: wait-rows waits for its rows (on the manual
// clock, as long as the timer takes), then tap-row finds them; a list that stays short fails the
// line after its limit, and a control that is no list fails it at once.
TEST_F(ScriptTest, WaitRowsWaitsForTheRowsATimerFills) {
    register_standard_controls();
    constexpr int kLate = 120;
    HWND box =
        CreateWindowEx(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 320, 160, 150, 100, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kLate)), nullptr, nullptr);
    SetTimer(box, 1, 300, [](HWND list, UINT, UINT_PTR id, DWORD) {
        KillTimer(list, id);
        for (const char16_t* text : {u"one", u"two", u"three"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    });
    testkit::pump();
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"tap-row 120 3\n", "line 1: list 120 has 0 rows, no row 3"},
        {"wait-rows 120 3 1000\ntap-row 120 3\n", ""},
        {"wait-rows 120 4 200\n", "line 1: list 120 has fewer than 4 rows after 200 ms"},
        {"wait-rows 100 1\n", "line 1: control 100 is no list"},
        {"wait-rows 120\n", "line 1: missing rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptResult r = run(c.script);
        EXPECT_EQ(r.ok, *c.message == 0) << r.message;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 2);
}

// A camera's view: black until its timer brings the first frame, a red patch in its middle.
LRESULT CALLBACK camera_view_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_TIMER:
        KillTimer(hwnd, wparam);
        SetWindowText(hwnd, u"frame");
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all{0, 0, 100, 100}, patch{40, 40, 60, 60};
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, black);
        if (GetWindowTextLength(hwnd) > 0)
            FillRect(dc, &patch, red);
        DeleteObject(black);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wparam, lparam);
    }
}

// A picture a device sends, that no control tells of: wait-picture waits until the screen's
// rectangle shows more than one colour (on the manual clock, as long as the frame takes); a
// rectangle that stays plain fails the line after its limit, and bad corners fail it at once.
TEST_F(ScriptTest, WaitPictureWaitsForTheFirstFrame) {
    WNDCLASS wc{};
    wc.lpfnWndProc = camera_view_proc;
    wc.lpszClassName = u"ScriptCameraView";
    RegisterClass(&wc);
    HWND view = CreateWindowEx(0, u"ScriptCameraView", u"", WS_CHILD | WS_VISIBLE, 330, 300, 100, 100,
                               m_panel, nullptr, nullptr, nullptr);
    SetTimer(view, 1, 300, nullptr);
    testkit::pump();
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait-picture 330 300 429 399 200\n",
         "line 1: the screen from 330 300 to 429 399 still shows one colour "
         "after 200 ms"},
        {"wait-picture 330 300 429\n", "line 1: missing bottom"},
        {"wait-picture 429 300 330 399\n",
         "line 1: the picture's first corner must be above and left of its second"},
        {"wait-picture 330 300 429 399 1000\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptResult r = run(c.script);
        EXPECT_EQ(r.ok, *c.message == 0) << r.message;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_EQ(testkit::text_of(view), u"frame");
}

// tap-tab takes the tab control with the id even where another control with that id comes first
// (the main frame's tabs and the page under them share their id), and also when the tab control
// is a control view of the class library, whose class is made from the tab control's.
TEST_F(ScriptTest, TapTabFindsTheMainFramesTabsWhereAPageSharesTheirId) {
    InitCommonControls();
    constexpr int kShared = 0xE900;
    WNDCLASS view{};
    ASSERT_TRUE(GetClassInfo(nullptr, WC_TABCONTROL, &view));
    view.lpszClassName = u"OlzaView:SysTabControl32";
    RegisterClass(&view);
    // The page comes first in the windows' order, the tabs after it.
    HWND page = CreateWindowEx(0, u"ScriptPanel", u"", WS_CHILD | WS_VISIBLE, 20, 480, 200, 60, m_panel,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kShared)), nullptr, nullptr);
    HWND tabs = CreateWindowEx(0, view.lpszClassName, u"", WS_CHILD | WS_VISIBLE, 20, 420, 300, 40, m_panel,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(kShared)), nullptr, nullptr);
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    add_tabs(tabs, {u"プログラム選択", u"作業記録", u"ＵＴＬ"});
    testkit::pump();
    for (int n : {2, 3, 1}) {
        SCOPED_TRACE(n);
        ScriptResult r = run("tap-tab " + std::to_string(kShared) + " " + std::to_string(n) + "\n");
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), n - 1);
    }
    DestroyWindow(tabs);
    DestroyWindow(page);
}

// Two windows shown together in one screen whose controls share an id (a page and the status
// window docked under it): `tap-id ID beside OTHER` taps the one in the window holding OTHER,
// whichever lies first; a holder that is not shown, or holds no such id, fails the line.
TEST_F(ScriptTest, TapIdBesideAControlNamesItsWindow) {
    const auto holder = [&](int x, int y) {
        return CreateWindowEx(0, u"ScriptPanel", u"", WS_CHILD | WS_VISIBLE, x, y, 200, 100, m_panel, nullptr,
                              nullptr, nullptr);
    };
    const auto in = [](HWND parent, int id, int x) {
        return CreateWindowEx(0, u"ScriptProbe", u"", WS_CHILD | WS_VISIBLE, x, 10, 60, 40, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    };
    HWND status = holder(250, 500);
    HWND page = holder(20, 500);
    HWND statusShared = in(status, 300, 10);
    in(status, 302, 100);
    HWND pageShared = in(page, 300, 10);
    HWND pageOwn = in(page, 301, 100);
    SetActiveWindow(m_panel);
    testkit::pump();
    struct Case {
        const char* script;
        HWND tapped; // nullptr: the line fails with `message`
        const char* message;
    };
    const Case cases[] = {
        {"tap-id 300 beside 301\n", pageShared, ""},
        {"tap-id 300 beside 302\n", statusShared, ""},
        {"tap-id 300 beside 999\n", nullptr,
         "line 1: no visible control with id 300 beside a control with id 999"},
        {"tap-id 302 beside 301\n", nullptr,
         "line 1: no visible control with id 302 beside a control with id 301"},
        {"tap-id 300 near 301\n", nullptr, "line 1: tap-id takes \"beside ID\" after its id, not \"near\""},
        {"tap-id 300 beside\n", nullptr, "line 1: missing control id"},
        {"tap-id 300 beside 301 2\n", nullptr, "line 1: unexpected \"2\" at the end of the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetWindowText(statusShared, u"");
        SetWindowText(pageShared, u"");
        ScriptResult r = run(c.script);
        EXPECT_EQ(r.ok, c.tapped != nullptr) << r.message;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(testkit::text_of(pageShared), c.tapped == pageShared ? u"tapped" : u"");
        EXPECT_EQ(testkit::text_of(statusShared), c.tapped == statusShared ? u"tapped" : u"");
    }
    // The holder hidden: its control is not beside anything visible.
    ShowWindow(pageOwn, SW_HIDE);
    EXPECT_FALSE(run("tap-id 300 beside 301\n").ok);
}

// A screen that only its own buttons end (Enter and Cancel do nothing) is left by its "終了"
// once a Cancel and an OK went unheeded, as a user leaves it; a disabled "終了" is not pressed.
constexpr WORD kExit = 1001;
constexpr WORD kOther = 1002;
constexpr DWORD kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const DialogControl kExitControls[] = {
    {WC_BUTTON, {u"終了", 0}, kExit, kPush, 0, 0, 8, 8, 40, 16},
    {WC_BUTTON, {u"検索", 0}, kOther, kPush, 0, 0, 52, 8, 40, 16},
};
std::vector<WORD> g_commands;
bool g_exit_disabled = false;
INT_PTR g_exit_result = 0;

INT_PTR CALLBACK own_exit_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
        EnableWindow(GetDlgItem(dialog, kExit), !g_exit_disabled);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    g_commands.push_back(LOWORD(wparam));
    if (LOWORD(wparam) == kExit)
        EndDialog(dialog, 129);
    // A screen that takes no exit at all is ended by the test once the driver gave up on it.
    if (g_commands.size() >= 6)
        EndDialog(dialog, -2);
    return TRUE;
}

void CALLBACK open_own_exit_screen(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    t.cx = 100;
    t.cy = 40;
    t.font_size = 9;
    t.font_face = u"ＭＳ ゴシック";
    t.control_data = kExitControls;
    t.control_count = std::size(kExitControls);
    g_exit_result = DialogBoxIndirectParam(nullptr, &t, hwnd, own_exit_proc, 0);
}

TEST_F(ScriptTest, AScreenThatTakesNoCancelIsLeftByItsOwnExit) {
    register_standard_controls();
    struct Case {
        const char* name;
        bool exit_disabled;
        std::vector<WORD> commands;
        INT_PTR result;
    };
    const Case cases[] = {
        {"終了 after Cancel and OK", false, {IDCANCEL, IDOK, kExit}, 129},
        {"a disabled 終了 is not pressed", true, {IDCANCEL, IDOK, IDCANCEL, IDOK, IDCANCEL, IDOK}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user_reset_for_tests();
        build_screen();
        g_commands.clear();
        g_exit_disabled = c.exit_disabled;
        g_exit_result = 0;
        SetTimer(m_panel, 9, 100, open_own_exit_screen);
        ScriptResult r = run("wait-for 検索 2000\n");
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(g_commands, c.commands);
        EXPECT_EQ(g_exit_result, c.result);
    }
}

// sim lines go to the simulated instrument the options name; its error fails the line.
TEST_F(ScriptTest, SimLinesGoToTheInstrument) {
    std::vector<std::string> lines;
    ScriptOptions options;
    options.sim = [&](const std::string& line) {
        lines.push_back(line);
        return line == "aim 9" ? std::string("error: no target 9") : std::string("ok");
    };
    ScriptResult r = run("sim aim 1\nsim station 1 2 3 1.5  \nsim aim 9\nsim aim 2\n", options);
    EXPECT_EQ(r.line, 3);
    EXPECT_EQ(r.message, "line 3: the simulated instrument answered \"error: no target 9\" to \"aim 9\"");
    EXPECT_EQ(lines, (std::vector<std::string>{"aim 1", "station 1 2 3 1.5", "aim 9"}));
}

// A box that opens while a line waits does not cut the wait short: the wait goes on inside the
// box's loop, and the next line (which answers the box) runs only once the wait is over.
uint64_t g_box_opened = 0, g_box_closed = 0;
int g_box_answer = 0;
void CALLBACK late_box(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    g_box_opened = clock_now_ms();
    g_box_answer = MessageBox(hwnd, u"Late", u"Question", MB_OKCANCEL);
    g_box_closed = clock_now_ms();
}

TEST_F(ScriptTest, AWaitGoesOnInsideABoxThatOpensMeanwhile) {
    const uint64_t start = clock_now_ms();
    SetTimer(m_panel, 9, 300, late_box); // the probe's own timer shows "timer" at 500 ms
    ScriptResult r = run("wait-for timer 2000\nkey ENTER\nexpect-text 102 timer\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(g_box_answer, IDOK);
    EXPECT_GE(g_box_opened - start, 300u);
    EXPECT_GE(g_box_closed - start, 500u) << "the box was answered before the wait was over";

    // A wait that runs out inside the box fails its line; the box is closed.
    g_box_answer = 0;
    user_reset_for_tests();
    build_screen();
    SetTimer(m_panel, 9, 100, late_box);
    r = run("wait-for never 400\nkey ENTER\n");
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(r.message, "line 1: nothing visible shows \"never\" after 400 ms; the screen shows \"Question "
                         "| Late | OK | キャンセル\"");
    EXPECT_EQ(g_box_answer, IDCANCEL);
}

// A box nobody expected fails the script with its text, and one that takes neither Cancel nor OK
// (Yes and No) is ended after one try each way, so that the run ends instead of waiting for good.
void CALLBACK yes_no_box(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    g_box_answer = MessageBox(hwnd, u"Overwrite the station?", u"Station", MB_YESNO);
}

TEST_F(ScriptTest, AnUnexpectedBoxFailsTheScriptWithItsText) {
    SetTimer(m_panel, 9, 100, yes_no_box);
    g_box_answer = 0;
    ScriptResult r = run("wait-for never 400\nkey ENTER\n");
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(r.message, "line 1: nothing visible shows \"never\" after 400 ms; the screen shows \"Station | "
                         "Overwrite the station? | はい | いいえ\"");
    EXPECT_EQ(g_box_answer, IDCANCEL);
}

// A wait that begins inside a box does not keep the box open: the box may end meanwhile (here
// a timer answers it at 300 ms), and the wait goes on in the loop outside, or in the next box
// (a second one at 400 ms), where the next lines run once the wait is over.
void CALLBACK answer_active_box(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
}

TEST_F(ScriptTest, AWaitBegunInABoxGoesOnAfterTheBoxHasEnded) {
    const uint64_t start = clock_now_ms();
    SetTimer(m_panel, 8, 300, answer_active_box);
    ScriptResult r = run("tap-id 103\nwait-for answer 1 2000\nexpect-text 103 answer 1\n");
    EXPECT_TRUE(r.ok) << r.message;

    g_box_answer = 0;
    user_reset_for_tests();
    build_screen();
    SetTimer(m_panel, 8, 300, answer_active_box);
    SetTimer(m_panel, 9, 400, late_box);
    r = run("tap-id 103\nwait-for Late 2000\nexpect-text 103 answer 1\nkey ENTER\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(g_box_answer, IDOK);
    EXPECT_GE(g_box_opened - start, 400u);
}

// A script made ready before the program starts answers a box that opens before it runs (a box
// during start-up), then plays the rest.
TEST_F(ScriptTest, AScriptMadeReadyAnswersABoxBeforeItRuns) {
    std::istringstream in("key ENTER\nexpect-text 103 answer 1\n");
    Script script(in, {});
    testkit::tap(GetDlgItem(m_panel, kAsker));
    EXPECT_EQ(testkit::text_of(GetDlgItem(m_panel, kAsker)), u"answer 1");
    ScriptResult r = script.run();
    EXPECT_TRUE(r.ok) << r.message;
}

// The kinds of loop a line can open, each running until the script's end cancels it: a line that
// waits in vain inside any of them, however deeply nested, fails with its number and does not
// hold the run. A looper control (id 107) opens the kind of loop the case names.
enum class LoopKind {
    box,           // the dialog manager's loop (a message box)
    screen,        // the class library's loop of a screen (RunModalLoop)
    hidden,        // the same loop of a screen that hid itself and goes on waiting
    box_inside,    // a box opened by a line inside such a screen (a button with id 108)
    screen_inside, // a screen opened by a line inside such a screen (its own looper, id 109)
    raw,           // a program's own loop that never says it is idle
};
constexpr int kLooper = 107;
constexpr int kInnerAsker = 108;
constexpr int kInnerLooper = 109;
LoopKind g_kind = LoopKind::box;
std::map<HWND, CWnd*> g_screens; // the screens whose loops run, inner ones too
bool g_rescued = false;          // the test had to end a loop the script left waiting
bool g_raw_running = false;      // the raw loop runs until cleared
HWND g_loop_window = nullptr;    // the screen of the loop running now

LRESULT CALLBACK loop_screen_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_COMMAND && (LOWORD(wparam) == IDCANCEL || LOWORD(wparam) == IDOK)) {
        if (g_kind == LoopKind::raw)
            g_raw_running = false;
        else if (const auto it = g_screens.find(hwnd); it != g_screens.end())
            it->second->EndModalLoop(LOWORD(wparam));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

void run_loop_screen(HWND owner) {
    const bool hidden = g_kind == LoopKind::hidden;
    HWND screen = CreateWindowEx(0, u"ScriptLoopScreen", u"Loop screen", WS_POPUP | (hidden ? 0 : WS_VISIBLE),
                                 0, 0, 480, 320, owner, nullptr, nullptr, nullptr);
    CreateWindowEx(0, u"ScriptAsker", u"", WS_CHILD | WS_VISIBLE, 50, 50, 100, 50, screen,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(kInnerAsker)), nullptr, nullptr);
    if (g_kind == LoopKind::screen_inside)
        CreateWindowEx(0, u"ScriptLooper", u"", WS_CHILD | WS_VISIBLE, 200, 50, 100, 50, screen,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kInnerLooper)), nullptr, nullptr);
    // Ends a loop nothing else ended, well after the script should have (30 s, which only a
    // broken run reaches): the test then fails instead of hanging.
    std::jthread rescue([screen](std::stop_token stop) {
        for (int i = 0; i < 3000 && !stop.stop_requested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!stop.stop_requested()) {
            g_rescued = true;
            PostMessage(screen, WM_COMMAND, IDCANCEL, 0);
        }
    });
    g_deepest = std::max(g_deepest, ++g_open);
    g_loop_window = screen;
    if (g_kind == LoopKind::raw) {
        g_raw_running = true;
        MSG m{};
        while (g_raw_running && GetMessage(&m, nullptr, 0, 0) > 0)
            DispatchMessage(&m);
    } else {
        CWnd wnd;
        wnd.Attach(screen);
        g_screens[screen] = &wnd;
        wnd.RunModalLoop(0);
        g_screens.erase(screen);
        wnd.Detach();
    }
    --g_open;
    rescue.request_stop();
    DestroyWindow(screen);
}

LRESULT CALLBACK looper_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg != WM_LBUTTONUP)
        return DefWindowProc(hwnd, msg, wparam, lparam);
    if (g_kind == LoopKind::box) {
        g_deepest = std::max(g_deepest, ++g_open);
        MessageBox(hwnd, u"Loop", u"Question", MB_OKCANCEL);
        --g_open;
    } else {
        run_loop_screen(GetParent(hwnd));
    }
    return 0;
}

// A case's start: the looper on the panel, opening loops of `kind`; none opened yet.
void prepare_loops(HWND panel, LoopKind kind) {
    CreateWindowEx(0, u"ScriptLooper", u"", WS_CHILD | WS_VISIBLE, 300, 350, 100, 50, panel,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(kLooper)), nullptr, nullptr);
    g_kind = kind;
    g_rescued = false;
    g_deepest = 0;
}

// The script's end cancels what is still open; the test never had to.
void expect_loops_closed() {
    for (int i = 0; i < 1000 && g_open > 0; ++i) { // 10 s: only a broken run
        testkit::pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(g_open, 0);
    EXPECT_FALSE(g_rescued) << "the loop held the script until the test ended it";
    EXPECT_EQ(menu_tracked(), nullptr);
}

TEST_F(ScriptTest, AWaitInVainFailsItsLineInEveryKindOfLoop) {
    struct Case {
        const char* name;
        LoopKind kind;
        const char* script;
        int failing_line;
        int depth; // loops open inside one another when the wait began
    };
    const Case cases[] = {
        {"the script's own loop", LoopKind::box, "wait-for never 300\n", 1, 0},
        {"a box", LoopKind::box, "tap-id 107\nwait-for never 300\n", 2, 1},
        {"a screen", LoopKind::screen, "tap-id 107\nwait-for Loop screen 0\nwait-for never 300\n", 3, 1},
        {"a hidden screen", LoopKind::hidden, "tap-id 107\nwait-gone Loop screen 0\nwait-for never 300\n", 3,
         1},
        {"a box inside a screen", LoopKind::box_inside,
         "tap-id 107\ntap-id 108\nwait-for Go on? 0\nwait-for never 300\n", 4, 2},
        {"a screen inside a screen", LoopKind::screen_inside,
         "tap-id 107\nwait-for Loop screen 0\ntap-id 109\nwait-for never 300\n", 4, 2},
        {"a box inside a screen inside a screen", LoopKind::screen_inside,
         "tap-id 107\ntap-id 109\ntap-id 108\nwait-for Go on? 0\nwait-for never 300\n", 5, 3},
        {"a popup menu", LoopKind::box, "tap-id 106\nwait-for never 300\n", 2, 0},
        {"a wait begun in a screen, the screen ended meanwhile", LoopKind::screen,
         "tap-id 107\nwait-for never 300\n", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user_reset_for_tests();
        build_screen();
        prepare_loops(m_panel, c.kind);
        const ScriptResult r = run(c.script);
        EXPECT_EQ(r.line, c.failing_line) << r.message;
        EXPECT_EQ(g_deepest, c.depth);
        // What follows names what the screen shows at the time.
        const std::string said =
            "line " + std::to_string(c.failing_line) + ": nothing visible shows \"never\" after 300 ms";
        EXPECT_EQ(r.message.substr(0, said.size()), said);
        expect_loops_closed();
    }
}

// A stop (the program asked to end, by a signal) that comes while a line waits, in any kind of
// loop however deeply nested, cuts the wait short and ends the script, its result saying so with
// the waiting line; the screens still open are closed. The stop comes as the wait looks at the
// screen: a stopper control asks for it when its text is read while the case's loops are open.
constexpr int kStopper = 110;
bool g_stop = false;
std::function<bool()> g_stop_when;

LRESULT CALLBACK stopper_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_GETTEXTLENGTH && g_stop_when && g_stop_when())
        g_stop = true;
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

TEST_F(ScriptTest, AStopCutsAWaitShortInEveryKindOfLoop) {
    struct Case {
        const char* name;
        LoopKind kind;
        const char* script;
        int line;  // the waiting line
        int depth; // loops open inside one another when the wait began
        bool menu; // the wait runs in a popup menu's loop
    };
    const Case cases[] = {
        {"the script's own loop", LoopKind::box, "wait-for never 20000\n", 1, 0, false},
        {"a box", LoopKind::box, "tap-id 107\nwait-for never 20000\n", 2, 1, false},
        {"a screen", LoopKind::screen, "tap-id 107\nwait-for never 20000\n", 2, 1, false},
        {"a hidden screen", LoopKind::hidden, "tap-id 107\nwait-for never 20000\n", 2, 1, false},
        {"a box inside a screen", LoopKind::box_inside, "tap-id 107\ntap-id 108\nwait-for never 20000\n", 3,
         2, false},
        {"a popup menu", LoopKind::box, "tap-id 106\nwait-for never 20000\n", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user_reset_for_tests();
        build_screen();
        prepare_loops(m_panel, c.kind);
        CreateWindowEx(0, u"ScriptStopper", u"", WS_CHILD | WS_VISIBLE, 350, 550, 100, 50, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kStopper)), nullptr, nullptr);
        g_stop = false;
        g_stop_when = [&c] { return g_open == c.depth && (!c.menu || menu_tracked() != nullptr); };
        ScriptOptions options;
        options.stopping = [] { return g_stop; };
        const ScriptResult r = run(c.script, options);
        g_stop_when = nullptr;
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.stopped) << r.message;
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.message,
                  "line " + std::to_string(c.line) + ": its wait cut short, as the program was asked to end");
        EXPECT_EQ(g_deepest, c.depth);
        expect_loops_closed();
    }
}

// A stop that came between lines: the next line is not run, and the result names it.
TEST_F(ScriptTest, AStopBetweenLinesRunsNoFurtherLine) {
    ScriptOptions options;
    options.stopping = [this] { return testkit::text_of(m_probe) == u"tapped"; };
    const ScriptResult r = run("tap-id 100\n# the tap asked for the stop\n\ntype x\n", options);
    EXPECT_TRUE(r.stopped) << r.message;
    EXPECT_EQ(r.line, 4);
    EXPECT_EQ(r.message, "line 4: not run, as the program was asked to end");
    EXPECT_EQ(testkit::text_of(m_probe), u"tapped");
}

// A loop that never says it is idle (a program's own GetMessage loop) runs no line and goes on
// with no wait: the overseer reports the line that cannot go on, once its stall limit (a line) or
// its wait's limit and the grace (a wait) are over, instead of leaving the run hanging.
void CALLBACK open_raw_loop(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    run_loop_screen(hwnd);
}

TEST_F(ScriptTest, AScriptNoLoopLetsGoOnIsReportedOverdue) {
    struct Case {
        const char* name;
        const char* script;
        bool timer; // the raw loop opens from a timer while line 1 waits
        std::string message;
    };
    const Case cases[] = {
        {"a line that opened the loop", "tap-id 107\nwait-for never 300\n", false,
         "line 1: the line did not end, and no screen let the script go on"},
        {"a wait the loop cut off", "wait-for never 300\n", true,
         "line 1: nothing visible shows \"never\" after 300 ms (no screen went on with the wait)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user_reset_for_tests();
        build_screen();
        CreateWindowEx(0, u"ScriptLooper", u"", WS_CHILD | WS_VISIBLE, 300, 350, 100, 50, m_panel,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(kLooper)), nullptr, nullptr);
        g_kind = LoopKind::raw;
        g_rescued = false;
        if (c.timer)
            SetTimer(m_panel, 9, 100, open_raw_loop);
        std::mutex lock;
        std::vector<ScriptResult> reported;
        ScriptOptions options;
        options.overdue_grace = std::chrono::milliseconds(200);
        options.stall_limit = std::chrono::milliseconds(200);
        options.overdue = [&](const ScriptResult& r) {
            std::lock_guard lk(lock);
            reported.push_back(r);
            // olza ends the run here; the test ends the loop so that it can go on.
            g_raw_running = false;
            PostMessage(g_loop_window, WM_NULL, 0, 0);
        };
        run(c.script, options);
        std::lock_guard lk(lock);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].line, 1);
        EXPECT_EQ(reported[0].message, c.message);
        EXPECT_FALSE(g_rescued);
    }
}

TEST_F(ScriptTest, PowerCommandsNotifyTheQueues) {
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), MSGQUEUE_ALLOW_BROKEN, 20, 538, TRUE};
    HANDLE queue = CreateMsgQueue(nullptr, &options);
    HANDLE notes = RequestPowerNotifications(queue, PBT_TRANSITION | PBT_RESUME);
    ScriptResult r = run("power suspend\npower resume\n");
    EXPECT_TRUE(r.ok) << r.message;
    std::vector<DWORD> kinds;
    BYTE buffer[538];
    DWORD read = 0, flags = 0;
    while (ReadMsgQueue(queue, buffer, sizeof(buffer), &read, 0, &flags)) {
        POWER_BROADCAST b{};
        std::memcpy(&b, buffer, 12);
        kinds.push_back(b.Message);
    }
    EXPECT_EQ(kinds, (std::vector<DWORD>{PBT_TRANSITION, PBT_RESUME, PBT_TRANSITION}));
    StopPowerNotifications(notes);
    CloseMsgQueue(queue);
}

} // namespace
} // namespace olza::test
