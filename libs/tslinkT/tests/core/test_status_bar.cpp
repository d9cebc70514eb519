/*
 * Gives the tests a real window in the status bar's place and records what the library sends it.
 * The window procedure is static, so it reaches the object through g_bar, which the constructor
 * sets and the destructor clears; only one bar can therefore be in use at a time.
 */
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "libs/tslinkT/driver/controller_hooks.h"

namespace tscore_test {
namespace {

TestStatusBar* g_bar = nullptr;

} // namespace

TestStatusBar::TestStatusBar() {
    WNDCLASS wc{};
    wc.lpfnWndProc = &TestStatusBar::proc;
    wc.lpszClassName = u"TestTsStatusBar";
    RegisterClass(&wc);
    // Set before the window exists, because creating it already calls proc.
    g_bar = this;
    m_hwnd = CreateWindowEx(0, u"TestTsStatusBar", u"", WS_POPUP | WS_VISIBLE, 0, 600, 480, 40, nullptr,
                            nullptr, nullptr, nullptr);
}

TestStatusBar::~TestStatusBar() {
    DestroyWindow(m_hwnd);
    g_bar = nullptr;
}

LRESULT CALLBACK TestStatusBar::proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The screens' own requests (WM_USER+114 to +117) are recorded too.
    const bool from_screen = message >= WM_USER + 114 && message <= WM_USER + 117;
    if (g_bar &&
        (message == WM_INSTSCREEN || message == WM_INSTTURN || message == WM_INSTREPORT || from_screen)) {
        g_bar->messages.push_back({message, wparam, lparam});
        // For this request lparam is the address of the caller's int.
        if (message == WM_INSTTURN && wparam == 5)
            *reinterpret_cast<int*>(lparam) = 3;
        if (message == WM_INSTREPORT && wparam == 30 && g_bar->on_bytes_arrived)
            g_bar->on_bytes_arrived();
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace tscore_test
