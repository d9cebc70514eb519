/*
 * Shows a point handed over by the caller and stores it in the coordinate list under the number
 * the user gives. One class serves two dialog templates, with a StakeCoordRegForm supplying the
 * control ids and the display style. OnInitDialog rounds the dialog's own copy of a measured
 * point, and OnOK stores that copy, not the displayed text. In the point's flags, 1 means that it
 * was measured and 2 that it has a height.
 */
#include "programs/stake-common/stake_coord_reg_dialog.h"

#include "programs/stake-common/stake_coord_store.h"
#include "programs/stake-common/stake_screens_resource.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/window.h"

namespace olza::stake {

const StakeCoordRegForm kStakeCoordReg141{IDD_STAKE_COORD_REG, IDC_COORD_NO, IDC_COORD_NAME,    IDC_COORD_X,
                                          IDC_COORD_Y,         IDC_COORD_Z,  IDC_COORD_Z_LABEL, false};
const StakeCoordRegForm kStakeCoordReg144{
    IDD_STAKE_COORD_REG_XY, IDC_COORDXY_NO, IDC_COORDXY_NAME,    IDC_COORDXY_X,
    IDC_COORDXY_Y,          IDC_COORDXY_Z,  IDC_COORDXY_Z_LABEL, true};

StakeCoordRegDialog::StakeCoordRegDialog(const StakeMeasuredPoint& measured, CWnd* parent,
                                         const StakeCoordRegForm& form)
    : TDialog(static_cast<UINT>(form.dialog), parent), m_form(form), m_point(measured) {}

BOOL StakeCoordRegDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Over the whole work area, as the measuring screen it opens from.
    ShowWindow(SW_SHOWNORMAL);
    LinkEdits(m_no, static_cast<UINT>(m_form.no), m_name, static_cast<UINT>(m_form.name));
    StakePresetNextPoint(m_no);
    const bool measured = (m_point.flags & 1) != 0;
    if (measured) {
        m_point.x = StakeRoundCoordNow(m_point.x);
        m_point.y = StakeRoundCoordNow(m_point.y);
        m_point.z = StakeRoundCoordNow(m_point.z);
    }
    // The three-decimal form ignores the coordinate display format, showing 12.5 as 12.500, and
    // fills X and Y even when nothing was measured.
    if (m_form.threeDecimals) {
        SetDlgItemText(m_form.x, format(u"%.3f", m_point.x).c_str());
        SetDlgItemText(m_form.y, format(u"%.3f", m_point.y).c_str());
    } else if (measured) {
        SetDlgItemText(m_form.x, StakeCoordText(m_point.x).c_str());
        SetDlgItemText(m_form.y, StakeCoordText(m_point.y).c_str());
        SetDlgItemText(m_form.z, StakeCoordText(m_point.z).c_str());
    }
    // Nothing measured yet: registering would store a point at X = Y = 0.
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDOK), measured);
    StakeShowZ(GetSafeHwnd(), measured && (m_point.flags & 2) != 0, m_form.z, m_form.zLabel);
    m_no.SetFocusPnonm();
    return FALSE;
}

void StakeCoordRegDialog::OnOK() {
    // Covers the same case as the disabled button, should the command arrive some other way.
    if ((m_point.flags & 1) == 0)
        return;
    const double* z = (m_point.flags & 2) != 0 ? &m_point.z : nullptr;
    // A refusal leaves the dialog open with the number still in place; the step to the next number
    // happens only after the point is stored.
    if (StakePutPoint(GetSafeHwnd(), m_no, m_point.x, m_point.y, z) != 0)
        return;
    StakeStepNextFrom(m_no, m_name);
    TSLINKPlaySound(1);
    EndDialog(IDOK);
}

} // namespace olza::stake
