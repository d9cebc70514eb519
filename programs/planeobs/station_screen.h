#pragma once
// The station screen (130): one entry of the station table with its instrument height,
// scale, elevation, weather and meteorological data; moves through the stations and on to the
// observation of the shown one.

#include "programs/planeobs/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/combo_box.h"

namespace olza::planeobs {

class StationScreen : public ProgramScreen {
public:
    StationScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    void OnTimer(UINT_PTR id);
    void OnEnd();
    void OnSearch();
    void OnDelete();
    void OnInsert();
    void OnBack();
    void OnNext();
    void OnStationInput();
    void OnMeteoLeft();
    void OnNameEnter();
    void OnNameLeft();
    DECLARE_MESSAGE_MAP()

private:
    void ShowStation(int index);
    // Stores the shown station; false when a field is missing or the store refused.
    bool Store();
    bool Required(TEdit& edit, const char16_t* message);
    void ShowPpm();

    int m_index = 0;
    bool m_gate = false;
    bool m_ticking = false;
    TEditPno m_no;
    TEditPnm m_name;
    CString m_nameOnEntry;
    TEditDbl m_height, m_scale, m_elevation, m_temperature, m_pressure;
    CComboBox m_weather, m_wind;
};

} // namespace olza::planeobs
