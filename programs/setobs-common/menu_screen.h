#pragma once
// The program's first screen (8004): the work-record name and the choice of work. 350 names a
// route and checks it; 351 and 352 name a part.

#include "programs/setobs-common/screen_base.h"

#include "libs/formkit/tedit_str.h"

namespace olza::setobs {

class MenuScreen : public ProgramScreen {
public:
    MenuScreen();
    BOOL OnInitDialog() override;

protected:
    void OnEnd();
    void OnToObservation();
    void OnSecond();
    void OnThird();
    void OnFourth();
    void OnFifth();
    void FieldBook();
    void Diagram();
    void OnDiscrimination();
    void OnNameRule();
    DECLARE_MESSAGE_MAP()

private:
    void RouteCheck();

    TEditStr m_name;
    bool m_ruleShown = false;
};

} // namespace olza::setobs
