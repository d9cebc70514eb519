#pragma once
// The set accuracy check of a complete 350 station (8013): shows the figures of its sets against
// the route's limits and ends with the surveyor's choice (IDOK accept, IDCANCEL back, or one of
// the re-observe and observe-again buttons, each confirmed first). The observation screen acts
// on the result.

#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class AccuracyCheckScreen : public TDialog {
public:
    explicit AccuracyCheckScreen(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

} // namespace olza::setobs
