#pragma once
// The route conditions (8005) of the control-point program: observation kind and survey grade,
// which fix the sets and the accuracy limits, and the automatic station names.

#include "programs/setobs-common/screen_base.h"

#include "common/records/setobs_records.h"

namespace olza::setobs {

class RouteConditionsScreen : public ProgramScreen {
public:
    RouteConditionsScreen();
    BOOL OnInitDialog() override;

protected:
    void OnSelectionChange();
    void OnEnd();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void ShowConditions();

    records::RouteConditionsRecord m_record;
};

} // namespace olza::setobs
