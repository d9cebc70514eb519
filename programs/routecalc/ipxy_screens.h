#pragma once
// The IP method by coordinates: the start screen (130: start added distance, BP, EP, first
// stake number) and its IP input screen (133, ip_elem_screen.h).

#include "programs/routecalc/ip_elem_screen.h"
#include "programs/routecalc/start_screen.h"

namespace olza::routecalc {

class IpXyStartDialog : public StartScreen {
public:
    explicit IpXyStartDialog(RouteState& route);
    BOOL OnInitDialog() override;

protected:
    bool CheckFields() override;
    int SaveStart() override;
    int RunElements() override;
    void OnEpButton();
    void OnEpLeft();
    DECLARE_MESSAGE_MAP()

private:
    TEditPno m_epNo;
    TEditPnm m_epName;
    TEditInt m_firstStake;
};

} // namespace olza::routecalc
