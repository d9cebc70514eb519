#pragma once
// Dialog 603: turns a robotic instrument towards each point picked on the map until the turn is
// done or the surveyor cancels; then the sighting panel comes back.

#include "libs/formkit/tdialog.h"

namespace olza::stationplot {

class TurnPointDialog : public TDialog {
public:
    explicit TurnPointDialog(CWnd* owner);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;
    // Shown with the map's picks armed.
    void Open();

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Arm();
    void TurnTo(double x, double y);
};

// Dialog 604: the sighting panel minimised to its caption at the screen's top-left corner.
class TsObsTabDialog : public CDialog {
public:
    explicit TsObsTabDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
};

} // namespace olza::stationplot
