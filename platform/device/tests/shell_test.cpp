// The shell's windows on the screen: the input panel host and the taskbar with its properties
// dialog, driven as the suite drives them.

#include "platform/core/constants.h"
#include "platform/device/sip.h"
#include "platform/device/sip_host.h"
#include "platform/device/sip_panel.h"
#include "platform/device/sip_testing.h"
#include "platform/device/taskbar.h"
#include "platform/device/tests/sip_test_im.h"
#include "platform/gdi/gdi.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/button.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/screen_font.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::test {
namespace {

RECT window_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// The rectangle starts as zeros, so a failed query shows up as a wrong work area in the caller's
// check.
RECT work_area() {
    RECT r{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

void expect_rect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// The test method's panel, centred at the bottom.
constexpr LONG kLeft = (480 - kTestImWidth) / 2;
// With the 240 wide test panel on the 480 wide screen, kLeft is (480 - 240) / 2 = 120 and kRight
// is 360.
constexpr LONG kRight = kLeft + kTestImWidth;

bool topmost(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Leaves every message to the default handling, so focus and activation in these tests are not
// altered by the application window itself.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Fixture for the input panel and the taskbar. Each test starts the host or the taskbar it needs,
// and TearDown stops both whether or not they were started, so neither window nor a changed input
// panel state carries over to the next test.
class ShellTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The reset comes before the install, so that the test method is set up on a clean state.
        sip_reset_for_tests();
        // The panel shows a method that can be loaded: the test library's 240 x 80 one.
        ASSERT_TRUE(sip_install_input_methods({{u"Test A", kTestImA, kTestImServer}}, false));
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = u"ShellTestApp";
        WNDCLASS existing{};
        // A window class can outlive the test that registered it, and registering the same name
        // twice fails, so it is registered only when it is not found.
        if (!GetClassInfo(nullptr, wc.lpszClassName, &existing))
            RegisterClass(&wc);
    }
    void TearDown() override {
        // The windows go first, while the input panel state and the screen they use are still
        // there.
        stop_input_panel_host();
        stop_taskbar();
        sip_reset_for_tests();
        ScreenTest::TearDown();
    }

    // A full-screen application window with a focused child, as a screen being typed into.
    HWND make_app(HWND* field) {
        // The height of 560 ends the window where the 80 high panel begins on the 640 high screen,
        // so the two do not overlap when no taskbar is running.
        HWND app = CreateWindowEx(0, u"ShellTestApp", u"app", WS_POPUP | WS_VISIBLE, 0, 0, 480, 560, nullptr,
                                  nullptr, nullptr, nullptr);
        *field = CreateWindowEx(0, u"ShellTestApp", u"field", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, app,
                                nullptr, nullptr, nullptr);
        // Focus is set before the pump, so the messages it causes are handled by the time the
        // caller looks.
        SetFocus(*field);
        testkit::pump();
        return app;
    }
};

// Follows one panel window through hidden, shown, tapped and hidden again. The field has the focus
// before the panel appears, so any focus or activation the panel took would show in the checks.
TEST_F(ShellTest, PanelShowsDockedAndTakesNoFocus) {
    start_input_panel_host();
    HWND panel = input_panel_window();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(panel));
    HWND field = nullptr;
    HWND app = make_app(&field);
    ASSERT_EQ(GetFocus(), field);
    RECT work_before = work_area();

    ASSERT_TRUE(SipShowIM(SIPF_ON));
    testkit::pump();
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_TRUE(topmost(panel));
    // The panel sits on the bottom edge: 120, 560, 360, 640 for the 240 x 80 method.
    expect_rect(window_rect(panel), kLeft, 640 - kTestImHeight, kRight, 640);
    EXPECT_EQ(GetFocus(), field) << "the field being typed into keeps the focus";
    EXPECT_EQ(GetActiveWindow(), app);

    // The work area stays; the visible desktop ends at the panel.
    RECT work = work_area();
    expect_rect(work, work_before.left, work_before.top, work_before.right, work_before.bottom);
    SIPINFO info{};
    // The caller states the structure's size before asking for it to be filled in.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(SipGetInfo(&info));
    expect_rect(info.rcSipRect, kLeft, 640 - kTestImHeight, kRight, 640);
    // The visible desktop keeps the full width although the panel is narrower: it is cut only at
    // the panel's top, 640 - 80 = 560.
    expect_rect(info.rcVisibleDesktop, 0, 0, 480, 640 - kTestImHeight);

    // A tap on the panel leaves the activation and the focus where they were.
    testkit::tap(panel);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(GetActiveWindow(), app);

    ASSERT_TRUE(SipShowIM(SIPF_OFF));
    testkit::pump();
    EXPECT_FALSE(IsWindowVisible(panel));
    // Switching off hides the window and does not destroy it, so a search by class still finds the
    // same handle.
    EXPECT_EQ(FindWindow(SIP_WINDOW_CLASS, nullptr), panel);
}

TEST_F(ShellTest, PanelComesBackAfterItsWindowWasDestroyed) {
    start_input_panel_host();
    HWND first = input_panel_window();
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_EQ(input_panel_window(), nullptr);

    // The host is still running, so switching the panel on makes a new window. No messages are
    // pumped here: the window is there and visible when the call returns.
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    HWND second = input_panel_window();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(IsWindowVisible(second));

    // Starting the host while the panel is on shows it at once.
    stop_input_panel_host();
    EXPECT_FALSE(IsWindow(second));
    // Stopping the host destroys the window but leaves the on state set, and the next start reads
    // that state to show its panel.
    EXPECT_TRUE(sip_is_shown()) << "the state outlives the host";
    start_input_panel_host();
    EXPECT_TRUE(IsWindowVisible(input_panel_window()));
}

TEST_F(ShellTest, TaskbarReservesTheBottomStrip) {
    HWND bar = start_taskbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(start_taskbar(), bar) << "a running taskbar is not made twice";
    EXPECT_EQ(FindWindow(u"HHTaskBar", nullptr), bar);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_TRUE(topmost(bar));
    expect_rect(window_rect(bar), 0, 640 - kTaskbarHeight, 480, 640);
    expect_rect(work_area(), 0, 0, 480, 640 - kTaskbarHeight);

    // The input panel docks above it.
    start_input_panel_host();
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    // The panel's bottom edge is now the taskbar's top, 640 - kTaskbarHeight, where it was 640
    // without a taskbar.
    expect_rect(window_rect(input_panel_window()), kLeft, 640 - kTaskbarHeight - kTestImHeight, kRight,
                640 - kTaskbarHeight);

    stop_taskbar();
    EXPECT_EQ(FindWindow(u"HHTaskBar", nullptr), nullptr);
    // Stopping the taskbar gives its strip back to the work area.
    expect_rect(work_area(), 0, 0, 480, 640);
}

// What the main program does at its start: open the properties, tick both boxes, OK.
TEST_F(ShellTest, PropertiesDialogAsTheMainProgramDrivesIt) {
    HWND bar = start_taskbar();
    HWND found = FindWindow(u"HHTaskBar", nullptr);
    ASSERT_EQ(found, bar);
    // SendMessage returns after the command is handled, so the dialog must exist by then and must
    // not hold the caller in a loop of its own.
    SendMessage(found, WM_COMMAND, IDM_TASKBAR_PROPERTIES, 0);

    // Found at once, without a message loop in between.
    EXPECT_EQ(taskbar_properties_title(), u"Taskbar and Start Menu Properties") << "system version 5";
    HWND dialog = FindWindow(u"Dialog", u"Taskbar and Start Menu Properties");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, taskbar_properties_dialog());
    EXPECT_TRUE(IsWindowVisible(dialog));
    SendMessage(found, WM_COMMAND, IDM_TASKBAR_PROPERTIES, 0);
    EXPECT_EQ(taskbar_properties_dialog(), dialog) << "a second request raises the open dialog";
    // At the screen's dialog font, and on the screen.
    LOGFONTW font{};
    GetObject(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
    // The usual conversion from points to pixels, at 184 dots per inch; the minus sign asks for
    // character height. A 9 point font, for example, would give -(9 * 184 / 72) = -23.
    EXPECT_EQ(font.lfHeight, -MulDiv(kScreenFontPoints, 184, 72));
    RECT frame{};
    GetWindowRect(dialog, &frame);
    EXPECT_GE(frame.left, 0);
    EXPECT_LE(frame.right, 480);

    struct Box {
        const char16_t* text;
        LRESULT checked_at_first;
    };
    // The texts carry their ampersands because the boxes are looked up by the full window text.
    // The first states match a fresh taskbar: on top, not hiding.
    const Box boxes[] = {{u"Always on &top", BST_CHECKED}, {u"A&uto hide", BST_UNCHECKED}};
    for (const Box& b : boxes) {
        // Each character is narrowed to a char for the trace text, which works because the labels
        // are plain ASCII.
        SCOPED_TRACE(std::string(b.text, b.text + std::char_traits<char16_t>::length(b.text)));
        HWND box = testkit::find_window_by_text(b.text, dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), b.checked_at_first);
        // Only an unticked box is set, so the first stays as it was and both are ticked when OK is
        // sent.
        if (SendMessage(box, BM_GETCHECK, 0, 0) == 0)
            SendMessage(box, BM_SETCHECK, 1, 0);
    }
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    testkit::pump();

    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(taskbar_properties_dialog(), nullptr);
    TaskbarSettings s = taskbar_settings();
    EXPECT_TRUE(s.always_on_top);
    EXPECT_TRUE(s.auto_hide);
    EXPECT_FALSE(IsWindowVisible(bar)) << "auto hide";
    // Auto hide decides the work area even with always on top set: a hidden bar reserves nothing.
    expect_rect(work_area(), 0, 0, 480, 640);
}

// Both boxes are turned to the opposite of the current settings before Cancel, so a value that
// slipped through would be seen in either field.
TEST_F(ShellTest, CancelLeavesTheSettings) {
    HWND bar = start_taskbar();
    SendMessage(bar, WM_COMMAND, IDM_TASKBAR_PROPERTIES, 0);
    HWND dialog = taskbar_properties_dialog();
    ASSERT_NE(dialog, nullptr);
    CheckDlgButton(dialog, IDC_TASKBAR_ON_TOP, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_TASKBAR_AUTO_HIDE, BST_CHECKED);
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog));
    TaskbarSettings s = taskbar_settings();
    EXPECT_TRUE(s.always_on_top);
    EXPECT_FALSE(s.auto_hide);
    EXPECT_TRUE(IsWindowVisible(bar));
}

TEST_F(ShellTest, SettingsMoveTheStripAndTheWorkArea) {
    HWND bar = start_taskbar();
    struct Case {
        const char* what;
        TaskbarSettings settings;
        bool visible;
        LONG work_bottom;
    };
    // The cases run in order on one taskbar, each starting from the settings before it. The first
    // setting, always on top, decides only the topmost style; the second, auto hide, decides both
    // visibility and the bottom of the work area.
    const Case cases[] = {
        {"not on top", {false, false}, true, 640 - kTaskbarHeight},
        {"hidden", {false, true}, false, 640},
        {"hidden on top", {true, true}, false, 640},
        {"back", {true, false}, true, 640 - kTaskbarHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_taskbar_settings(c.settings);
        EXPECT_EQ(topmost(bar), c.settings.always_on_top);
        EXPECT_EQ(IsWindowVisible(bar) != 0, c.visible);
        EXPECT_EQ(work_area().bottom, c.work_bottom);
    }

    // A strip docked above the taskbar by the suite stays out of the work area when the taskbar
    // hides and shows again.
    RECT docked = work_area();
    // The last case left the bar visible. Setting the bottom to 580 by hand makes the work area
    // end at an edge that is not the taskbar's own.
    docked.bottom = 580;
    SystemParametersInfo(SPI_SETWORKAREA, 0, &docked, 0);
    set_taskbar_settings({true, true});
    // Hiding gives back only the taskbar's own strip, so the area does not grow to 640 over the
    // docked one.
    EXPECT_EQ(work_area().bottom, 580);
    set_taskbar_settings({true, false});
    // Showing the bar again does not take its height off a second time: the area already ends
    // above it.
    EXPECT_EQ(work_area().bottom, 580);
}

} // namespace
} // namespace olza::test
