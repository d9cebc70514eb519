#pragma once
// The benchmark screen (137), opened by the station screen over a copy of its station record:
// the instrument elevation from a sighted benchmark (its elevation, the target height, the
// vertical angle and the slope distance, read from the instrument or typed) or typed by hand.
// It reports to the station screen by posting kFixBenchmarkDone (1 confirmed, 2 back).

#include "common/records/fix_records.h"

#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::fixobs {

class BenchmarkScreen : public TDialog {
public:
    BenchmarkScreen(HWND station, const records::FixStationRecord& record);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    const records::FixStationRecord& Record() const { return m_record; }

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    LRESULT OnConfirmMessage(WPARAM, LPARAM);
    void OnUseElevation();
    void OnByBenchmark();
    void OnByHand();
    void OnConfirm();
    void OnBack();
    void OnFieldLeft();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ReadVertical();
    void Recompute();
    void ShowElevation(double elevation);
    // The box for a missing field, the focus on it; false.
    bool Missing(CWnd& field, const char16_t* text);

    HWND m_station;
    records::FixStationRecord m_record;
    int m_lastEvent = 0;
    TEditDbl m_benchmark, m_slope, m_elevation;
    TComboDbl m_target;
    TEditDms m_vertical;
};

} // namespace olza::fixobs
