#pragma once
// 351: the two tolerances of the point-number discrimination, edited from the menu. A field left
// empty keeps its setting; the observation screen reads them when it next opens.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/spin_button_ctrl.h"

#include <array>

namespace olza::setobs {

class DiscriminationConditionsScreen : public TDialog {
public:
    DiscriminationConditionsScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSpin(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    std::array<TEditInt, 2> m_fields; // horizontal, vertical
    std::array<CSpinButtonCtrl, 2> m_spins;
};

} // namespace olza::setobs
