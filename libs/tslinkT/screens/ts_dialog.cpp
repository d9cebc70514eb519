/*
 * Gives the library's screens their common look and keyboard behaviour. OnInitDialog creates the
 * brushes and fonts that WindowProc and RedrawInputModeLabel use later, so a derived screen must
 * call it before anything else. The input mode arrives as WM_INPSTATE, is kept in m_nInputMode and
 * decides whether a label is drawn on the title bar.
 */
#include "libs/tslinkT/screens/ts_dialog.h"

#include "libs/tslinkT/core/input_state_windows.h"

#include "libs/formkit/dialog_look.h"
#include "libs/formkit/enter_as_tab.h"
#include "libs/formkit/input_mode_label.h"

#include "platform/core/constants.h"
#include "platform/mfc/edit.h"
#include "platform/user/user.h"

IMPLEMENT_DYNAMIC(TsDialog, CDialog)

namespace {
constexpr COLORREF k_button_colour = 0xC0C0C0;
constexpr COLORREF k_background_colour = 0xE6FFE6;
} // namespace

TsDialog::TsDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

TsDialog::~TsDialog() = default;

BOOL TsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A dialog object can be run more than once, and an MFC brush must give up its old handle
    // before it takes a new one.
    m_brushButton.DeleteObject();
    m_brushButton.CreateSolidBrush(k_button_colour);
    m_brushBackground.DeleteObject();
    m_brushBackground.CreateSolidBrush(k_background_colour);

    olza::formkit::make_dialog_fonts(*this, m_fontCaption, m_fontGothic);
    olza::formkit::set_font_on_bound_edits(m_hWnd, m_fontGothic);

    m_nInputMode = 0; // "12" until the keypad's mode is known
    olza::set_caption_label(m_hWnd, true);
    JoinInputStateWindows(m_hWnd);
    return TRUE;
}

void TsDialog::FinishInit(bool caption_ok) {
    const LONG ex = GetWindowLong(m_hWnd, GWL_EXSTYLE);
    SetWindowLong(m_hWnd, GWL_EXSTYLE, caption_ok ? (ex | WS_EX_CAPTIONOKBTN) : (ex & ~WS_EX_CAPTIONOKBTN));
    ShowWindow(SW_SHOWMAXIMIZED);
}

// The seven WM_CTLCOLOR messages are consecutive, so the subtraction yields a kind from 0 to 6;
// WM_CTLCOLOREDIT gives 1. Without a brush in reply, the message goes on to the switch below.
LRESULT TsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Screens of this base colour their own controls in their own WindowProc, before this one.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        if (HBRUSH brush = olza::formkit::dialog_colour_reply(
                message - WM_CTLCOLORMSGBOX, reinterpret_cast<HDC>(wParam), m_brushButton, m_brushBackground))
            return reinterpret_cast<LRESULT>(brush);
    switch (message) {
    case WM_DESTROY:
        // Done while the window handle is still valid, before the base handles the destruction.
        RegisterInputStateWindow(m_hWnd, false);
        return CDialog::WindowProc(message, wParam, lParam);
    case WM_INPSTATE:
        // Stored before falling through, so that the redraw below already shows the new mode.
        // Modes of 3 and above have no label.
        m_nInputMode = static_cast<UINT>(wParam);
        olza::set_caption_label(m_hWnd, m_nInputMode < 3);
        [[fallthrough]];
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
    case WM_SETTEXT:
    case WM_PAINT: {
        // The base goes first because its handling can repaint the title bar and would wipe out a
        // label drawn earlier.
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        RedrawInputModeLabel();
        return result;
    }
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void TsDialog::RedrawInputModeLabel() {
    // Either caption bit is enough for the library's screens.
    if (m_hWnd && m_fontCaption.GetSafeHandle() && m_nInputMode < 3 &&
        (GetStyle() & (WS_BORDER | WS_DLGFRAME)))
        olza::formkit::draw_input_mode_label(*this, m_nInputMode, m_fontCaption);
}

BOOL TsDialog::PreTranslateMessage(MSG* pMsg) {
    // The message is changed in place, so the base's dialog handling sees a Tab and moves the
    // focus. On a push button Enter is left alone and still presses it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
        !olza::formkit::focus_is_push_button(m_hWnd))
        pMsg->wParam = VK_TAB;
    return CDialog::PreTranslateMessage(pMsg);
}
