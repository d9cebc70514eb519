/*
 * Edits the epoch count and the deviation limits that a registration has to meet. The stored
 * values fill the edits and check boxes, Enable then greys what is switched off, and Save writes
 * everything back. The spin buttons step the edits through StepSpinEdit within the same ranges
 * that InitSpinEdit was given.
 */
#include "programs/kinobs/wizard/record_cond_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/spin_edit.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(RecordCondPage, EnvPage)
ON_BN_CLICKED(IDC_ENV_EPOCH_ON, OnEpochBox)
ON_BN_CLICKED(IDC_ENV_DEV_ON, OnDeviationBox)
ON_BN_CLICKED(IDC_ENV_PUBLIC, OnPublicValues)
ON_NOTIFY(UDN_DELTAPOS, IDC_ENV_EPOCH_SPIN, OnEpochSpin)
ON_NOTIFY(UDN_DELTAPOS, IDC_ENV_DEV_H_SPIN, OnHorizontalSpin)
ON_NOTIFY(UDN_DELTAPOS, IDC_ENV_DEV_V_SPIN, OnVerticalSpin)
END_MESSAGE_MAP()

RecordCondPage::RecordCondPage() : EnvPage(IDD_ENV_RECORD, kSlotRecord) {}

BOOL RecordCondPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    SetDlgItemText(IDC_PAGE_NEXT, u"設定完了");
    // An epoch count starts at 1, while the deviation limits below may be 0. The spin handlers
    // repeat these ranges, so a change has to be made in both places.
    InitSpinEdit(*this, IDC_ENV_EPOCH, IDC_ENV_EPOCH_SPIN, GetIntJkn(u"SaveEpoc"), 3, 1, 999);
    InitSpinEdit(*this, IDC_ENV_DEV_H, IDC_ENV_DEV_H_SPIN, GetIntJkn(u"SaveHensaH"), 3, 0, 999);
    InitSpinEdit(*this, IDC_ENV_DEV_V, IDC_ENV_DEV_V_SPIN, GetIntJkn(u"SaveHensaV"), 3, 0, 999);
    CheckDlgButton(IDC_ENV_EPOCH_ON, GetIntJkn(u"SaveEpocFlg") != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ENV_DEV_ON, GetIntJkn(u"SaveHensaFlg") != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Reads the check boxes, so it has to come after they are set.
    Enable();
    return TRUE;
}

void RecordCondPage::Enable() {
    const bool epochs = IsDlgButtonChecked(IDC_ENV_EPOCH_ON) == BST_CHECKED;
    const bool deviation = IsDlgButtonChecked(IDC_ENV_DEV_ON) == BST_CHECKED;
    for (int id : {IDC_ENV_EPOCH, IDC_ENV_EPOCH_SPIN})
        GetDlgItem(id)->EnableWindow(epochs);
    for (int id : {IDC_ENV_DEV_H, IDC_ENV_DEV_H_SPIN, IDC_ENV_DEV_V, IDC_ENV_DEV_V_SPIN})
        GetDlgItem(id)->EnableWindow(deviation);
}

void RecordCondPage::OnEpochBox() {
    Enable();
    if (IsDlgButtonChecked(IDC_ENV_EPOCH_ON) == BST_CHECKED)
        GetDlgItem(IDC_ENV_EPOCH)->SetFocus();
}

void RecordCondPage::OnDeviationBox() {
    Enable();
    if (IsDlgButtonChecked(IDC_ENV_DEV_ON) == BST_CHECKED)
        GetDlgItem(IDC_ENV_DEV_H)->SetFocus();
}

// Sets 10 epochs and no deviation limit. The deviation numbers stay in their greyed edits and are
// still saved. CheckDlgButton sends no click notification, so Enable is called here by hand.
void RecordCondPage::OnPublicValues() {
    CheckDlgButton(IDC_ENV_EPOCH_ON, BST_CHECKED);
    SetEditNumber(*this, IDC_ENV_EPOCH, IDC_ENV_EPOCH_SPIN, 10);
    CheckDlgButton(IDC_ENV_DEV_ON, BST_UNCHECKED);
    Enable();
}

void RecordCondPage::OnEpochSpin(NMHDR* header, LRESULT* result) {
    *result = 1; // the page moves the spin itself
    // UDN_DELTAPOS passes an NMUPDOWN whose first member is the NMHDR, which makes this cast
    // valid.
    StepSpinEdit(*this, IDC_ENV_EPOCH, IDC_ENV_EPOCH_SPIN, reinterpret_cast<NMUPDOWN*>(header)->iDelta, 1,
                 999);
}

void RecordCondPage::OnHorizontalSpin(NMHDR* header, LRESULT* result) {
    *result = 1;
    StepSpinEdit(*this, IDC_ENV_DEV_H, IDC_ENV_DEV_H_SPIN, reinterpret_cast<NMUPDOWN*>(header)->iDelta, 0,
                 999);
}

void RecordCondPage::OnVerticalSpin(NMHDR* header, LRESULT* result) {
    *result = 1;
    StepSpinEdit(*this, IDC_ENV_DEV_V, IDC_ENV_DEV_V_SPIN, reinterpret_cast<NMUPDOWN*>(header)->iDelta, 0,
                 999);
}

bool RecordCondPage::Save() {
    // An edit that yields no number is stored as the given default: 1 epoch, 10 horizontally, 15
    // vertically. The numbers are stored even when their check box is off, so they are back when
    // it is ticked again.
    const auto put = [this](const char16_t* key, int edit, int empty) {
        SetIntJkn(key, EditNumber(*this, edit).value_or(empty));
    };
    SetIntJkn(u"SaveEpocFlg", IsDlgButtonChecked(IDC_ENV_EPOCH_ON) == BST_CHECKED ? 1 : 0);
    put(u"SaveEpoc", IDC_ENV_EPOCH, 1);
    SetIntJkn(u"SaveHensaFlg", IsDlgButtonChecked(IDC_ENV_DEV_ON) == BST_CHECKED ? 1 : 0);
    put(u"SaveHensaH", IDC_ENV_DEV_H, 10);
    put(u"SaveHensaV", IDC_ENV_DEV_V, 15);
    return true;
}

} // namespace olza::kinobs
