/*
 * Shows the stored set-end condition as two radio buttons and two angle fields, and on OK writes
 * it back through SaveSetEndCondition. Nothing is stored until both angles have been filled in.
 */
#include "programs/planeobs/set_end_dialog.h"

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/settings.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/user/controls/button.h"

namespace olza::planeobs {

SetEndDialog::SetEndDialog() : TDialog(IDD_SET_END) {}

BOOL SetEndDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    const SetEndCondition c = LoadSetEndCondition();
    // Anything but 0 selects the backsight button, and OnOK then stores 1, so a stored 2 would
    // come back as 1.
    CheckRadioButton(IDC_SET_END_BUTTON, IDC_SET_END_BACKSIGHT,
                     c.joken == 0 ? IDC_SET_END_BUTTON : IDC_SET_END_BACKSIGHT);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha2l, IDC_SET_END_HA2L, c.ha2l, 4, rounding, 8);
    LinkEdit(m_ha3r, IDC_SET_END_HA3R, c.ha3r, 4, rounding, 8);
    return TRUE;
}

void SetEndDialog::OnOK() {
    TEditDms* const edits[2] = {&m_ha2l, &m_ha3r};
    const char16_t* const missing[2] = {u"2L後視水平角を入力してください。",
                                        u"3r後視水平角を入力してください。"};
    // The first empty field gets the message and the focus; returning before EndDialog keeps the
    // dialog open with nothing saved.
    for (int i = 0; i < 2; ++i)
        if (edits[i]->IsNull()) {
            TMessageBox(missing[i], u"入力エラー", MB_ICONHAND);
            edits[i]->SetFocus();
            return;
        }
    SetEndCondition c;
    c.joken = IsDlgButtonChecked(IDC_SET_END_BACKSIGHT) == BST_CHECKED ? 1 : 0;
    c.ha2l = m_ha2l.GetVal();
    c.ha3r = m_ha3r.GetVal();
    SaveSetEndCondition(c);
    EndDialog(IDOK);
}

} // namespace olza::planeobs
