/*
 * Edits one target height and a check box, and leaves both in members that the caller reads
 * through the accessors after the dialog ends.
 */
#include "programs/fixobs/target_dialog.h"

#include "programs/fixobs/fixobs_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::fixobs {

BEGIN_MESSAGE_MAP(TargetDialog, TDialog)
ON_BN_CLICKED(IDC_FIX_TO_THE_END, OnToTheEnd)
ON_EN_KILLFOCUS(IDC_FIX_TARGET_H, OnHeightLeft)
END_MESSAGE_MAP()

TargetDialog::TargetDialog(CWnd* parent, double height) : TDialog(IDD_FIX_TARGET, parent), m_height(height) {}

BOOL TargetDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_field, IDC_FIX_TARGET_H, m_height, -9.9999, 99.9999, 4, 2);
    CheckDlgButton(IDC_FIX_TO_THE_END, BST_UNCHECKED);
    return TRUE;
}

// Follows each click, whereas m_height changes only in OnOK, so the result code tells whether the
// pair was confirmed.
void TargetDialog::OnToTheEnd() {
    m_toTheEnd = IsDlgButtonChecked(IDC_FIX_TO_THE_END) == BST_CHECKED;
}

// A height left empty is 0.
void TargetDialog::OnHeightLeft() {
    m_field.GetVal();
    if (m_field.IsNull())
        m_field.SetVal(0.0);
}

void TargetDialog::OnOK() {
    const double v = m_field.GetVal();
    // An empty field is 0.
    m_height = v > 999999998.0 ? 0.0 : v;
    EndDialog(IDOK);
}

} // namespace olza::fixobs
