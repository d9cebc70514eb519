#pragma once
// The station screen (136): work record name, station point and instrument height, or the
// instrument elevation from the benchmark screen; the conditions of a work record that already
// holds a station are shown and cannot be changed. 次へ> stores the work record and the station.

#include "common/records/fix_records.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include <memory>

namespace olza::fixobs {

class BenchmarkScreen;

class StationScreen : public TDialog {
public:
    StationScreen();
    ~StationScreen() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnBenchmarkDone(WPARAM result, LPARAM);
    void OnEnd();
    void OnNext();
    void OnStationInput();
    void OnBenchmark();
    void OnNameLeft();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The height or the elevation, as the record's use-elevation flag says.
    void ShowHeightOrElevation();
    void InputError(const char16_t* text, const char16_t* title);

    records::FixStationRecord m_record;
    bool m_firstSetUp = true;
    bool m_enterInName = false;
    TEditStr m_part;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDbl m_height;
    std::unique_ptr<BenchmarkScreen> m_benchmark;
};

} // namespace olza::fixobs
