/*
 * Judges one side and shows the distances, difference, tolerance and verdict. The work is done
 * while the dialog opens: the vertical-zero setting is checked first, then JudgeSide supplies both
 * the numbers and the texts. The dialog keeps its own copies of the side and the reduction, and
 * the caller can read the judgement after it closes.
 */
#include "programs/boundobs/result_dialog.h"

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"

#include "libs/formkit/point_lookup.h"
#include "libs/formkit/vertical_zero.h"
#include "libs/tslink/tslink.h"
#include "platform/user/beep.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

namespace olza::boundobs {

// Only a mode value of 1 selects the horizon convention, which makes SlopeToReduced use the
// cosine.
Reduction CurrentReduction() {
    return {BoundWork::Get().conditions(), TSLINKGetCnfMode(10) == 1};
}

SideResultDialog::SideResultDialog(const records::SideRecord& side, const Reduction& reduction)
    : TDialog(IDD_BOUND_RESULT), m_side(side), m_reduction(reduction) {}

BOOL SideResultDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Angles read under another vertical-zero setting would reduce to a wrong distance.
    if (const std::u16string refusal =
            formkit::VerticalZeroRefusal(m_side.verticalZero, m_reduction.horizonZero ? 1 : 0);
        !refusal.empty()) {
        TMessageBox(refusal.c_str(), u"確認", MB_ICONHAND);
        // No judgement has been made at this point, so judgement() still holds its initial values
        // after a refusal.
        EndDialog(2);
        return TRUE;
    }
    SetWindowLong(m_hWnd, GWL_EXSTYLE, GetWindowLong(m_hWnd, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
    // If PointXY fails for A or B, the texts are dashes and the verdict says that there are no
    // coordinates.
    m_judgement = JudgeSide(m_reduction, m_side, formkit::PointXY);
    ShowWindow(SW_SHOW);
    MessageBeep(0x40);
    SetDlgItemText(IDC_BOUND_OBSERVED, m_judgement.observedText.c_str());
    SetDlgItemText(IDC_BOUND_COMPUTED, m_judgement.computedText.c_str());
    SetDlgItemText(IDC_BOUND_DIFFERENCE, m_judgement.differenceText.c_str());
    SetDlgItemText(IDC_BOUND_TOLERANCE, m_judgement.toleranceText.c_str());
    SetDlgItemText(IDC_BOUND_VERDICT, m_judgement.verdict.c_str());
    return TRUE;
}

} // namespace olza::boundobs
