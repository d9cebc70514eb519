#pragma once
// The frame of one loaded ageing test: which screen each id opens.

#include "libs/formkit/program_screens.h"
#include "libs/formkit/tdialog.h"
#include "platform/core/constants.h"

#include <string>

namespace olza::ageing {

class AgeingProgram : public formkit::ProgramScreens {
public:
    static AgeingProgram& Get();

    // Closes the current screen and opens 129, 130, 131 or 132 (any other id only closes).
    void ShowScreen(int id);
};

// A modeless screen of the test: a message box disables it while it is open, and the main,
// registration and reference screens ignore Enter and Esc.
class AgeingScreen : public TDialog {
public:
    explicit AgeingScreen(UINT id) : TDialog(id) {}
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void SetText(int id, const std::u16string& text) { SetDlgItemText(id, text.c_str()); }
};

} // namespace olza::ageing
