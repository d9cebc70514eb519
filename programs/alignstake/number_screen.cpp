/*
 * Takes a point number or name, shows where that point lies and ends with 1 once AlignStartCheck
 * accepts it. Opening, leaving a field and the coordinate entry each finish in ShowTarget, which
 * also decides whether the start button can be pressed. OnStart leaves the number in the shared
 * AlignProgram before closing, and the selection screen goes on from there.
 */
#include "programs/alignstake/number_screen.h"

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_start.h"
#include "programs/alignstake/alignstake_resource.h"

#include "programs/stake-common/stake_points.h"

#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

namespace olza::align {

BEGIN_MESSAGE_MAP(NumberScreen, TDialog)
ON_EN_KILLFOCUS(IDC_ANUM_NO, OnPointLeft)
ON_EN_KILLFOCUS(IDC_ANUM_NAME, OnPointLeft)
ON_BN_CLICKED(IDC_ANUM_POINT_XY, OnPointXY)
ON_BN_CLICKED(IDC_ANUM_START, OnStart)
END_MESSAGE_MAP()

NumberScreen::NumberScreen(CWnd* parent) : TDialog(IDD_ALIGN_NUMBER, parent) {}

BOOL NumberScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_no, IDC_ANUM_NO, m_name, IDC_ANUM_NAME);
    m_no.SetPno(AlignProgramOf().lastPoint);
    ShowTarget();
    return TRUE;
}

void NumberScreen::ShowTarget() {
    int ha = 0, va = -1;
    double hd = 0, vd = 0;
    const int number = m_no.GetPno();
    const bool shown = number != kAlignNoPoint && AlignTargetOf(number, &ha, &hd, &va, &vd) == 0;
    // The buffers start empty, so a point without a target clears the texts of the one before.
    WCHAR angle[64] = {}, distance[64] = {};
    if (shown) {
        TSLINKGenAngleString(ha, -1, angle);
        TSLINKGenDistString(hd, 8, distance);
    }
    SetDlgItemText(IDC_ANUM_ANGLE, angle);
    SetDlgItemText(IDC_ANUM_DISTANCE, distance);
    GetDlgItem(IDC_ANUM_START)->EnableWindow(shown);
}

void NumberScreen::OnPointLeft() {
    m_no.PutPnonm();
    stake::StakeForgetPoints();
    ShowTarget();
}

void NumberScreen::OnPointXY() {
    if (m_no.GetPno() == kAlignNoPoint)
        return;
    JZaInput(m_no.GetPno(), m_name.GetPnm().GetString(), 0);
    stake::StakeForgetPoints();
    ShowTarget();
}

void NumberScreen::OnStart() {
    const int number = m_no.GetPno();
    if (number == kAlignNoPoint) {
        TMessageBox(u"測設点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    if (AlignStartCheck(GetSafeHwnd(), number) != 0)
        return;
    AlignProgram& p = AlignProgramOf();
    // Written after the check has passed, so a refused point changes neither field. lastPoint is
    // what this screen opens with next time.
    p.stakePoint = p.lastPoint = number;
    EndDialog(1);
}

} // namespace olza::align
