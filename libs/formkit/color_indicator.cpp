/*
 * Paints an owner-drawn control as a black-framed box filled in the colour of m_state, with the
 * window's text in white on top. StateColor picks the fill and m_lines the text layout.
 */
#include "libs/formkit/color_indicator.h"

#include "libs/formkit/draw_helpers.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/user/window.h"

#include <array>

namespace olza::formkit {

COLORREF ColorIndicator::StateColor(uint8_t state) {
    switch (state) {
    case kGreen:
        return RGB(0, 192, 0);
    case kBlue:
        return RGB(0, 0, 255);
    // Any value other than green and blue shows as red.
    default:
        return RGB(255, 0, 0);
    }
}

void ColorIndicator::DrawItem(LPDRAWITEMSTRUCT item) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    {
        GdiObject<HBRUSH> fill(CreateSolidBrush(StateColor(m_state)));
        FillRect(dc, &r, fill);
        GdiObject<HBRUSH> black(CreateSolidBrush(RGB(0, 0, 0)));
        FrameRectEdges(dc, &r, black);
    }
    // Holds 127 characters and the terminator; longer text is cut.
    std::array<WCHAR, 128> text{};
    ::GetWindowText(item->hwndItem, text.data(), static_cast<int>(text.size()));
    const COLORREF oldText = SetTextColor(dc, RGB(255, 255, 255));
    const COLORREF oldBack = GetBkColor(dc);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (m_lines) {
        RECT inner{r.left + 3, r.top + 2, r.right - 2, r.bottom - 1};
        DrawText(dc, text.data(), -1, &inner, DT_LEFT | DT_TOP);
    } else {
        // DT_VCENTER takes effect only together with DT_SINGLELINE.
        DrawText(dc, text.data(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The device context belongs to the caller, so its text settings are put back.
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SetBkMode(dc, oldMode);
}

} // namespace olza::formkit
