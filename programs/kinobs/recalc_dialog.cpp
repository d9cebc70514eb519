/*
 * Runs a recalculation from a window timer and shows what each step reports. A tick asks for one
 * step, so the window can repaint and take a cancel in between. When the steps run out, Finish
 * stops the timer and picks the dialog's result from the number of skipped records.
 */
#include "programs/kinobs/recalc_dialog.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(RecalcDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RecalcDialog::RecalcDialog(CWnd* parent)
    : TDialog(IDD_RECALC, parent), m_calc(Work(), Settings().Geo(), GetIntJkn(u"ZhyHoho")) {}

BOOL RecalcDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowText(Program().title.c_str());
    SetDlgItemText(IDC_RECALC_WORK, format(u"%3d：%-12s", Work().Part(), Work().Name().c_str()).c_str());
    SetTimer(kStepTimer, 100, nullptr);
    return TRUE;
}

void RecalcDialog::OnTimer(UINT_PTR id) {
    // m_busy keeps a tick that arrives while a step or the closing message box is still being
    // handled from starting another step.
    if (id != kStepTimer || m_busy)
        return;
    m_busy = true;
    const RecalcStep s = m_calc.Step();
    const std::u16string number = format(u"%ld", static_cast<long>(s.point));
    switch (s.kind) {
    case RecalcStep::kDone:
        Finish();
        break;
    case RecalcStep::kBase:
        SetDlgItemText(IDC_RECALC_BASE_NO, number.c_str());
        SetDlgItemText(IDC_RECALC_BASE_NAME, s.name.c_str());
        break;
    case RecalcStep::kObservation:
    case RecalcStep::kSkipped:
        // A record that could not be read has point 0, which blanks the number; missing
        // coordinates show as dashes, so the figures of the previous point do not stay beside this
        // one.
        SetDlgItemText(IDC_RECALC_ROVER_NO, s.point != 0 ? number.c_str() : u"");
        SetDlgItemText(IDC_RECALC_ROVER_NAME, s.name.c_str());
        SetDlgItemText(IDC_RECALC_X, s.x ? gnsscommon::FormatFixed(*s.x, 3).c_str() : u"------------");
        SetDlgItemText(IDC_RECALC_Y, s.y ? gnsscommon::FormatFixed(*s.y, 3).c_str() : u"------------");
        SetDlgItemText(IDC_RECALC_Z,
                       s.elevation ? gnsscommon::FormatFixed(*s.elevation, 3).c_str() : u"------------");
        break;
    }
    m_busy = false;
}

// A record that could not be read or written is said, and the record counts as not done.
void RecalcDialog::Finish() {
    // Stopped before the box opens, because the box's message loop would go on delivering ticks.
    KillTimer(kStepTimer);
    if (m_calc.Skipped() == 0) {
        EndDialog(IDOK);
        return;
    }
    ShowBox(
        GetSafeHwnd(),
        format(
            u"読み込みまたは書き込みのできなかったデータが%d件あります。\nその座標は再計算されていません。",
            m_calc.Skipped()),
        u"再計算エラー", MB_ICONHAND);
    EndDialog(IDCANCEL);
}

void RecalcDialog::OnDestroy() {
    // A cancelled run gets here without Finish, with the timer still set.
    KillTimer(kStepTimer);
    TDialog::OnDestroy();
}

} // namespace olza::kinobs
