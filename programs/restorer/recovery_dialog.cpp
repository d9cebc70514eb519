/*
 * Sets up the recovery screen of one data kind and connects it to the log reader. The kind picks
 * the template, the caption and the control for the extra value; OnInitDialog then builds a
 * SafetyRecovery over the selected range and starts the timer. The rules report back through
 * ShowWork and ShowExtra, since the dialog is itself their RecoveryView.
 */
#include "programs/restorer/recovery_dialog.h"

#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/restorer_resource.h"

#include "platform/core/constants.h"

namespace olza::restorer {
namespace {

// Captions the program sets; the other screens keep their template's.
const char16_t* recovery_caption_of(int kind) {
    switch (kind) {
    case 0:
        return u"平面観測データ復旧中です．．．";
    case 5:
        return u"VRS観測データを復旧中です．．．";
    case 6:
        return u"RTK観測データを復旧中です．．．";
    case 7:
        return u"図根点観測データ復旧中です．．．";
    case 8:
        return u"突出点観測データ復旧中です．．．";
    case 9:
        return u"筆界点観測データ復旧中です．．．";
    case 10:
        return u"基準座標観測データ復旧中です．．．";
    case 11:
        return u"定点観測データ復旧中です．．．";
    default:
        return nullptr;
    }
}

// The control ShowExtra fills; 0 for kind 1 makes ShowExtra do nothing.
int extra_of(int kind) {
    switch (kind) {
    case 1:
        return 0;
    case 3:
        return IDC_REC_DISTANCE;
    case 4:
        return IDC_REC_ROUTE;
    default:
        return IDC_REC_STATION;
    }
}

} // namespace

// Kinds 5 and 6 share one template, and 0 and 7 to 11 another, which is why recovery_caption_of
// has a caption for just these kinds.
int RecoveryDialogId(int kind) {
    switch (kind) {
    case 1:
        return IDD_REC_BOUND;
    case 2:
        return IDD_REC_GRAB;
    case 3:
        return IDD_REC_XSEC;
    case 4:
        return IDD_REC_PROF;
    case 5:
    case 6:
        return IDD_REC_KIN;
    default:
        return IDD_REC_PLANE;
    }
}

EmerRecoveryDialog::EmerRecoveryDialog(int kind, CWnd* parent)
    : RecoveryScreen(static_cast<UINT>(RecoveryDialogId(kind)), parent), m_kind(kind),
      m_extraId(extra_of(kind)) {}

BOOL EmerRecoveryDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    if (const char16_t* caption = recovery_caption_of(m_kind))
        SetWindowText(caption);
    const RecoverySelection& s = Selection();
    // Must exist before StartTimer, because RunStep uses it on the first tick without a check.
    m_recovery = std::make_unique<SafetyRecovery>(m_kind, s.start, s.end, *this);
    StartTimer();
    return TRUE;
}

void EmerRecoveryDialog::ShowWork(int number, const std::u16string& name) {
    const std::string n = std::to_string(number);
    SetDlgItemText(IDC_REC_PART_NO, std::u16string(n.begin(), n.end()).c_str());
    SetDlgItemText(IDC_REC_PART_NAME, name.c_str());
}

void EmerRecoveryDialog::ShowExtra(const std::u16string& text) {
    if (m_extraId != 0)
        SetDlgItemText(m_extraId, text.c_str());
}

} // namespace olza::restorer
