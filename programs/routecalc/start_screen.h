#pragma once
// The start pattern of the method screens: one page of route start data with "終了" (2),
// "<前へ" (1) and "次へ>", which checks the fields in order, stores the start record and runs
// the method's element input screen. Begin point BP is a point pair with its coordinate button.

#include "programs/routecalc/route_screen.h"

#include "libs/formkit/tedit_number.h"

namespace olza::routecalc {

class StartScreen : public RouteScreen {
public:
    BOOL OnInitDialog() override;

protected:
    StartScreen(UINT id, RouteState& route) : RouteScreen(id, route) {}
    // The checks in the screen's order; false after the first failing one (its box shown).
    virtual bool CheckFields() = 0;
    // Stores the start record; 0 when stored.
    virtual int SaveStart() = 0;
    // The element input screen's result.
    virtual int RunElements() = 0;
    // Checks shared by the three start screens.
    bool CheckStartAdd();
    bool CheckBp();
    bool CheckBpXy();
    bool CheckFirstStake(TEditInt& field);

    void OnEndCmd();
    void OnBackCmd();
    void OnNextCmd();
    void OnBpButton();
    void OnBpLeft();
    DECLARE_MESSAGE_MAP()

protected:
    TEditDbl m_startAdd;
    TEditPno m_bpNo;
    TEditPnm m_bpName;
};

} // namespace olza::routecalc
