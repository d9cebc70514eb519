#pragma once
// WizPage: a page of the observation wizard (guided mode). The program's title, the list of the
// seven steps with its own selected and the call steps grey when the correction link does not
// dial, and 中止, which asks first while a call or caster connection is up.

#include "programs/kinobs/page.h"

#include "programs/gnss-common/step_list.h"

namespace olza::kinobs {

class WizPage : public RoverPage {
public:
    WizPage(UINT resource, int slot) : RoverPage(resource, slot) {}
    BOOL OnInitDialog() override;

protected:
    // 中止: false when the surveyor chose to stay.
    bool ConfirmEnd();
    virtual void OnAbort();
    void OnBack() { Nav(kNavBack); }
    DECLARE_MESSAGE_MAP()

private:
    gnsscommon::StepList m_steps;
};

} // namespace olza::kinobs
