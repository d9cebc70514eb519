#pragma once
// The set-up screen (129): work-record name, instrument height, station and backsight; the zero
// set on the backsight; on to the method screen, or to the grid screen when points are stored.

#include "programs/sweepobs/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::sweepobs {

class SetupScreen : public ModelessScreen {
public:
    SetupScreen();
    BOOL OnInitDialog() override;

protected:
    void OnPairLeft(UINT id);
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void PointInput(TEditPno& no, TEditPnm& name, const char16_t* missing, int withZ);
    // False after a message (or a refused write): the screen stays.
    bool ValidateSetup();
    static bool Empty(TEditPno& no);

    TEditStr m_part;
    TEditDbl m_ih;
    TEditPno m_station, m_backsight;
    TEditPnm m_stationName, m_backsightName;
};

} // namespace olza::sweepobs
