/*
 * Obtains one angle in three ways: typed, set to zero or held from the instrument. Typed text is
 * converted when the field loses the focus or at OK. Holding locks the field and turns the OK
 * button into the release button, so OK then returns the held angle.
 */
#include "libs/tslinkT/screens/hangle_set_dialog.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/core/ts_texts.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

HAngleSetDialog::HAngleSetDialog() : TsDialog(IDD_HANGLE_SET) {}

BOOL HAngleSetDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    value = 0;
    m_held = false;
    m_field.SubclassDlgItem(IDC_HA_VALUE, this);
    SendDlgItemMessage(IDC_HA_VALUE, EM_LIMITTEXT, 9, 0);
    FinishInit(false); // the screen has its own "設定"
    return TRUE;
}

void HAngleSetDialog::show(int width) {
    SetDlgItemText(IDC_HA_VALUE, AngleText(value, width).c_str());
}

// Shows the converted value again, so the user sees what was actually understood from the text.
void HAngleSetDialog::take_entry() {
    WCHAR text[32] = {};
    GetDlgItemText(IDC_HA_VALUE, text, 32);
    value = RevAngle(text);
    show(9);
}

void HAngleSetDialog::hold() {
    value = TSLINKGetAngleData(1);
    // Must be set before the field is changed: from here on OnCommand() ignores the field's
    // notifications, so a loss of focus can't replace the held angle with one reread from the
    // rounded text.
    m_held = true;
    show(9);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_HA_VALUE), FALSE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_HA_HELD_TEXT), SW_SHOW);
    SetDlgItemText(IDOK, u"解除");
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_HA_ZERO), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_HA_HOLD), SW_HIDE);
    // Without a core or its window the hold still works here, but no one is told.
    if (TsCore* core = TsCore::Current(); core && core->Window())
        ::SendMessage(core->Window(), WM_INSTSCREEN, 13, 0);
}

BOOL HAngleSetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_HA_VALUE:
        if (m_held)
            return TRUE;
        // On entry the angle is shown in the form that width -1 gives and is selected whole, so
        // typing replaces it. A value of 0 leaves the text unchanged.
        if (HIWORD(wParam) == EN_SETFOCUS) {
            if (value > 0)
                show(-1);
            SendDlgItemMessage(IDC_HA_VALUE, EM_SETSEL, 0, -1);
        } else if (HIWORD(wParam) == EN_KILLFOCUS) {
            take_entry();
        }
        return TRUE;
    case IDC_HA_ZERO:
        // Zero needs no confirmation: the screen closes at once as with OK.
        value = 0;
        EndDialog(IDOK);
        return TRUE;
    case IDC_HA_HOLD:
        hold();
        return TRUE;
    default:
        return TsDialog::OnCommand(wParam, lParam);
    }
}

void HAngleSetDialog::OnOK() {
    // An angle typed into the field that still has the focus counts as entered.
    if (!m_held && ::GetFocus() == ::GetDlgItem(m_hWnd, IDC_HA_VALUE))
        take_entry();
    TsDialog::OnOK();
}
