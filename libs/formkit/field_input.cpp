/*
 * Carries out the window side of the input fields: reading text, beeps, the hold timer, the double
 * tap and the keypad mode.
 */
#include "libs/formkit/field_input.h"

#include "libs/formkit/double_tap.h"
#include "libs/formkit/input_panel.h"

#include "outside/padstate/padstate.h"

namespace olza::formkit {

CString field_window_text(const CWnd& field) {
    CString text;
    if (field.m_hWnd != nullptr)
        field.GetWindowText(text);
    return text;
}

void refuse_typed_char() {
    MessageBeep(MB_ICONASTERISK);
}

bool hold_timer_fired(CWnd& field, const MSG& msg) {
    // The timer carries the control's id; killing it first makes one hold fire once.
    field.KillTimer(static_cast<UINT>(field.GetDlgCtrlID()));
    // MSG holds the point in screen coordinates, so it is converted before the test against the
    // client area.
    CPoint point(msg.pt);
    field.ScreenToClient(&point);
    CRect client;
    field.GetClientRect(&client);
    if (!client.PtInRect(point))
        return false;
    MessageBeep(MB_ICONQUESTION);
    field.SetFocus();
    return true;
}

bool double_tap_toggles_panel() {
    if (!double_tap_enabled())
        return false;
    toggle_input_panel();
    return true;
}

void keypad_types_digits() {
    if (Padstate_GetMultitapMode() != 0)
        Padstate_SetMultitapMode(0);
}

} // namespace olza::formkit
