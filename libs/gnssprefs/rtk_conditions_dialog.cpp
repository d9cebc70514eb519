// The VRS/RTK registration conditions screen.

#include "libs/gnssprefs/rtk_conditions_dialog.h"

#include "libs/gnssprefs/gnssprefs_resource.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/button.h"

#include <span>

namespace olza::gnssprefs {
namespace {

// The fields and spins that a check box switches, its first field first.
constexpr int kEpochFields[] = {IDC_EPOCHS, IDC_EPOCHS_SPIN};
constexpr int kDeviationFields[] = {IDC_DEVIATION_H, IDC_DEVIATION_H_SPIN, IDC_DEVIATION_V,
                                    IDC_DEVIATION_V_SPIN};
constexpr int kTimerFields[] = {IDC_TIMER_H,      IDC_TIMER_H_SPIN, IDC_TIMER_M,
                                IDC_TIMER_M_SPIN, IDC_TIMER_S,      IDC_TIMER_S_SPIN};

// The spans refer to constants with static storage, so they stay valid after the return. An id
// that is none of the three check boxes gives an empty span, which apply must allow for.
std::span<const int> switched_by(UINT check) {
    switch (check) {
    case IDC_EPOCH_CHECK:
        return kEpochFields;
    case IDC_DEVIATION_CHECK:
        return kDeviationFields;
    case IDC_TIMER_CHECK:
        return kTimerFields;
    default:
        return {};
    }
}

} // namespace

// The range entries take every id between their two ends, so the resource ids must keep the
// deviation check box between the epoch and timer ones, and each spin handled by OnSpin between
// the delay and the seconds spin.
BEGIN_MESSAGE_MAP(RtkConditionsDialog, TDialog)
ON_CBN_SELCHANGE(IDC_MODE, OnModeChange)
ON_BN_CLICKED(IDC_PUBLIC_VALUES, OnPublicValues)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EPOCH_CHECK, IDC_TIMER_CHECK, OnCheckBox)
ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_DELAY_SPIN, IDC_TIMER_S_SPIN, OnSpin)
END_MESSAGE_MAP()

RtkConditionsDialog::RtkConditionsDialog() : TDialog(IDD_RTK_CONDITIONS) {}

BOOL RtkConditionsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    RtkConditions stored = load_rtk_conditions();
    // The mode is linked before lay_out runs, which reads it back to decide what is enabled.
    m_mode.link(*this, stored.mode, stored.parameter);
    LinkEdit(m_epochs, IDC_EPOCHS, stored.epochs, 1, 999, 3);
    LinkEdit(m_deviation_h, IDC_DEVIATION_H, stored.deviation_h, 0, 999, 3);
    LinkEdit(m_deviation_v, IDC_DEVIATION_V, stored.deviation_v, 0, 999, 3);
    LinkEdit(m_timer_h, IDC_TIMER_H, stored.timer_h, 0, 23, 2);
    LinkEdit(m_timer_m, IDC_TIMER_M, stored.timer_m, 0, 59, 2);
    LinkEdit(m_timer_s, IDC_TIMER_S, stored.timer_s, 0, 59, 2);
    CheckDlgButton(IDC_EPOCH_CHECK, stored.epoch_check ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DEVIATION_CHECK, stored.deviation_check ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TIMER_CHECK, stored.timer_on ? BST_CHECKED : BST_UNCHECKED);
    // The spin limits repeat those given to LinkEdit above; a changed range has to be changed in
    // both places.
    init_spin(*this, IDC_EPOCHS_SPIN, m_epochs, 1, 999);
    init_spin(*this, IDC_DEVIATION_H_SPIN, m_deviation_h, 0, 999);
    init_spin(*this, IDC_DEVIATION_V_SPIN, m_deviation_v, 0, 999);
    init_spin(*this, IDC_TIMER_H_SPIN, m_timer_h, 0, 23);
    init_spin(*this, IDC_TIMER_M_SPIN, m_timer_m, 0, 59);
    init_spin(*this, IDC_TIMER_S_SPIN, m_timer_s, 0, 59);
    // Comes after the check boxes are set, since for other modes it clears the epoch and timer
    // boxes again; set later, they would show a stored tick the mode does not allow.
    lay_out();
    // lay_out applies boxes only when it clears them, and never the deviation box, so each one is
    // applied here to bring its fields in line with its tick.
    for (UINT check : {IDC_EPOCH_CHECK, IDC_DEVIATION_CHECK, IDC_TIMER_CHECK})
        apply(check);
    CheckDlgButton(IDC_SAVE_FLOAT, stored.save_float ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void RtkConditionsDialog::lay_out() {
    m_mode.lay_out();
    bool single = m_mode.mode() == kSingleAfterDelay;
    // The epoch count and the self-timer only make sense for a single registration; the
    // deviation limit applies to every mode.
    for (UINT check : {IDC_EPOCH_CHECK, IDC_TIMER_CHECK}) {
        // The tick is removed and not just greyed, because OnOK reads the box whether or not it is
        // enabled. Going to another mode and back to the single one therefore leaves both boxes
        // unticked.
        if (!single) {
            CheckDlgButton(check, BST_UNCHECKED);
            apply(check);
        }
        GetDlgItem(check)->EnableWindow(single);
    }
    if (single)
        GetDlgItem(IDC_DEVIATION_CHECK)->EnableWindow(TRUE);
}

void RtkConditionsDialog::apply(UINT check) {
    // Setting a box from code sends no click message, so code that uses CheckDlgButton has to call
    // this itself.
    bool on = IsDlgButtonChecked(check) == BST_CHECKED;
    for (int id : switched_by(check))
        GetDlgItem(id)->EnableWindow(on);
    // The emptiness test guards front(), which is undefined on an empty span.
    if (on && !switched_by(check).empty())
        GotoDlgCtrl(GetDlgItem(switched_by(check).front()));
}

void RtkConditionsDialog::OnModeChange() {
    lay_out();
}

void RtkConditionsDialog::OnCheckBox(UINT id) {
    apply(id);
}

void RtkConditionsDialog::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    *result = 0;
    // The mode's own spins are looked up first; the six cases below replace the result for this
    // screen's spins. For other ids the looked-up field stands, and a null one is skipped.
    TEditInt* field = m_mode.field_of_spin(id);
    switch (id) {
    case IDC_EPOCHS_SPIN:
        field = &m_epochs;
        break;
    case IDC_DEVIATION_H_SPIN:
        field = &m_deviation_h;
        break;
    case IDC_DEVIATION_V_SPIN:
        field = &m_deviation_v;
        break;
    case IDC_TIMER_H_SPIN:
        field = &m_timer_h;
        break;
    case IDC_TIMER_M_SPIN:
        field = &m_timer_m;
        break;
    case IDC_TIMER_S_SPIN:
        field = &m_timer_s;
        break;
    default:
        break;
    }
    if (field)
        step_field(*field, header->hwndFrom, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
}

void RtkConditionsDialog::OnPublicValues() {
    // The mode is selected before lay_out, which then enables the epoch box that is ticked below.
    // In the reverse order lay_out would still work from the previous mode.
    m_mode.select(kSingleAfterDelay);
    lay_out();
    m_mode.delay().SetVal(0);
    CheckDlgButton(IDC_EPOCH_CHECK, BST_CHECKED);
    apply(IDC_EPOCH_CHECK);
    m_epochs.SetVal(10);
    // Only the ticks go; the deviation and timer numbers stay in their disabled fields and are
    // still there when a box is ticked again.
    for (UINT check : {IDC_DEVIATION_CHECK, IDC_TIMER_CHECK}) {
        CheckDlgButton(check, BST_UNCHECKED);
        apply(check);
    }
    CheckDlgButton(IDC_SAVE_FLOAT, BST_UNCHECKED);
}

// Collects the raw state of the screen and lets rtk_conditions turn it into what is stored.
// Numbers are read from disabled fields as well, so the three check flags, not the numbers, tell
// whether a condition is switched on.
void RtkConditionsDialog::OnOK() {
    RtkScreenValues screen;
    screen.mode = m_mode.mode();
    screen.parameter = m_mode.fields();
    screen.epoch_check = IsDlgButtonChecked(IDC_EPOCH_CHECK) == BST_CHECKED;
    screen.epochs = value_of(m_epochs);
    screen.deviation_check = IsDlgButtonChecked(IDC_DEVIATION_CHECK) == BST_CHECKED;
    screen.deviation_h = value_of(m_deviation_h);
    screen.deviation_v = value_of(m_deviation_v);
    screen.timer_on = IsDlgButtonChecked(IDC_TIMER_CHECK) == BST_CHECKED;
    screen.timer_h = value_of(m_timer_h);
    screen.timer_m = value_of(m_timer_m);
    screen.timer_s = value_of(m_timer_s);
    screen.save_float = IsDlgButtonChecked(IDC_SAVE_FLOAT) == BST_CHECKED;
    store_rtk_conditions(rtk_conditions(screen));
    EndDialog(IDOK);
}

} // namespace olza::gnssprefs
