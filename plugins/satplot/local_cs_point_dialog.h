#pragma once
// Dialog 652: the reference points of the local coordinate system (plane and local coordinates,
// keyed or taken from the map) and, for one point, the rotation.

#include "plugins/satplot/local_cs.h"

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

#include <array>

namespace olza::satplot {

class LocalCsPointDialog : public TDialog {
public:
    explicit LocalCsPointDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;

    // The fields from the current record, the first tab, shown maximised.
    void Fill();
    // Back from the point prompt: the picked point into the pair of the button that asked.
    void PutPicked(double x, double y);

private:
    void TabSwitch();
    bool Empty(int id);
    double Value(int id);

    std::array<TEditDbl, 8> m_fields; // 1008 to 1015
    TEditDms m_rotation;
    formkit::BgTabCtrl m_tabs;
    LocalCsRecord m_work;
    int m_pickButton = 0;
};

} // namespace olza::satplot
