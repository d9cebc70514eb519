#pragma once
// The work menu (129): the modes, the conditions screen and the end. Enter and Escape do nothing.

#include "libs/formkit/tdialog.h"

namespace olza::fixobs {

class MenuScreen : public TDialog {
public:
    MenuScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnMode(UINT id);
    void OnEnd();
    void OnConditions();
    DECLARE_MESSAGE_MAP()
};

} // namespace olza::fixobs
