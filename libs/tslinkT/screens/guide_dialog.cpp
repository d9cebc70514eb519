/*
 * Lets the user pick one of three blink speeds from a combo box and writes the choice into the
 * record as soon as the selection changes.
 */
#include "libs/tslinkT/screens/guide_dialog.h"

#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/user/controls/combobox.h"
#include "platform/user/user.h"

GuideDialog::GuideDialog() : TsSettingsDialog(IDD_GUIDE, 4) {}

BOOL GuideDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    int i = 0;
    // The order matters: the position in the list is the value stored in guide_blink, so 自動, the
    // third entry, is 2.
    for (const char16_t* text : {u" 低速 ", u" 高速 ", u" 自動 "})
        dlg::AddItem(m_hWnd, IDC_GL_BLINK, text, i++);
    SendDlgItemMessage(IDC_GL_BLINK, CB_SETCURSEL, static_cast<WPARAM>(record.guide_blink), 0);
    FinishInit(true);
    return TRUE;
}

BOOL GuideDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_GL_BLINK) {
        const LRESULT sel = SendDlgItemMessage(IDC_GL_BLINK, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected; that must not reach the record.
        if (HIWORD(wParam) == CBN_SELCHANGE && sel >= 0)
            record.guide_blink = static_cast<int32_t>(sel);
        return TRUE;
    }
    return TsSettingsDialog::OnCommand(wParam, lParam);
}
