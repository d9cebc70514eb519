// The command bar's tooltip: a small window with the button's text, below the button.

#include "platform/gdi/gdi.h"
#include "platform/user/cmdbar/cmdbar_state.h"
#include "platform/user/user.h"

#include <algorithm>
#include <mutex>

namespace olza::cmdbar {
namespace {

const WCHAR kTipClass[] = u"CommandBarTip";
// Space in pixels on each side of the text, and between the button and its tooltip.
constexpr int kPadX = 4;
constexpr int kPadY = 2;
constexpr int kGap = 2;

LRESULT CALLBACK tip_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as done, because WM_PAINT fills the whole client area itself;
        // erasing as well would only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        GdiObject<HBRUSH> back(CreateSolidBrush(GetSysColor(COLOR_INFOBK)));
        FillRect(dc, &r, back);
        GdiObject<HBRUSH> frame(CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME)));
        FrameRect(dc, &r, frame);
        // Takes 255 characters and the terminator; a longer text is drawn cut off.
        WCHAR text[256];
        int n = GetWindowText(hwnd, text, 256);
        DcSelect font(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        DrawText(dc, text, n, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

void register_tip_class() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = tip_procedure;
        wc.lpszClassName = kTipClass;
        RegisterClass(&wc);
    });
}

} // namespace

// Measures the text first, then places the window and shows it. The font must be the one
// tip_procedure draws with, or the size would not fit.
HWND show_tip(HWND owner, const std::u16string& text, const RECT& around) {
    register_tip_class();
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect font(dc, GetStockObject(SYSTEM_FONT));
    RECT size{0, 0, 0, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &size,
             DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // A text of 50 x 16 pixels gives a window of 58 x 20.
    int w = size.right + 2 * kPadX;
    int h = size.bottom + 2 * kPadY;
    int screen_w = GetSystemMetrics(SM_CXSCREEN);
    int screen_h = GetSystemMetrics(SM_CYSCREEN);
    // Lines up with the button's left edge but stays on the screen: at 240 pixels wide, a 58-pixel
    // tip for a button at 200 starts at 182. A tip wider than the screen starts at 0.
    int x = std::max(0, std::min<int>(around.left, screen_w - w));
    int y = around.bottom + kGap;
    // No room below, so it goes above: on a screen 320 high, a button from 290 to 310 and a tip 20
    // high give 312 + 20 > 320, hence y = 290 - 2 - 20 = 268.
    if (y + h > screen_h)
        y = std::max(0, static_cast<int>(around.top) - kGap - h);
    HWND tip = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTipClass, text.c_str(), WS_POPUP, x, y, w, h,
                              owner, nullptr, nullptr, nullptr);
    // The window was created hidden; this shows it on top without activating it.
    if (tip)
        SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return tip;
}

void hide_tip(Bar& bar) {
    if (HWND tip = bar.tip) {
        // Cleared before the window goes, so a nested call during DestroyWindow finds nothing left
        // to destroy.
        bar.tip = nullptr;
        DestroyWindow(tip);
    }
}

} // namespace olza::cmdbar
