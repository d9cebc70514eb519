/*
 * Reads two closure limits, has the accuracy of both runs computed from them and the shared
 * context, and writes the results into two rows of controls. The limits start from the stored
 * settings, and the results are filled in only when the calculate button is pressed.
 */
#include "programs/profobs/accuracy_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/service_feed.h"
#include "programs/profobs/settings.h"

#include "libs/formkit/reports_held.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::profobs {

BEGIN_MESSAGE_MAP(AccuracyDialog, TDialog)
ON_BN_CLICKED(IDC_PROF_CALC_START, OnCalculate)
END_MESSAGE_MAP()

AccuracyDialog::AccuracyDialog() : TDialog(IDD_PROF_ACCURACY) {}

BOOL AccuracyDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_loop, IDC_PROF_LIMIT_LOOP, ProfReadLimit(true), 1, 99, 2);
    LinkEdit(m_known, IDC_PROF_LIMIT_KNOWN, ProfReadLimit(false), 1, 99, 2);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void AccuracyDialog::OnCalculate() {
    // The first empty limit stops the calculation and gets the focus; results shown earlier stay
    // as they were.
    for (TEditInt* field : {&m_loop, &m_known}) {
        if (field->IsNull()) {
            TMessageBox(u"閉合差を入力してください。", u"入力エラー", MB_ICONHAND);
            field->SetFocus();
            return;
        }
    }
    formkit::ReportsHeld busy;
    const ProfAccuracy a = ProfComputeAccuracy(Context(), m_loop.GetVal(), m_known.GetVal());
    // Position links id and text, so both id arrays must keep the order of the result arrays.
    const int outIds[] = {IDC_PROF_OUT_ARRIVAL, IDC_PROF_OUT_OBSERVED, IDC_PROF_OUT_DIFF, IDC_PROF_OUT_LIMIT};
    const int retIds[] = {IDC_PROF_RET_ARRIVAL, IDC_PROF_RET_OBSERVED, IDC_PROF_RET_DIFF, IDC_PROF_RET_LIMIT};
    for (int i = 0; i < 4; ++i) {
        SetDlgItemText(outIds[i], a.outbound[i].c_str());
        SetDlgItemText(retIds[i], a.back[i].c_str());
    }
}

} // namespace olza::profobs
