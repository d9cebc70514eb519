/*
 * Draws a two-state page button whose look depends on m_shown. SetPageShown changes that state and
 * invalidates the window, and the repaint then reaches DrawItem.
 */
#include "libs/tslinkT/screens/snap_page_button.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/user/user.h"

void SnapPageButton::SetPageShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Before the window exists the state is just stored, and the first drawing picks it up.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void SnapPageButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item == nullptr)
        return;
    HDC dc = item->hDC;
    const RECT whole = item->rcItem;
    olza::GdiObject<HBRUSH> black(CreateSolidBrush(RGB(0, 0, 0)));
    FillRect(dc, &whole, black);
    // One pixel less on each side leaves the black fill visible as the frame.
    RECT face{whole.left + 1, whole.top + 1, whole.right - 1, whole.bottom - 1};
    olza::GdiObject<HBRUSH> fill(CreateSolidBrush(m_shown ? RGB(0, 0, 255) : RGB(255, 255, 255)));
    FillRect(dc, &face, fill);

    WCHAR text[32] = {};
    ::GetWindowText(item->hwndItem, text, 32);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessage(item->hwndItem, WM_GETFONT, 0, 0));
    // WM_GETFONT returns null when no font was set, hence the fallback.
    olza::DcSelect chosen(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, m_shown ? RGB(255, 255, 255) : RGB(0, 0, 0));
    DrawText(dc, text, -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item->itemState & ODS_SELECTED) {
        RECT focus{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        DrawFocusRect(dc, &focus);
    }
}
