#pragma once
// The program's first screen (129): names the work record and leads to the observation and to
// the work screens.

#include "programs/planeobs/screen_base.h"

#include "libs/formkit/tedit_str.h"

namespace olza::planeobs {

class WorkSelectScreen : public ProgramScreen {
public:
    WorkSelectScreen();
    BOOL OnInitDialog() override;

protected:
    void OnEnd();
    void OnToObservation();
    void OnConditions();
    void OnSetEnd();
    void OnFieldBook();
    void OnRoute();
    void OnOverallFigure();
    DECLARE_MESSAGE_MAP()

private:
    TEditStr m_name;
};

} // namespace olza::planeobs
