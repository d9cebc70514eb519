#pragma once
// The fixture of the common-control tests: a borderless parent over the whole screen that
// writes what its controls tell it (WM_NOTIFY, WM_HSCROLL, WM_VSCROLL) into a log of short
// lines, and a plain buddy window class that logs the texts it is given.

#include "platform/gdi/gdi.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/commctrl.h"
#include "platform/user/user.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::test {

using Log = std::vector<std::string>;

class CommctrlTest : public testkit::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child of the parent.
    HWND make(const char16_t* cls, DWORD style, int x, int y, int w, int h, int id = 100);
    HWND make_buddy(int x, int y, int w, int h, int id = 200);

    // The log so far, emptied.
    Log take();

    // Stylus at a client point of a window.
    static POINT screen_point(HWND hwnd, int x, int y);
    static void tap_client(HWND hwnd, int x, int y);
    static COLORREF pixel(HWND hwnd, int x, int y);

    HWND m_parent = nullptr;

public:
    // What the parent answers to a WM_NOTIFY (0 unless a test says otherwise).
    static std::function<LRESULT(const NMHDR&)> s_answer;
    static Log s_log;
};

std::string utf8(const std::u16string& text);

} // namespace olza::test
