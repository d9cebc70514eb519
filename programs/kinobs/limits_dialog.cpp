/*
 * Edits a pair of whole-number limits through two edits with spin buttons, the same code serving
 * both dialogs. A factory picks the Form, which holds the control ids and ranges, and the handlers
 * work from that alone. The caller's integers are read in OnInitDialog and written in OnOK, so
 * they must outlive the dialog; cancelling leaves them alone.
 */
#include "programs/kinobs/limits_dialog.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/spin_edit.h"

#include "platform/user/commctrl/updown.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(LimitsDialog, TDialog)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_LIM_XY_SPIN, IDC_LIM_Z_SPIN, OnSpin)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_LIM_NE_SPIN, IDC_LIM_U_SPIN, OnSpin)
END_MESSAGE_MAP()

LimitsDialog::LimitsDialog(const Form& form, int* a, int* b, CWnd* parent)
    : TDialog(form.dialog, parent), m_form(form), m_values{a, b} {}

// The dialog is built directly in the caller's object, so no window object is copied on return.
LimitsDialog LimitsDialog::Differences(int* xy, int* z, CWnd* parent) {
    return LimitsDialog(
        {IDD_DIFF_LIMITS, {IDC_LIM_XY, IDC_LIM_Z}, {IDC_LIM_XY_SPIN, IDC_LIM_Z_SPIN}, 0, 999, 3, 0, 999, 999},
        xy, z, parent);
}

LimitsDialog LimitsDialog::Baselines(int* ne, int* u, CWnd* parent) {
    return LimitsDialog({IDD_BASELINE_LIMITS,
                         {IDC_LIM_NE, IDC_LIM_U},
                         {IDC_LIM_NE_SPIN, IDC_LIM_U_SPIN},
                         1,
                         9999,
                         4,
                         0,
                         999,
                         9999},
                        ne, u, parent);
}

BOOL LimitsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    for (int i = 0; i < 2; ++i)
        InitSpinEdit(*this, m_form.edits[i], m_form.spins[i], *m_values[i], m_form.digits, m_form.spinLow,
                     m_form.spinHigh);
    return TRUE;
}

void LimitsDialog::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    *result = 1; // the dialog moves the spin itself
    // The message map covers the spins of both forms, so the id is matched against this form's two
    // to find the edit beside it.
    for (int i = 0; i < 2; ++i)
        if (static_cast<int>(id) == m_form.spins[i])
            StepSpinEdit(*this, m_form.edits[i], m_form.spins[i], reinterpret_cast<NMUPDOWN*>(header)->iDelta,
                         0, m_form.stepHigh);
}

// The edits are judged one by one, and a refused value does not keep the dialog open. In dialog
// 145, entering 0 and 250 leaves the first limit as it was and stores 250 in the second.
void LimitsDialog::OnOK() {
    for (int i = 0; i < 2; ++i)
        if (const std::optional<int> v = EditNumber(*this, m_form.edits[i]);
            v && *v >= m_form.low && *v <= m_form.high)
            *m_values[i] = *v;
    EndDialog(IDOK);
}

} // namespace olza::kinobs
