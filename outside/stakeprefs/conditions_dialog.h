#pragma once
// The stakeout conditions dialog: six number fields with spin controls, saved on OK.

#include "outside/stakeprefs/stakeprefs.h"

#include "platform/mfc/dialog.h"
#include "platform/mfc/spin_button_ctrl.h"

namespace olza::stakeprefs {

class ConditionsDialog : public CDialog {
public:
    explicit ConditionsDialog(HWND parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CSpinButtonCtrl m_spins[kStakeConditionCount];
};

} // namespace olza::stakeprefs
