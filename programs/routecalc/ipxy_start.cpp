/*
 * Takes the start data of the IP method by coordinates, and opens its IP input screen. The saved
 * start record fills the fields, CheckFields tests them, SaveStart stores them and RunElements
 * runs the IP screen on the same route. SaveStart reads the fields untested, so it relies on
 * CheckFields having passed.
 */
#include "programs/routecalc/ipxy_screens.h"

#include "programs/routecalc/routecalc_resource.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::routecalc {

BEGIN_MESSAGE_MAP(IpXyStartDialog, StartScreen)
ON_BN_CLICKED(IDC_EP_BUTTON, OnEpButton)
ON_EN_KILLFOCUS(IDC_EP_NO, OnEpLeft)
ON_EN_KILLFOCUS(IDC_EP_NAME, OnEpLeft)
END_MESSAGE_MAP()

IpXyStartDialog::IpXyStartDialog(RouteState& route) : StartScreen(IDD_IPXY_START, route) {}

BOOL IpXyStartDialog::OnInitDialog() {
    StartScreen::OnInitDialog();
    LinkEdits(m_epNo, IDC_EP_NO, m_epName, IDC_EP_NAME);
    LinkEdit(m_firstStake, IDC_FIRST_STAKE, kNoNumber, 1, 99999, 5);
    records::RouteStartXy start{};
    if (m_route.GetStartXy(&start) == 0) {
        m_startAdd.SetVal(start.startAddDist);
        m_bpNo.SetPno(start.bpNo);
        m_epNo.SetPno(start.epNo);
        m_firstStake.SetVal(start.firstStakeNo);
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool IpXyStartDialog::CheckFields() {
    if (!CheckStartAdd() || !CheckBp())
        return false;
    if (m_epNo.IsNull()) {
        InputError(u"EP点を指示してください。");
        m_epNo.SetFocusPnonm();
        return false;
    }
    // Missing input is reported before missing coordinates: the first stake number is tested, then
    // BP's coordinates, then EP's. Each failure ends the check, so the user sees one message at a
    // time.
    if (!CheckFirstStake(m_firstStake) || !CheckBpXy())
        return false;
    // Unlike in the angle method, EP must have coordinates as well as a number.
    if (!m_epNo.HasXY()) {
        InputError(u"EP点座標が未登録です。");
        return false;
    }
    return true;
}

int IpXyStartDialog::SaveStart() {
    return m_route.SaveStartXy(m_startAdd.GetVal(), m_bpNo.GetPno(), m_epNo.GetPno(), m_firstStake.GetVal());
}

int IpXyStartDialog::RunElements() {
    IpXyElemDialog screen(m_route);
    return static_cast<int>(screen.DoModal());
}

void IpXyStartDialog::OnEpButton() {
    CoordinateInput(m_epNo, m_epName);
}

void IpXyStartDialog::OnEpLeft() {
    m_epNo.PutPnonm();
}

} // namespace olza::routecalc
