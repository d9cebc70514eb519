#pragma once
// The result screen (131): the computed station with its errors, the instrument height when a Z
// was computed, the point the station is registered as, and the figure of the station and its
// known points. Returns 1 after "終了" or a registration, 2 after "<前へ".

#include "programs/stationcalc/resection.h"
#include "programs/stationcalc/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tedit_number.h"

namespace olza::stationcalc {

class StationResultDialog : public StationScreen {
public:
    StationResultDialog(CWnd* parent, StationWork& work, const Resection& result);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnHeightLeft();
    void OnEnd() { EndDialog(1); }
    void OnPrevious() { EndDialog(2); }
    void OnDetails();
    void OnRegister();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowZ();
    void DrawFigure();
    bool WithZ() const { return (m_result.station.station.flags & 2) != 0; }

    StationWork& m_work;
    const Resection& m_result;
    TEditDbl m_ih;
    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::stationcalc
