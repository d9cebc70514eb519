#pragma once
// The last step of the environment wizard (164): the registration conditions, a number of epochs
// and the horizontal and vertical deviation limits, each switched on by its check box.

#include "programs/kinobs/wizard/env_page.h"

#include "platform/user/commctrl/updown.h"

namespace olza::kinobs {

class RecordCondPage : public EnvPage {
public:
    RecordCondPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
    int NextCode() const override { return kNavEnd; }
    void OnEpochBox();
    void OnDeviationBox();
    void OnPublicValues();
    void OnEpochSpin(NMHDR* header, LRESULT* result);
    void OnHorizontalSpin(NMHDR* header, LRESULT* result);
    void OnVerticalSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Enable();
};

} // namespace olza::kinobs
