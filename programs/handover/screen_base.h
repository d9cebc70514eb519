#pragma once
// What the tool's modeless screens share: the title, placement above the instrument strip, and
// Enter and Esc doing nothing.

#include "libs/formkit/tdialog.h"

namespace olza::handover {

class ProgramScreen : public TDialog {
public:
    explicit ProgramScreen(UINT id) : TDialog(id) {}
    BOOL OnInitDialog() override;
    // A modeless screen ends only by moving to another screen.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void Enable(int id, bool on);
};

// Fills a list with the labels of a form's items, in form order.
void FillFormList(CWnd* list, const std::vector<int>& form);

} // namespace olza::handover
