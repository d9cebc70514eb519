#pragma once
// Dialog 650: the GNSS panel. It owns the GNSS link's window, covers the instrument status bar,
// tracks the call flag and hands every GNSS notification to the screen that is the current
// target.

#include "libs/formkit/tdialog.h"

namespace olza::satplot {

class GpsPanelDialog : public TDialog {
public:
    explicit GpsPanelDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // The link's window in the mode of the sub-command, the panel shown, the first screen asked for.
    void Start(int subCommand);
    void SetTarget(CWnd* target) { m_target = target; }
    CWnd* Target() const { return m_target; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CWnd* m_target = nullptr;
};

// The link's window mode of a sub-command: VRS 3, RTK base 0, RTK rover 2, DGPS 4.
int WindowModeOf(int subCommand);
// The screen a started sub-command goes to: 10 (VRS), 12 (base), 13 (rover, DGPS).
int FirstScreenOf(int subCommand);

} // namespace olza::satplot
