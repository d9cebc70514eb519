/*
 * Takes the start data of the one-sided method, and opens its element screen. The fields are
 * filled from the saved start record, tested by CheckFields, stored by SaveStart, and RunElements
 * then edits the elements of the same route.
 */
#include "programs/routecalc/kata_screens.h"

#include "programs/routecalc/routecalc_resource.h"

#include "libs/prefstore/prefstore.h"

namespace olza::routecalc {

KataStartDialog::KataStartDialog(RouteState& route) : StartScreen(IDD_KATA_START, route) {}

BOOL KataStartDialog::OnInitDialog() {
    StartScreen::OnInitDialog();
    // Seconds to hundredths, unlike the angle fields of the IP method.
    LinkEdit(m_direction, IDC_DIRECTION, kNoValue, 6, static_cast<short>(GetIntJkn(u"AngHoho")), 4);
    records::RouteStartKata start{};
    if (m_route.GetStartKata(&start) == 0) {
        m_startAdd.SetVal(start.startAddDist);
        m_bpNo.SetPno(start.bpNo);
        m_direction.SetVal(start.bpDirection);
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool KataStartDialog::CheckFields() {
    if (!CheckStartAdd() || !CheckBp())
        return false;
    if (m_direction.IsNull()) {
        InputError(u"方向角(BP→1点目)を\n入力してください。");
        m_direction.SetFocus();
        return false;
    }
    // The test of BP's coordinates comes last, after all fields are known to be filled.
    return CheckBpXy();
}

int KataStartDialog::SaveStart() {
    // The fields are read without a null test, so CheckFields must have passed before.
    return m_route.SaveStartKata(m_startAdd.GetVal(), m_bpNo.GetPno(), m_direction.GetVal());
}

int KataStartDialog::RunElements() {
    KataElemDialog screen(m_route);
    return static_cast<int>(screen.DoModal());
}

} // namespace olza::routecalc
