#pragma once
// Dialog 659: the survey line's widths to the left and to the right.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::satplot {

class LineWidthDialog : public TDialog {
public:
    explicit LineWidthDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void Fill();

private:
    TEditDbl m_left, m_right;
};

} // namespace olza::satplot
