#pragma once
// The confirmation figure of the observation (144): the profile of the current run as the
// service computes it from both runs' records so far; a picked point shows its data.

#include "libs/formkit/tdialog.h"

namespace olza::profobs {

class FigureDialog : public TDialog {
public:
    FigureDialog();
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowEntry(int index);
    int m_run = 1;
};

} // namespace olza::profobs
