#pragma once
// The set-up screen (129): work-record name, station and backsight, instrument height and the
// 3-D switch; the zero set on the backsight; on to the observation screen.

#include "programs/coordgrab/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::coordgrab {

class SetupScreen : public ModelessScreen {
public:
    SetupScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum) { return OnSetupInstrumentEvent(code, datum); }
    void OnStationInput();
    void OnBacksightInput();
    void On3D();
    void OnNameLeft(UINT id);
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void Apply3D();
    void Next();
    static bool Empty(TEditPno& no);

    TEditStr m_work;
    TEditPno m_station, m_backsight;
    TEditPnm m_stationName, m_backsightName;
    TEditDbl m_ih;
};

} // namespace olza::coordgrab
