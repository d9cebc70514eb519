/*
 * Edits a horizontal and a vertical angle and passes turn requests on to the status bar's window.
 * ha and va hold the truth and the fields are only views of them: show writes a value into its
 * field, and take reads the field back and shows it again in its resting form. Gaining the focus
 * calls show and losing it calls take, so a button that takes the focus finds the typed angle
 * already stored.
 */
#include "libs/tslinkT/screens/turn_dialog.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/core/ts_texts.h"
#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kTurnRequest = WM_USER + 115; // the status bar's WM_INSTTURNSET

} // namespace

TurnDialog::TurnDialog() : TsDialog(IDD_TURN) {}

BOOL TurnDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    m_ha.SubclassDlgItem(IDC_TN_HA, this);
    m_va.SubclassDlgItem(IDC_TN_VA, this);
    // The limit applies to typing only; text that show sets is not cut by it.
    SendDlgItemMessage(IDC_TN_HA, EM_LIMITTEXT, 9, 0);
    SendDlgItemMessage(IDC_TN_VA, EM_LIMITTEXT, 9, 0);
    show(IDC_TN_HA, false);
    show(IDC_TN_VA, false);
    FinishInit(true);
    return TRUE;
}

void TurnDialog::show(int id, bool focused) {
    const int value = id == IDC_TN_HA ? ha : va;
    if (value == -1) {
        SetDlgItemText(id, u"");
    } else {
        // Only the vertical angle depends on the zero convention, so the horizontal one is shown
        // as stored. take makes the reverse conversion.
        const int shown = id == IDC_TN_HA ? value : TSLINKXchgV0Dir(value);
        SetDlgItemText(id, AngleText(shown, focused ? -1 : 9).c_str());
    }
    if (focused)
        SendDlgItemMessage(id, EM_SETSEL, 0, -1);
}

void TurnDialog::take(int id) {
    const std::u16string text = dlg::Text(m_hWnd, id);
    // An empty field stays at -1, the value show turns back into an empty field, so clearing a
    // field removes its angle.
    int value = -1;
    if (!text.empty()) {
        value = RevAngle(text.c_str());
        if (id == IDC_TN_VA)
            value = TSLINKXchgV0Dir(value); // its own inverse: back to the zenith
    }
    (id == IDC_TN_HA ? ha : va) = value;
    show(id, false);
}

BOOL TurnDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    int request = -1;
    switch (id) {
    case IDC_TN_HA:
    case IDC_TN_VA:
        if (code == EN_SETFOCUS)
            show(id, true);
        else if (code == EN_KILLFOCUS)
            take(id);
        return TRUE;
    case IDC_TN_START:
        request = 0;
        break;
    case IDC_TN_H_ZERO:
        request = 1;
        break;
    case IDC_TN_LEVEL:
        request = 2;
        break;
    case IDC_TN_REVERSE_H:
        request = 3;
        break;
    case IDC_TN_REVERSE_V:
        request = 4;
        break;
    default:
        return TsDialog::OnCommand(wParam, lParam);
    }
    // Sent rather than posted, so the button returns only after the status bar has handled the
    // request. Only the request number travels, not the angles. Without a core or its window the
    // press has no effect.
    if (TsCore* core = TsCore::Current(); core && core->Window())
        ::SendMessage(core->Window(), kTurnRequest, static_cast<WPARAM>(request), 0);
    return TRUE;
}

void TurnDialog::OnOK() {
    // An angle typed into the field that still has the focus counts as entered.
    for (int id : {IDC_TN_HA, IDC_TN_VA})
        if (::GetFocus() == ::GetDlgItem(m_hWnd, id))
            take(id);
    TsDialog::OnOK();
}
