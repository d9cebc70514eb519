#pragma once
// The set-end condition (152): whether a set ends only by its button or also when the backsight
// closing it is stored, and the backsight angles that sets 2 and 3 start from.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"

namespace olza::planeobs {

class SetEndDialog : public TDialog {
public:
    SetEndDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    TEditDms m_ha2l, m_ha3r;
};

} // namespace olza::planeobs
