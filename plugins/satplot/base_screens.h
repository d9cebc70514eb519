#pragma once
// Dialogs 655 (the known point of VRS) and 656 (the RTK base station). For now they show and
// hand control back: 655 to the VRS set-up, 656 ends the command.

#include "libs/formkit/tdialog.h"

namespace olza::satplot {

class KnownPointDialog : public TDialog {
public:
    explicit KnownPointDialog(CWnd* owner);
    void OnOK() override {}
    void OnCancel() override;
    void Refresh();
};

class BaseSetupDialog : public TDialog {
public:
    explicit BaseSetupDialog(CWnd* owner);
    void OnOK() override {}
    void OnCancel() override;
    void Refresh();
};

} // namespace olza::satplot
