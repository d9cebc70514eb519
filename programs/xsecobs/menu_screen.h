#pragma once
// The main menu (129): the station (added distance and name, generated on request), the way to
// the observation, the connection and its check, the settings and the widths, a new cross
// section. Enter and Escape do nothing.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::xsecobs {

class MenuScreen : public TDialog {
public:
    MenuScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnToObserve();
    void OnKnown();
    void OnConnect();
    void OnConnectCheck();
    void OnSettings();
    void OnAutoName();
    void OnNameFocus();
    void OnEnd();
    void OnWidths();
    void OnNewSection();
    DECLARE_MESSAGE_MAP()

private:
    // The added distance checked, the next one proposed, the station stored; false to stop.
    bool StoreStation();

    TEditDbl m_added;
    TEditStr m_name;
};

} // namespace olza::xsecobs
