#pragma once
// Dialog 132: the choice between the four-point and the two-circle intersection, confirmed by
// the caption's OK button.

#include "libs/formkit/tdialog.h"

namespace olza::plot {

class CalcKindDialog : public TDialog {
public:
    explicit CalcKindDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Shown with the radio of the current mode checked.
    void Open();
};

} // namespace olza::plot
