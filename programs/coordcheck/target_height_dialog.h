#pragma once
// The target height of a check point (136), and whether it applies to the following points too.

#include "programs/coordcheck/screen_base.h"

#include "libs/formkit/tedit_number.h"

namespace olza::coordcheck {

class TargetHeightDialog : public CheckScreen {
public:
    TargetHeightDialog(double height, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    double height() const { return m_height; }
    bool onward() const { return m_onward; }

protected:
    void OnHeightLeft();
    void OnOnward();
    DECLARE_MESSAGE_MAP()

private:
    TEditDbl m_field;
    double m_height;
    bool m_onward = false;
};

} // namespace olza::coordcheck
