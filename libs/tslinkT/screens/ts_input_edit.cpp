/*
 * Adds stylus gestures to an edit field by watching its messages before they are dispatched.
 * Pressing starts a timer and lifting stops it; if the timer fires first, a menu opens whose
 * command comes back through PreTranslateMessage as a posted WM_COMMAND.
 */
#include "libs/tslinkT/screens/ts_input_edit.h"

#include "libs/formkit/field_input.h"
#include "libs/formkit/hold_menu.h"

#include "platform/user/user.h"

LRESULT TsInputEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS)
        olza::formkit::keypad_types_digits();
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL TsInputEdit::PreTranslateMessage(MSG* pMsg) {
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
        // The control's own ID serves as the timer ID, so WM_LBUTTONUP and WM_TIMER can recognise
        // the timer without a stored member.
        SetTimer(id, olza::formkit::k_hold_time_ms, nullptr);
        break;
    case WM_LBUTTONUP:
    case WM_DESTROY:
        KillTimer(id);
        break;
    case WM_TIMER:
        if (pMsg->wParam == id && pMsg->hwnd == m_hWnd) {
            if (olza::formkit::hold_timer_fired(*this, *pMsg)) {
                olza::formkit::UniqueMenu menu = olza::formkit::build_combo_hold_menu();
                RECT r{};
                ::GetWindowRect(m_hWnd, &r);
                // The field itself owns the menu, which is why the WM_COMMAND case below compares
                // the message's window with m_hWnd.
                TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.top, 0, m_hWnd, nullptr);
            }
            // The timer message ends here even when no menu was opened, so the edit control never
            // sees a timer it did not set.
            return TRUE;
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (olza::formkit::double_tap_toggles_panel())
            return TRUE;
        break;
    case WM_COMMAND:
        if (pMsg->hwnd == m_hWnd) {
            olza::formkit::run_panel_command(LOWORD(pMsg->wParam), olza::formkit::k_cmd_combo_first_method);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CEdit::PreTranslateMessage(pMsg);
}
