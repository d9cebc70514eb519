#pragma once
// The set-up (129): work-record name, instrument and backsight points, 3D with the instrument
// height; the conditions, the 0-set, the backsight check by a distance, and the way on to the
// registration (130) and the selection (131). Enter and Escape do nothing.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::stakerun {

class SetupScreen : public TDialog {
public:
    SetupScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // Writes a valid set-up (creating the work record); 0, else -1 after one box.
    int StakeValidateSetup();
    // The distance check of the backsight against the coordinates.
    void StakeBacksightCheck();

protected:
    void OnEnd();
    void OnRegister();
    void OnConditions();
    void OnZero();
    void OnNext();
    void On3D();
    void OnStationXY();
    void OnBacksightXY();
    void OnStationLeft();
    void OnBacksightLeft();
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnCheckStep(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Apply3D(bool focus);

    TEditStr m_name;
    TEditDbl m_height;
    TEditPno m_stationNo, m_backsightNo;
    TEditPnm m_stationName, m_backsightName;
};

} // namespace olza::stakerun
