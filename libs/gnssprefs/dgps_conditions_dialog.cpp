// The DGPS registration conditions screen.

#include "libs/gnssprefs/dgps_conditions_dialog.h"

#include "libs/gnssprefs/gnssprefs_resource.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/button.h"

namespace olza::gnssprefs {

// The spin entry catches every control id from IDC_DELAY_SPIN to IDC_INTERVAL_SPIN inclusive, so a
// spin that should reach OnSpin needs an id in that range.
BEGIN_MESSAGE_MAP(DgpsConditionsDialog, TDialog)
ON_CBN_SELCHANGE(IDC_MODE, OnModeChange)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_DELAY_SPIN, IDC_INTERVAL_SPIN, OnSpin)
END_MESSAGE_MAP()

DgpsConditionsDialog::DgpsConditionsDialog(int argument)
    : TDialog(IDD_DGPS_CONDITIONS), m_argument(argument) {}

BOOL DgpsConditionsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    DgpsConditions stored = load_dgps_conditions();
    m_mode.link(*this, stored.mode, stored.parameter);
    m_stored_fix_mode = stored.fix_mode;
    // Adding the stored value to IDC_FIX_2D relies on IDC_FIX_3D being the next id. Another stored
    // value checks neither button and is kept in m_stored_fix_mode for OnOK.
    if (stored.fix_mode == 0 || stored.fix_mode == 1)
        CheckRadioButton(IDC_FIX_2D, IDC_FIX_3D, IDC_FIX_2D + stored.fix_mode);
    // Any stored value other than 0 checks the box, and OnOK writes it back as 1.
    CheckDlgButton(IDC_STANDALONE, stored.standalone ? BST_CHECKED : BST_UNCHECKED);
    m_mode.lay_out();
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void DgpsConditionsDialog::OnModeChange() {
    m_mode.lay_out();
}

void DgpsConditionsDialog::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    *result = 0;
    // An id for which field_of_spin returns null is ignored.
    if (TEditInt* field = m_mode.field_of_spin(id))
        step_field(*field, header->hwndFrom, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
}

void DgpsConditionsDialog::OnOK() {
    DgpsConditions conditions;
    conditions.mode = m_mode.mode();
    // The mode has to be read first, as it decides which field is stored: in mode 1 an empty
    // interval gives 5, whatever the other fields hold.
    conditions.parameter = stored_parameter(conditions.mode, m_mode.fields());
    // A stored fix mode that neither button shows stays as it was.
    conditions.fix_mode = m_stored_fix_mode;
    if (IsDlgButtonChecked(IDC_FIX_2D) == BST_CHECKED)
        conditions.fix_mode = 0;
    else if (IsDlgButtonChecked(IDC_FIX_3D) == BST_CHECKED)
        conditions.fix_mode = 1;
    conditions.standalone = IsDlgButtonChecked(IDC_STANDALONE) == BST_CHECKED ? 1 : 0;
    store_dgps_conditions(conditions);
    EndDialog(IDOK);
}

} // namespace olza::gnssprefs
