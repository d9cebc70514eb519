/*
 * Asks for one target height and whether it is meant for the following points too. The
 * constructor's height fills the field, and the answers are kept in members, so the caller can
 * read them through height() and onward() after the dialog ends.
 */
#include "programs/coordcheck/target_height_dialog.h"

#include "programs/coordcheck/coordcheck_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"

namespace olza::coordcheck {

BEGIN_MESSAGE_MAP(TargetHeightDialog, CheckScreen)
ON_EN_KILLFOCUS(IDC_CHECK_TH, OnHeightLeft)
ON_BN_CLICKED(IDC_CHECK_TH_ONWARD, OnOnward)
END_MESSAGE_MAP()

TargetHeightDialog::TargetHeightDialog(double height, CWnd* parent)
    : CheckScreen(IDD_CHECK_TARGET_HEIGHT, parent), m_height(height) {}

BOOL TargetHeightDialog::OnInitDialog() {
    CheckScreen::OnInitDialog();
    LinkEdit(m_field, IDC_CHECK_TH, m_height, -9.999, 99.999, 3, 2);
    CheckDlgButton(IDC_CHECK_TH_ONWARD, BST_UNCHECKED);
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    return TRUE;
}

void TargetHeightDialog::OnHeightLeft() {
    // An emptied field counts as 0.
    if (m_field.IsNull())
        m_field.SetVal(0.0);
    // Stored at each loss of focus, so height() may differ from the constructor's value even when
    // the dialog ends without OK.
    m_height = m_field.GetVal();
}

void TargetHeightDialog::OnOnward() {
    m_onward = IsDlgButtonChecked(IDC_CHECK_TH_ONWARD) == BST_CHECKED;
}

void TargetHeightDialog::OnOK() {
    OnHeightLeft(); // OK from the title bar leaves the field without its kill-focus first
    OnOnward();
    CheckScreen::OnOK();
}

} // namespace olza::coordcheck
