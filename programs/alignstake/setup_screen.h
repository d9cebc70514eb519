#pragma once
// The set-up (129): the route, the instrument and backsight points, the conditions, the 0-set,
// the backsight check by a distance, and 次へ that loads the route and opens the selection (131).
// Enter and Escape do nothing.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"

namespace olza::align {

class SetupScreen : public TDialog {
public:
    SetupScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // The checks of 次へ, the route loaded and the points stored; 0, else -1 after one box.
    int AlignValidateSetup();
    void AlignBacksightCheck();

protected:
    void OnEnd();
    void OnConditions();
    void OnZero();
    void OnNext();
    void OnStationXY();
    void OnBacksightXY();
    void OnStationLeft();
    void OnBacksightLeft();
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnCheckStep(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    TComboStr m_routes;
    TEditPno m_stationNo, m_backsightNo;
    TEditPnm m_stationName, m_backsightName;
};

} // namespace olza::align
