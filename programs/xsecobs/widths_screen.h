#pragma once
// 観測幅設定 (screen 144): the observation widths and their two switches, written on OK.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::xsecobs {

class WidthsScreen : public TDialog {
public:
    explicit WidthsScreen(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    TEditDbl m_left, m_right;
};

} // namespace olza::xsecobs
