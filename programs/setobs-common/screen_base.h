#pragma once
// What the program's modeless screens share: the title, placement above the instrument strip,
// Enter and Esc closing nothing.

#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class ProgramScreen : public TDialog {
public:
    explicit ProgramScreen(UINT id) : TDialog(id) {}
    BOOL OnInitDialog() override;
    // A modeless screen ends only by a switch to another screen.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void Enable(int id, bool on);
    void Show(int id, bool on);
};

} // namespace olza::setobs
