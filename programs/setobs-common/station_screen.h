#pragma once
// The instrument station screen (8007) of both programs: the station at the current index of the
// station table with its point, instrument height, scale, elevation and weather (and in 351, 352
// its grade); moves between stations, stores the station and goes on to its observation.

#include "programs/setobs-common/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/combo_box.h"

namespace olza::setobs {

// The control ids, which differ between the two programs.
struct StationIds {
    int button, scale, elevation, weather, wind, temperature, pressure, grade, no, name, height, ppm, date,
        start, end, scroll;
};

class StationScreen : public ProgramScreen {
public:
    StationScreen();
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    void OnTimer(UINT_PTR id);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowStation(int index);
    void Button(int id);
    void OnStationButton();
    // The record is stored (or its write was attempted): true; false after a refusal.
    bool Store();
    void ShowPpm();
    bool Inserted() const;

    StationIds m_ids{};
    int m_index = 0;
    bool m_exists = false;
    bool m_ticking = false;
    bool m_idle = false;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDbl m_scale, m_elevation, m_temperature, m_pressure, m_height;
    CComboBox m_weather, m_wind, m_grade;
};

} // namespace olza::setobs
