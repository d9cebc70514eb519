/*
 * Edits the autosave switch and its interval. Opening reads both through JknGetAutoSave; ticking
 * the box merely enables or greys the minutes field. Nothing is stored until OK finds minutes
 * entered and writes both values with JknPutAutoSave, so leaving by Cancel changes no setting.
 */
#include "programs/tableobs/settings_dialogs.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/tableprefs/tableprefs.h"
#include "platform/core/constants.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"

namespace olza::tableobs {

AutoSaveDialog::AutoSaveDialog(CWnd* parent) : TDialog(IDD_TABLE_AUTO_SAVE, parent) {}

BOOL AutoSaveDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWMAXIMIZED);
    int minutes = 0;
    // Any nonzero return counts as switched on.
    const int on = JknGetAutoSave(&minutes);
    CheckDlgButton(IDC_TABLE_AUTO_SAVE_ON, on != 0 ? BST_CHECKED : BST_UNCHECKED);
    LinkEdit(m_minutes, IDC_TABLE_AUTO_SAVE_MINUTES, minutes, 1, 120, 3);
    GetDlgItem(IDC_TABLE_AUTO_SAVE_MINUTES)->EnableWindow(on != 0);
    return TRUE;
}

BOOL AutoSaveDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_TABLE_AUTO_SAVE_ON) {
        GetDlgItem(IDC_TABLE_AUTO_SAVE_MINUTES)
            ->EnableWindow(IsDlgButtonChecked(IDC_TABLE_AUTO_SAVE_ON) == BST_CHECKED);
        // Handled here, so the tick box's command does not go on to TDialog.
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void AutoSaveDialog::OnOK() {
    // The interval is asked for whether the switch is on or not.
    if (m_minutes.IsNull()) {
        TMessageBox(u"自動保存間隔を入力してください。", u"入力エラー", MB_ICONHAND);
        m_minutes.SetFocus();
        return;
    }
    // With the switch off, 0 is stored together with the interval, which is then offered again at
    // the next opening.
    JknPutAutoSave(IsDlgButtonChecked(IDC_TABLE_AUTO_SAVE_ON) == BST_CHECKED ? 1 : 0, m_minutes.GetVal());
    EndDialog(IDOK);
}

} // namespace olza::tableobs
