/*
 * Edits five prism constants, where row k of the dialog is constant k of the settings. The
 * settings fill the edits when the dialog opens, and picking an entry from a row's list only
 * copies its constant into that row's edit. Nothing is stored until OK, which writes the check box
 * and all five rows.
 */
#include "programs/planeobs/prism_const_dialog.h"

#include "programs/planeobs/settings.h"
#include "programs/planeobs/views_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"

namespace olza::planeobs {

namespace {

constexpr int kEmpty = 999999999;
// Must match the size of m_edits and m_lists. Row k is found as base id + k, so each group of
// control ids has to be consecutive.
constexpr int kRows = 5;

} // namespace

BEGIN_MESSAGE_MAP(PrismConstDialog, TDialog)
ON_BN_CLICKED(IDC_PRISM_PER_TYPE, OnPerType)
ON_COMMAND_RANGE(IDC_PRISM_DROP0, IDC_PRISM_DROP0 + kRows - 1, OnDrop)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_PRISM_COMBO0, IDC_PRISM_COMBO0 + kRows - 1, OnChosen)
END_MESSAGE_MAP()

PrismConstDialog::PrismConstDialog() : TDialog(IDD_PRISM_CONST) {}

BOOL PrismConstDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ModifyStyle(0, WS_POPUP);
    ShowWindow(SW_SHOWMAXIMIZED);
    CheckDlgButton(IDC_PRISM_PER_TYPE, PrismPerType() ? BST_CHECKED : BST_UNCHECKED);
    m_items = ReadPrismList();
    for (int k = 0; k < kRows; ++k) {
        LinkEdit(m_edits[static_cast<size_t>(k)], IDC_PRISM_EDIT0 + k, PrismConstantOf(k), -999, 999, 4);
        CComboBox& list = m_lists[static_cast<size_t>(k)];
        list.SubclassDlgItem(IDC_PRISM_COMBO0 + k, this);
        for (const PrismItem& item : m_items)
            list.AddString(PrismItemText(item).c_str());
    }
    FollowCheck();
    return TRUE;
}

// Disabling leaves the numbers in the edits, so ticking the box again brings them back.
void PrismConstDialog::FollowCheck() {
    const BOOL on = IsDlgButtonChecked(IDC_PRISM_PER_TYPE) == BST_CHECKED;
    for (int k = 0; k < kRows; ++k) {
        GetDlgItem(IDC_PRISM_EDIT0 + k)->EnableWindow(on);
        GetDlgItem(IDC_PRISM_DROP0 + k)->EnableWindow(on);
    }
}

void PrismConstDialog::OnPerType() {
    FollowCheck();
}

void PrismConstDialog::OnDrop(UINT id) {
    m_lists[id - IDC_PRISM_DROP0].ShowDropDown(TRUE);
}

void PrismConstDialog::OnChosen(UINT id) {
    const size_t k = id - IDC_PRISM_COMBO0;
    const int chosen = m_lists[k].GetCurSel();
    // With nothing selected the index is negative and the edit stays as it is. The index goes
    // straight into m_items, so the lists must keep the order in which the strings were added.
    if (chosen >= 0 && static_cast<size_t>(chosen) < m_items.size())
        m_edits[k].SetVal(m_items[static_cast<size_t>(chosen)].constant);
}

void PrismConstDialog::OnOK() {
    // Written whether or not the constants are on: the disabled edits keep their values.
    SavePrismPerType(IsDlgButtonChecked(IDC_PRISM_PER_TYPE) == BST_CHECKED);
    for (int k = 0; k < kRows; ++k) {
        TEditInt& edit = m_edits[static_cast<size_t>(k)];
        // An edit left blank is stored as 0.
        const int value = edit.IsNull() ? 0 : edit.GetVal();
        SavePrismConstant(k, value == kEmpty ? 0 : value);
    }
    EndDialog(1);
}

} // namespace olza::planeobs
