#include "shell/tstab/ts_paint.h"

#include "platform/gdi/gdi.h"
#include "platform/mfc/wnd.h"
#include "platform/user/window.h"

namespace olza::tstab {

int DrawFrameRect(HDC dc, const RECT& r, HBRUSH brush) {
    const RECT strips[] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.right - 1, r.top, r.right, r.bottom},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top, r.left + 1, r.bottom},
    };
    int result = 0;
    for (const RECT& strip : strips) {
        result = FillRect(dc, &strip, brush);
        if (result == 0)
            return 0;
    }
    return result;
}

PageBuffer::~PageBuffer() {
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
}

HBITMAP PageBuffer::Take(HDC dc, int width, int height, bool* own) {
    *own = GetCurrentObject(dc, OBJ_BITMAP) != nullptr;
    if (*own)
        return CreateCompatibleBitmap(dc, width, height);
    if (m_bitmap == nullptr || width != m_width || height != m_height) {
        if (m_bitmap != nullptr)
            DeleteObject(m_bitmap);
        m_bitmap = CreateCompatibleBitmap(dc, width, height);
        m_width = width;
        m_height = height;
    }
    return m_bitmap;
}

void PaintPage(CWnd* page, PageBuffer& buffer, HDC dc, const std::function<void(HDC)>& content) {
    RECT client{};
    ::GetClientRect(page->m_hWnd, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    HDC memory = CreateCompatibleDC(dc);
    bool own = false;
    HBITMAP bitmap = buffer.Take(dc, w, h, &own);
    HGDIOBJ old = SelectObject(memory, bitmap);
    auto background = reinterpret_cast<HBRUSH>(page->SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(page->m_hWnd)));
    // Black where the page names no background: what a fresh bitmap holds.
    FillRect(memory, &client,
             background != nullptr ? background : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    content(memory);
    BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    if (own)
        DeleteObject(bitmap);
    DeleteDC(memory);
}

RECT ControlRect(CWnd* page, int id) {
    RECT rect{};
    HWND control = ::GetDlgItem(page->m_hWnd, id);
    if (control == nullptr)
        return rect;
    ::GetWindowRect(control, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::ScreenToClient(page->m_hWnd, &corners[0]);
    ::ScreenToClient(page->m_hWnd, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void DrawTitleArea(CWnd* page, HDC dc, COLORREF fill, const char16_t* title, HFONT titleFont) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT client{};
    ::GetClientRect(page->m_hWnd, &client);
    DrawFrameRect(dc, client, black);
    RECT title_rect = ControlRect(page, kTitleAreaId);
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &title_rect, brush);
    DeleteObject(brush);
    DrawFrameRect(dc, title_rect, black);
    const COLORREF old_colour = SetTextColor(dc, RGB(0, 0, 0));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_font = titleFont != nullptr ? SelectObject(dc, titleFont) : nullptr;
    DrawText(dc, title, -1, &title_rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
    if (old_font != nullptr)
        SelectObject(dc, old_font);
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_colour);
    DrawFrameRect(dc, ControlRect(page, kDisplayAreaId), black);
}

RECT GetBitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    return RECT{0, 0, info.bmWidth, info.bmHeight};
}

void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF key) {
    const COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF old_text = SetTextColor(dc, RGB(0, 0, 0));
    HDC source = CreateCompatibleDC(dc);
    HDC mask = CreateCompatibleDC(dc);
    HBITMAP mono = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ old_source = SelectObject(source, bitmap);
    HGDIOBJ old_mask = SelectObject(mask, mono);
    SetBkColor(source, key);
    BitBlt(mask, 0, 0, width, height, source, 0, 0, SRCCOPY);
    BitBlt(dc, x, y, width, height, source, 0, 0, SRCINVERT);
    BitBlt(dc, x, y, width, height, mask, 0, 0, SRCAND);
    BitBlt(dc, x, y, width, height, source, 0, 0, SRCINVERT);
    SelectObject(mask, old_mask);
    SelectObject(source, old_source);
    DeleteObject(mono);
    DeleteDC(mask);
    DeleteDC(source);
    SetTextColor(dc, old_text);
    SetBkColor(dc, old_back);
}

} // namespace olza::tstab
