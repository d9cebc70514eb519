/*
 * Gives screens their colours, fonts, Enter key handling, title bar label and placement.
 * OnInitDialog makes the brushes and fonts and registers the window with the instrument library,
 * and OnDestroy takes it off again. In between, mode messages reach WindowProc, which keeps the
 * mode and draws the label after the base class has handled the message, so that its painting does
 * not cover the label.
 */
#include "libs/formkit/tdialog.h"

#include "libs/formkit/dialog_look.h"
#include "libs/formkit/enter_as_tab.h"
#include "libs/formkit/input_mode_label.h"
#include "libs/formkit/message_box.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/edit.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/user/user.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(TDialog, CDialog)

BEGIN_MESSAGE_MAP(TDialog, CDialog)
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF k_button_colour = 0xC0C0C0;
// A COLORREF runs blue, green, red from the high byte down; green is the strongest here at FF.
constexpr COLORREF k_background_colour = 0xE6FFE6;
// Any value from 3 up draws no label; this one stands until the first WM_INPSTATE arrives.
constexpr UINT k_no_input_mode = 255;

} // namespace

TDialog::TDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

TDialog::TDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog(lpszTemplateName, pParentWnd) {}

TDialog::TDialog() = default;

TDialog::~TDialog() = default;

void TDialog::DoDataExchange(CDataExchange*) {}

int TDialog::DoModal() {
    TSLINKCommandEnable(0);
    int result = CDialog::DoModal();
    // The release follows whatever result the run returns, so a dialog that could not be created
    // does not leave the buttons held.
    TSLINKCommandEnable(1);
    return result;
}

BOOL TDialog::OnInitDialog() {
    CDialog::OnInitDialog();

    // Deleting first lets the same object be opened a second time, when the brushes of the earlier
    // run are still attached.
    m_brushButton.DeleteObject();
    m_brushButton.CreateSolidBrush(k_button_colour);
    m_brushBackground.DeleteObject();
    m_brushBackground.CreateSolidBrush(k_background_colour);

    olza::formkit::make_dialog_fonts(*this, m_fontCaption, m_fontGothic);
    // Edit fields bound to objects by now (through the screen's data exchange) are monospaced;
    // fields bound later are set by the screen itself with SetGothicFont.
    olza::formkit::set_font_on_bound_edits(m_hWnd, m_fontGothic);

    m_nInputMode = k_no_input_mode;
    TSLINKSetInpDialog(m_hWnd, 1);
    return TRUE;
}

void TDialog::OnDestroy() {
    CDialog::OnDestroy();
    TSLINKSetInpDialog(m_hWnd, 0);
    // From here on draw_input_mode_label finds no font handle and draws nothing, should a late
    // message still arrive.
    m_fontCaption.DeleteObject();
}

void TDialog::SetGothicFont(CWnd* pControl) {
    if (pControl != nullptr && pControl->m_hWnd != nullptr)
        pControl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontGothic.GetSafeHandle()), TRUE);
}

HBRUSH TDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (HBRUSH brush = olza::formkit::dialog_colour_reply(nCtlColor, pDC->GetSafeHdc(), m_brushButton,
                                                          m_brushBackground))
        return brush;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT TDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INPSTATE:
        m_nInputMode = static_cast<UINT>(wParam);
        olza::set_caption_label(m_hWnd, m_nInputMode < 3);
        // Goes on into the painting cases so that a new mode is drawn at once, not at the next
        // repaint.
        [[fallthrough]];
    case WM_ACTIVATE:
    case WM_SETTEXT:
    case WM_PAINT:
        // WS_CAPTION is made of two bits, so the whole mask is compared: a window with only a
        // border has no title bar to draw on.
        if (m_nInputMode < 3 && (GetStyle() & WS_CAPTION) == WS_CAPTION) {
            LRESULT result = CDialog::WindowProc(message, wParam, lParam);
            draw_input_mode_label();
            return result;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void TDialog::draw_input_mode_label() {
    if (m_hWnd != nullptr && m_fontCaption.GetSafeHandle() != nullptr)
        olza::formkit::draw_input_mode_label(*this, m_nInputMode, m_fontCaption);
}

BOOL TDialog::IsPushButton() const {
    return olza::formkit::focus_is_push_button(m_hWnd) ? TRUE : FALSE;
}

BOOL TDialog::PreTranslateMessage(MSG* pMsg) {
    // The message itself becomes a Tab before the base class sees it, so the dialog's own
    // navigation moves the focus.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && olza::formkit::enter_moves_focus(m_hWnd))
        pMsg->wParam = VK_TAB;
    return CDialog::PreTranslateMessage(pMsg);
}

RECT TDialog::WorkArea() {
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // With a work area from 0 to 640, a bar at 600 ends it at 600, while a bar at 0 or 640 changes
    // nothing.
    if (HWND status_bar = TSLINKHwnd()) {
        RECT bar{};
        // A status bar that does not start inside the work area leaves the work area alone, so a
        // hidden or misplaced bar can never give the screen a negative height.
        if (::GetWindowRect(status_bar, &bar) && bar.top > area.top && bar.top < area.bottom)
            area.bottom = bar.top;
    }
    return area;
}

BOOL TDialog::ShowWindow(int nCmdShow) {
    if (nCmdShow != SW_SHOWNORMAL)
        return CWnd::ShowWindow(nCmdShow);
    const RECT area = WorkArea();
    return SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                        SWP_NOZORDER | SWP_SHOWWINDOW);
}

int TDialog::TMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    // A missing caption falls back to the application name and then to an empty text, so the box
    // is never given null.
    if (lpszCaption == nullptr) {
        lpszCaption = AfxGetModuleState()->m_lpszCurrentAppName;
        if (lpszCaption == nullptr)
            lpszCaption = u"";
    }
    return ::TMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
