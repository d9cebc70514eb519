#include "programs/stake-common/stake_coord_reg_dialog.h"

#include "programs/stake-common/stake_coord_store.h"
#include "programs/stake-common/stake_screens_resource.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/user/window.h"

namespace olza::stake {

StakeCoordRegDialog::StakeCoordRegDialog(const StakeMeasuredPoint& measured, CWnd* parent)
    : TDialog(IDD_STAKE_COORD_REG, parent), m_point(measured) {}

BOOL StakeCoordRegDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_no, IDC_COORD_NO, m_name, IDC_COORD_NAME);
    StakePresetNextPoint(m_no);
    const bool measured = (m_point.flags & 1) != 0;
    if (measured) {
        m_point.x = StakeRoundCoordNow(m_point.x);
        m_point.y = StakeRoundCoordNow(m_point.y);
        m_point.z = StakeRoundCoordNow(m_point.z);
        SetDlgItemText(IDC_COORD_X, StakeCoordText(m_point.x).c_str());
        SetDlgItemText(IDC_COORD_Y, StakeCoordText(m_point.y).c_str());
        SetDlgItemText(IDC_COORD_Z, StakeCoordText(m_point.z).c_str());
    }
    // Nothing measured yet: registering would store a point at X = Y = 0.
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDOK), measured);
    StakeShowZ(GetSafeHwnd(), measured && (m_point.flags & 2) != 0);
    m_no.SetFocusPnonm();
    return FALSE;
}

void StakeCoordRegDialog::OnOK() {
    if ((m_point.flags & 1) == 0)
        return;
    const int record = StakeStorePair(m_no);
    if (record < 0)
        return;
    const double* z = (m_point.flags & 2) != 0 ? &m_point.z : nullptr;
    if (StakeStoreCoordinates(GetSafeHwnd(), record, m_point.x, m_point.y, z, m_no, m_name) != 0)
        return;
    TSLINKPlaySound(1);
    EndDialog(IDOK);
}

} // namespace olza::stake
