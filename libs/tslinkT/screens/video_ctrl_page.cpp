/*
 * Gives the control screen's pages their common painting and closing. WM_PAINT runs through
 * PaintWindow() into paint(), which fills a memory bitmap, lets the derived page Draw() on it and
 * copies the result in one step, so no half-drawn state shows.
 */
#include "libs/tslinkT/screens/video_ctrl_page.h"

#include "platform/core/constants.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/user.h"

#include <algorithm>

void PaintWindow(HWND hwnd, const std::function<void(HDC)>& draw) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    draw(dc);
    ::EndPaint(hwnd, &ps);
}

// Nothing is erased first, because paint() covers the whole client area.
void CtrlPage::Repaint() {
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CtrlPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        ::PostMessage(::GetParent(m_hWnd), WM_CLOSE, 0, 0);
        return TRUE;
    }
    return TsDialog::OnCommand(wParam, lParam);
}

LRESULT CtrlPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintWindow(m_hWnd, [this](HDC dc) { paint(dc); });
        return 0;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}

void CtrlPage::paint(HDC target) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // An empty client area still gets a bitmap of one pixel each way.
    const int w = std::max<int>(client.right, 1), h = std::max<int>(client.bottom, 1);
    olza::UniqueDc dc(CreateCompatibleDC(target));
    olza::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, w, h));
    // BeginPaint() has already validated the area, so after a failure the page stays unpainted
    // until it is next invalidated.
    if (!dc || !bitmap)
        return;
    olza::DcSelect use(dc, bitmap);
    olza::GdiObject<HBRUSH> background(CreateSolidBrush(RGB(230, 255, 230)));
    FillRect(dc, &client, background);
    Draw(dc);
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
}
