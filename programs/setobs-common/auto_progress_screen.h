#pragma once
// The automatic set's progress (8012 in 350, 8014 in 351 and 352): a modeless window owned by the observation
// screen, hidden until a run starts. It holds the driver that picks and turns to the next target and shows
// its counter, target and state under a blue banner. "中止" hides it and posts the abort step.

#include "programs/setobs-common/auto_driver.h"

#include "libs/formkit/color_indicator.h"
#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class AutoProgressScreen : public TDialog {
public:
    AutoProgressScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    // Before a run: the number of observations it will make.
    void Reset(int total);
    // The driver's next target, turned to; its result (kTurning, kSetDone, kFinished).
    int Next();
    const AutoTarget& Target() const { return m_driver.target(); }

private:
    void ShowProgress();
    void Place();

    AutoDriver m_driver;
    formkit::ColorIndicator m_banner;
};

} // namespace olza::setobs
