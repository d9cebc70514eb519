#pragma once
// The station screen (131): station and backsight points, heights, the direction set, and the
// coordinate questions before the output run.

#include "programs/handover/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"

namespace olza::handover {

class StationScreen : public ProgramScreen {
public:
    StationScreen();
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnEnd();
    void OnBack();
    void OnNext();
    void OnDirectionSet();
    void OnStationInput();
    void OnBacksightInput();
    DECLARE_MESSAGE_MAP()

private:
    static bool Empty(TEditPno& no, TEditPnm& name);
    void Refuse(const char16_t* text, const char16_t* caption, int focus);
    void FocusField(int id);

    bool m_formHasZ = false;
    TEditPno m_stationNo, m_backsightNo;
    TEditPnm m_stationName, m_backsightName;
    TEditDbl m_instrumentHeight, m_targetHeight;
};

} // namespace olza::handover
