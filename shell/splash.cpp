/*
 * Paints one bitmap over the whole screen and takes it away on a timer. OnInitDialog loads the
 * picture into m_picture, sizes the window to the screen and starts the timer. OnPaint draws from
 * m_picture, which is held until the destructor. OnTimer only hides the window, so the object and
 * its picture outlive the display.
 */
#include "shell/splash.h"

#include "shell/device_io.h"
#include "shell/resource.h"

#include "platform/gdi/bmp.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"
#include "platform/user/user.h"

#include <algorithm>
#include <span>
#include <string>

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr UINT kShowMs = 2000;

// Lowering the ASCII letters first lets the ending match in any case: \Disk\Olza.EXE gives
// \disk\olza.bmp. A path with another ending comes back lowered but otherwise unchanged.
std::u16string splash_picture_path() {
    WCHAR path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    std::u16string text(path);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
    if (text.size() >= 4 && text.ends_with(u".exe"))
        text.replace(text.size() - 4, 4, u".bmp");
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() : CDialog(IDD_SPLASH) {}

CSplashWnd::~CSplashWnd() {
    if (m_picture != nullptr)
        DeleteObject(m_picture);
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CSplashWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_picture != nullptr)
        DeleteObject(m_picture);
    std::u16string path = splash_picture_path();
    m_picture = nullptr;
    if (auto bytes = olza::shell::read_device_file(path))
        m_picture = olza::create_bitmap_from_bmp(
            std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                   0);
    SetTimer(kHideTimer, kShowMs, nullptr);
    return TRUE;
}

void CSplashWnd::OnPaint() {
    // Made before the picture test because it validates the window; without it Windows would keep
    // sending WM_PAINT when there is no picture.
    CPaintDC dc(this);
    if (m_picture == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    BITMAP info{};
    GetObject(m_picture, sizeof info, &info);
    // Drawn off screen first, so the screen is written once.
    HDC memory = CreateCompatibleDC(dc.m_hDC);
    HBITMAP canvas = CreateCompatibleBitmap(dc.m_hDC, client.Width(), client.Height());
    HGDIOBJ old_canvas = SelectObject(memory, canvas);
    HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
    // The picture is copied unscaled to the top left, so a 240 by 320 picture in a 480 by 640
    // client leaves the rest in this colour.
    FillRect(memory, &client, background);
    HDC picture = CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old_picture = SelectObject(picture, m_picture);
    BitBlt(memory, 0, 0, info.bmWidth, info.bmHeight, picture, 0, 0, SRCCOPY);
    SelectObject(picture, old_picture);
    DeleteDC(picture);
    BitBlt(dc.m_hDC, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    // GDI cannot delete a bitmap that is still selected, so the old one goes back first.
    SelectObject(memory, old_canvas);
    DeleteObject(canvas);
    DeleteDC(memory);
}

void CSplashWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kHideTimer)
        return;
    // A window timer repeats until it is killed.
    KillTimer(kHideTimer);
    ShowWindow(SW_HIDE);
}
