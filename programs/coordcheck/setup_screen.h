#pragma once
// The station set-up (130): instrument height, station and backsight, the zero set on the
// backsight; on to the automatic measurement.

#include "programs/coordcheck/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/setup_events.h"
#include "libs/formkit/tedit_number.h"

namespace olza::coordcheck {

class SetupScreen : public ModelessScreen {
public:
    SetupScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum) { return formkit::OnSetupInstrumentEvent(code, datum); }
    void OnPointLeft(UINT id);
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // false after the box that says what is missing.
    bool Validate();
    void Next();
    static bool Empty(TEditPno& no);

    TEditDbl m_ih;
    TEditPno m_station, m_backsight;
    TEditPnm m_stationName, m_backsightName;
};

} // namespace olza::coordcheck
