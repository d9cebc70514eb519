#pragma once
// Dialogs 654 (VRS) and 657 (RTK and DGPS): the set-up before observation. For now they pass
// control on: "観測開始" to the observation panel, "既知点" to the known point, Esc ends the
// command.

#include "libs/formkit/tdialog.h"

namespace olza::satplot {

class SetupDialog : public TDialog {
public:
    SetupDialog(UINT id, CWnd* owner);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    void Refresh();
};

} // namespace olza::satplot
