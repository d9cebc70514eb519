#pragma once
// The elevation-point observation screen (133): the station's elevation from one sighting of a
// point of known elevation, registered as the Z of a chosen point; the program then ends.

#include "programs/stationcalc/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::stationcalc {

class ElevationScreen : public ModelessScreen {
public:
    ElevationScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    void OnFieldLeft(UINT id);
    void OnHeightLeft();
    void OnRegister();
    void OnPrevious();
    void OnEnd();
    DECLARE_MESSAGE_MAP()

private:
    // The computed elevation shown, or none (999999999.0) with the field emptied.
    double Compute();
    void TakeVertical();
    bool Required(CWnd& field, bool empty, const char16_t* text);

    int m_state = 0;
    TEditDbl m_elevation, m_ih, m_sd;
    TComboDbl m_th;
    TEditDms m_va;
    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::stationcalc
