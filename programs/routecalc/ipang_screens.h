#pragma once
// The IP method by angle and distance: the start screen (135: start added distance, BP, the
// direction and distance from BP to the first IP, EP's number, first stake number) and its IP
// input screen (134, ip_elem_screen.h). Only BP needs coordinates.

#include "programs/routecalc/ip_elem_screen.h"
#include "programs/routecalc/start_screen.h"

#include "libs/formkit/tedit_dms.h"

namespace olza::routecalc {

class IpAngStartDialog : public StartScreen {
public:
    explicit IpAngStartDialog(RouteState& route);
    BOOL OnInitDialog() override;

protected:
    bool CheckFields() override;
    int SaveStart() override;
    int RunElements() override;
    void OnEpLeft();
    DECLARE_MESSAGE_MAP()

private:
    TEditDms m_direction;
    TEditDbl m_distance;
    TEditPno m_epNo;
    TEditPnm m_epName;
    TEditInt m_firstStake;
};

} // namespace olza::routecalc
