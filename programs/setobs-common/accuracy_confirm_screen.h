#pragma once
// 351: asked when a station is ended, whether its accuracy check runs first (IDC_AQ_DO), the
// station ends without it (IDC_AQ_SKIP) or the surveyor goes back (IDC_AQ_BACK).

#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class AccuracyConfirmScreen : public TDialog {
public:
    AccuracyConfirmScreen();
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

} // namespace olza::setobs
