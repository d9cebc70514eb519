#pragma once
// The wizard's first page (151): what to do before observing (register the base station first),
// and whether to show this page next time. It cannot be left forward without a registered base.

#include "programs/kinobs/wizard/wiz_page.h"

namespace olza::kinobs {

class WizPrepDialog : public WizPage {
public:
    WizPrepDialog();
    BOOL OnInitDialog() override;

protected:
    void OnNext();
    DECLARE_MESSAGE_MAP()
};

} // namespace olza::kinobs
