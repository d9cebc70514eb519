/*
 * Keeps a one-byte state and paints the whole button from it. Setting the state only stores it and
 * asks for a repaint; the colour is looked up when the draw request arrives. The paint code puts
 * back the text colour, background mode and font it changed in the context.
 */
#include "programs/gnss-common/indicator_button.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_objects.h"

namespace olza::gnsscommon {

COLORREF IndicatorButton::FaceColour(uint8_t state) {
    switch (state) {
    case 0:
        return RGB(0xFF, 0x00, 0x00);
    case 1:
        return RGB(0x00, 0xC0, 0x00);
    case 3:
        return RGB(0xFF, 0x00, 0xFF);
    case 4:
        return RGB(0x00, 0xFF, 0xFF);
    default:
        return RGB(0x00, 0x00, 0xFF);
    }
}

void IndicatorButton::SetState(uint8_t state) {
    m_state = state;
    // Before the window exists the state is only stored, and the first paint picks it up.
    if (GetSafeHwnd())
        Invalidate();
}

void IndicatorButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    RECT r = item->rcItem;
    dc->FillSolidRect(&r, FaceColour(m_state));
    CBrush white;
    white.CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    dc->FrameRect(&r, &white);
    const COLORREF oldColour = dc->SetTextColor(m_state == 4 ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // A null font leaves the context's own font selected.
    CFont* font = m_ownFont ? GetFont() : nullptr;
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    CString text;
    GetWindowText(text);
    dc->DrawText(text.GetString(), text.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

} // namespace olza::gnsscommon
