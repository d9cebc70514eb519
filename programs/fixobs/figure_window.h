#pragma once
// The confirmation figure of the point-by-point observation (143): station, backsight and every
// check point at its reference coordinates with its ray from the station, filled one point per
// timer tick and kept hidden over the observation screen until asked for.

#include "common/records/fix_records.h"
#include "libs/formkit/color_indicator.h"
#include "libs/formkit/tdialog.h"

namespace olza::fixobs {

class FigureWindow : public TDialog {
public:
    FigureWindow();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    void Show(bool on);
    void EnterPoint(const records::FixPointRecord& r);
    void RemovePoint(int pointNo);

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillStep();

    formkit::ColorIndicator m_title;
    int m_entered = 0;
    int m_station = 0;
    bool m_busy = false;
};

} // namespace olza::fixobs
