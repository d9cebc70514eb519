#pragma once
// The overall diagram (8016 in 350, 8019 in 351 and 352): the figure of the work record drawn
// by the result window over the screen's one label, once the screen is up (timer 1).

#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class OverallDiagramScreen : public TDialog {
public:
    OverallDiagramScreen();
    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

} // namespace olza::setobs
