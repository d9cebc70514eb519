#pragma once
// Dialog 658: the observation panel over the map. For now it starts and stops the observation
// (the link's mode and the host's GPS button), hides with "_" and tells the end once.

#include "libs/formkit/tdialog.h"

namespace olza::satplot {

class GpsObsDialog : public TDialog {
public:
    explicit GpsObsDialog(CWnd* owner);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    void Start();
    void Toggle();

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Stop();
};

} // namespace olza::satplot
