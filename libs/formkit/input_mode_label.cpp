/*
 * Draws a small framed label with the input mode's text on a dialog's title bar. The text is
 * looked up by index, the square comes from the caption's geometry, and the font is scaled to the
 * screen before drawing. Nothing is drawn for an index without a text or a dialog that is not
 * active.
 */
#include "libs/formkit/input_mode_label.h"

#include "platform/mfc/window_dc.h"
#include "platform/mfc/wnd.h"
#include "platform/user/metrics.h"
#include "platform/user/user.h"

namespace olza::formkit {

const WCHAR* input_mode_text(UINT index) {
    static const WCHAR* const texts[] = {u"12", u"AB", u"ab"};
    return index < 3 ? texts[index] : nullptr;
}

RECT input_mode_label_square(HWND dialog) {
    return olza::caption_label_square(dialog);
}

void draw_input_mode_label(CWnd& dialog, UINT index, CFont& font) {
    const WCHAR* text = input_mode_text(index);
    if (text == nullptr || GetActiveWindow() != dialog.m_hWnd)
        return;
    RECT square = input_mode_label_square(dialog.m_hWnd);
    square.left += 2;
    square.top += 2;
    square.right -= 2;
    square.bottom -= 2;
    // The caption font's pixels are the 96-DPI screen's: the label takes the screen's scale, as
    // the caption it sits on does.
    LOGFONT lf{};
    font.GetLogFont(&lf);
    // A window DC covers the title bar and has its origin at the window's corner, which matches
    // the square's window coordinates.
    CWindowDC dc(&dialog);
    // A height of -12 becomes -18 on a 144-DPI screen; MulDiv keeps the sign, which selects
    // character height instead of cell height.
    lf.lfHeight = MulDiv(lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSY), 96);
    CFont scaled;
    scaled.CreateFontIndirect(&lf);
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_CAPTIONTEXT));
    CBrush brush(GetSysColor(COLOR_WINDOW));
    CPen* old_pen = dc.SelectObject(&pen);
    CBrush* old_brush = dc.SelectObject(&brush);
    CFont* old_font = dc.SelectObject(&scaled);
    COLORREF old_colour = dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    int old_mode = dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(&square);
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    dc.DrawText(text, -1, &square, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc.SetBkMode(old_mode);
    dc.SetTextColor(old_colour);
    // The old objects go back before the local font, brush and pen are destroyed, since a GDI
    // object must not be deleted while selected in a DC.
    dc.SelectObject(old_font);
    dc.SelectObject(old_brush);
    dc.SelectObject(old_pen);
}

} // namespace olza::formkit
