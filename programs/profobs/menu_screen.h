#pragma once
// The main menu (129): the profile name, the way to the observation, the station settings, and
// the accuracy check and line connection of the profile service. Enter and Escape do nothing.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_str.h"

namespace olza::profobs {

class MenuScreen : public TDialog {
public:
    MenuScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnToObserve();
    void OnSettings();
    void OnAccuracy();
    void OnConnect();
    void OnConnectCheck();
    void OnEnd();
    DECLARE_MESSAGE_MAP()

private:
    // The name goes to the work record first (created at the first save); false when refused.
    bool SaveName();

    TEditStr m_name;
};

} // namespace olza::profobs
