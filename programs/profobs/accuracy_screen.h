#pragma once
// The accuracy check (136): the two closure limits, and for each run the arrival elevation, the
// observed elevation, their difference and the limit, computed by the profile service.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::profobs {

class AccuracyDialog : public TDialog {
public:
    AccuracyDialog();
    BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    void OnCalculate();
    DECLARE_MESSAGE_MAP()

private:
    TEditInt m_loop, m_known;
};

} // namespace olza::profobs
