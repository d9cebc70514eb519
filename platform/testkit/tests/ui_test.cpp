/*
 * Checks the screen helpers against live windows. The fixture builds a popup with one child for
 * each test, and both share a window procedure that appends button messages and characters to two
 * globals. A test drives the windows through the helpers, which pump before they return, and can
 * then compare the globals at once. The screenshot tests look at the written file or at screen
 * pixels instead.
 */
#include "platform/testkit/ui.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/screen/screen.h"
#include "platform/user/focus.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<UINT> g_messages;
std::u16string g_typed;

LRESULT CALLBACK recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        g_messages.push_back(message);
        return 0;
    case WM_CHAR:
        g_typed.push_back(static_cast<char16_t>(wparam));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

class ScreenDriving : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        // Must come first: the base resets the windows and the screen, so windows created earlier
        // would not survive it.
        ScreenTest::SetUp();
        g_messages.clear();
        g_typed.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = recording_proc;
        wc.lpszClassName = u"TestkitRecorder";
        RegisterClass(&wc);
        m_top = CreateWindowEx(0, u"TestkitRecorder", u"top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                               nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the control id, 1001 here, which
        // find_control looks for.
        m_child =
            CreateWindowEx(0, u"TestkitRecorder", u"field", WS_CHILD | WS_VISIBLE, 20, 40, 100, 20, m_top,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(1001)), nullptr, nullptr);
        olza::testkit::pump();
    }

    HWND m_top = nullptr;
    HWND m_child = nullptr;
};

} // namespace

TEST_F(ScreenDriving, FindsWindowsByIdAndText) {
    EXPECT_EQ(olza::testkit::find_control(m_top, 1001), m_child);
    EXPECT_EQ(olza::testkit::find_control(m_top, 9999), nullptr);
    EXPECT_EQ(olza::testkit::find_window_by_text(u"field"), m_child);
    EXPECT_EQ(olza::testkit::find_window_by_text(u"top"), m_top);
    EXPECT_EQ(olza::testkit::find_window_by_text(u"nothing"), nullptr);
    EXPECT_EQ(olza::testkit::text_of(m_child), u"field");
}

TEST_F(ScreenDriving, TapReachesTheChildUnderItsCentre) {
    // The popup has no frame and sits at 0,0, so the child spans 20 to 120 by 40 to 60 on screen
    // and the tap lands at 70,50.
    olza::testkit::tap(m_child);
    EXPECT_EQ(g_messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(ScreenDriving, TypedTextArrivesAsCharactersInOrder) {
    SetFocus(m_child);
    // Covers both routes of type: 測 has no key and goes in as a character, the rest as key
    // presses, with Shift held for A.
    olza::testkit::type(u"Ab1.-測\r");
    EXPECT_EQ(g_typed, u"Ab1.-測\r");
}

TEST_F(ScreenDriving, ScreenshotsAreWritten) {
    std::string path = olza::testkit::save_screenshot("testkit-screenshot-check");
    ASSERT_FALSE(path.empty());
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

// A window shown just before the screenshot, with no pump between, is in the picture painted.
TEST_F(ScreenDriving, ScreenshotsShowWindowsNotPaintedYet) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"TestkitRed";
    olza::GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
    wc.hbrBackground = red.get();
    RegisterClass(&wc);
    HWND late = CreateWindowEx(0, u"TestkitRed", u"late", WS_POPUP, 240, 300, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    ShowWindow(late, SW_SHOW);
    // Proves the paint is still pending; otherwise the red found after the screenshot would say
    // nothing about save_screenshot.
    EXPECT_NE(olza::screen_pixel(290, 350), RGB(255, 0, 0));
    std::string path = olza::testkit::save_screenshot("testkit-screenshot-unpainted");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(olza::screen_pixel(290, 350), RGB(255, 0, 0));
    std::filesystem::remove(path);
    DestroyWindow(late);
}
