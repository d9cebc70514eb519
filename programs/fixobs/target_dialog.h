#pragma once
// The target height of registered check points (135): a height, and whether it applies to every
// row from the chosen one on.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::fixobs {

class TargetDialog : public TDialog {
public:
    TargetDialog(CWnd* parent, double height);
    BOOL OnInitDialog() override;
    void OnOK() override;

    double height() const { return m_height; }
    bool toTheEnd() const { return m_toTheEnd; }

protected:
    void OnToTheEnd();
    void OnHeightLeft();
    DECLARE_MESSAGE_MAP()

private:
    TEditDbl m_field;
    double m_height;
    bool m_toTheEnd = false;
};

} // namespace olza::fixobs
