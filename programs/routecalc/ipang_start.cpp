/*
 * Takes the start data of the IP method by angle and distance, and opens its IP input screen.
 * OnInitDialog fills the fields from the saved start record, CheckFields tests them, SaveStart
 * writes them back and RunElements runs the IP screen on the same route. SaveStart and RunElements
 * do no checks of their own, so CheckFields has to pass first.
 */
#include "programs/routecalc/ipang_screens.h"

#include "programs/routecalc/routecalc_resource.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::routecalc {

BEGIN_MESSAGE_MAP(IpAngStartDialog, StartScreen)
ON_EN_KILLFOCUS(IDC_EP_NO, OnEpLeft)
ON_EN_KILLFOCUS(IDC_EP_NAME, OnEpLeft)
END_MESSAGE_MAP()

IpAngStartDialog::IpAngStartDialog(RouteState& route) : StartScreen(IDD_IPANG_START, route) {}

BOOL IpAngStartDialog::OnInitDialog() {
    StartScreen::OnInitDialog();
    LinkEdit(m_direction, IDC_DIRECTION, kNoValue, 4, static_cast<short>(GetIntJkn(u"AngHoho")), 4);
    LinkEdit(m_distance, IDC_DISTANCE, kNoValue, 0, 9999.9999, 4, 4);
    LinkEdits(m_epNo, IDC_EP_NO, m_epName, IDC_EP_NAME);
    LinkEdit(m_firstStake, IDC_FIRST_STAKE, kNoNumber, 1, 99999, 5);
    records::RouteStartAng start{};
    // When no start record can be read, the fields keep the state they were linked with.
    if (m_route.GetStartAng(&start) == 0) {
        m_startAdd.SetVal(start.startAddDist);
        m_bpNo.SetPno(start.bpNo);
        m_direction.SetVal(start.bpDirection);
        m_distance.SetVal(start.bpDistance);
        m_epNo.SetPno(start.epNo);
        m_firstStake.SetVal(start.firstStakeNo);
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool IpAngStartDialog::CheckFields() {
    if (!CheckStartAdd() || !CheckBp())
        return false;
    if (m_direction.IsNull()) {
        InputError(u"方向角(BP→1点目IP)を\n入力してください。");
        m_direction.SetFocus();
        return false;
    }
    if (m_distance.IsNull()) {
        InputError(u"距離(BP→1点目IP)を\n入力してください。");
        m_distance.SetFocus();
        return false;
    }
    if (m_epNo.IsNull()) {
        InputError(u"EP点を指示してください。");
        m_epNo.SetFocusPnonm();
        return false;
    }
    // BP's coordinates are tested last, once all fields are filled. EP is asked for by number only
    // and needs no coordinates here.
    return CheckFirstStake(m_firstStake) && CheckBpXy();
}

int IpAngStartDialog::SaveStart() {
    // EP's number comes before direction and distance, unlike the order on the screen. Numbers and
    // doubles convert into each other silently, so swapped arguments would still compile.
    return m_route.SaveStartAng(m_startAdd.GetVal(), m_bpNo.GetPno(), m_epNo.GetPno(), m_direction.GetVal(),
                                m_distance.GetVal(), m_firstStake.GetVal());
}

int IpAngStartDialog::RunElements() {
    IpAngElemDialog screen(m_route);
    return static_cast<int>(screen.DoModal());
}

void IpAngStartDialog::OnEpLeft() {
    m_epNo.PutPnonm();
}

} // namespace olza::routecalc
