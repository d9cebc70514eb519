#pragma once
// 既知点登録 (130): the known points of the cross section one at a time, CL first and at most
// nine. 次へ> stores the point and moves on (the ninth returns to the menu); a refused write
// keeps the point on screen. 標高観測 opens the elevation observation (134) over it: this screen
// is disabled and passes it the instrument's events until it ends.

#include "programs/xsecobs/elevation_screen.h"
#include "programs/xsecobs/screen_base.h"

#include "common/records/xsec_records.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include <memory>

namespace olza::xsecobs {

class KnownScreen : public XsecScreen {
public:
    KnownScreen();
    BOOL OnInitDialog() override;

protected:
    void BeforeDestroy() override;
    LRESULT OnInstrument(WPARAM code, LPARAM datum);
    LRESULT OnElevationEnd(WPARAM result, LPARAM);
    void OnElevation();
    void OnPileFocus();
    void OnEnd();
    void OnDelete();
    void OnBack();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPoint(int index);
    void FocusName();

    int m_index = 0;
    records::XsecKnownPoint m_rec{};
    TEditStr m_name;
    TEditDbl m_cross, m_ground, m_pile;
    std::unique_ptr<ElevationScreen> m_elevation;
};

} // namespace olza::xsecobs
