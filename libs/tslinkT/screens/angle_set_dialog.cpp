/*
 * Shows two drop-down lists whose item positions are the stored values themselves, so no item data
 * is needed. OnInitDialog selects by the record's numbers, and OnCommand writes a new position
 * straight back, which leaves nothing for an OnOK of its own to collect.
 */
#include "libs/tslinkT/screens/angle_set_dialog.h"

#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/user/controls/combobox.h"
#include "platform/user/user.h"

AngleSetDialog::AngleSetDialog() : TsSettingsDialog(IDD_ANGLE_SET, 1) {}

BOOL AngleSetDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    for (const char16_t* text : {u"天頂０度", u"水平０度"})
        SendDlgItemMessage(IDC_AS_VERTICAL_ZERO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The position is what gets stored: 0 for 1 second, 1 for 5 and 2 for 10. Reordering the texts
    // would change the meaning of saved records.
    for (const char16_t* text : {u" １秒", u" ５秒", u" 10秒"})
        SendDlgItemMessage(IDC_AS_LEAST_STEP, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(IDC_AS_VERTICAL_ZERO, CB_SETCURSEL, static_cast<WPARAM>(record.horizon_zero), 0);
    SendDlgItemMessage(IDC_AS_LEAST_STEP, CB_SETCURSEL, static_cast<WPARAM>(record.least_step), 0);
    FinishInit(true);
    return TRUE;
}

BOOL AngleSetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if ((id == IDC_AS_VERTICAL_ZERO || id == IDC_AS_LEAST_STEP) && HIWORD(wParam) == CBN_SELCHANGE) {
        const LRESULT sel = SendDlgItemMessage(id, CB_GETCURSEL, 0, 0);
        // Without a selection CB_GETCURSEL gives a negative value, which must not reach the
        // record.
        if (sel >= 0)
            (id == IDC_AS_VERTICAL_ZERO ? record.horizon_zero : record.least_step) =
                static_cast<int32_t>(sel);
        return TRUE;
    }
    return TsSettingsDialog::OnCommand(wParam, lParam);
}
