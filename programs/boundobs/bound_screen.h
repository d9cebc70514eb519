#pragma once
// What the program's modeless screens (129, 130, 131) share: a modal screen over one disables
// it meanwhile, and Enter or Esc never closes it (only its buttons move on).

#include "libs/formkit/tdialog.h"

namespace olza::boundobs {

class BoundScreen : public TDialog {
public:
    using TDialog::TDialog;
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }
    void OnOK() override {}
    void OnCancel() override {}
};

} // namespace olza::boundobs
