#pragma once
// Dialogs 654 (VRS) and 657 (RTK and DGPS): the set-up before observation: the datum and geoid
// labels, the VRS method and its known point, the registration conditions, the phone or caster
// connection, and "観測開始".

#include "plugins/satplot/call_control.h"

#include "libs/formkit/color_indicator.h"
#include "libs/formkit/tdialog.h"

#include "platform/mfc/menu.h"

namespace olza::satplot {

// The registration conditions of the command's kind edited, then reloaded into the link (VRS and
// RTK whatever the dialog's result; DGPS with its fixed position when confirmed).
void RegistrationConditions(int subCommand);

class SetupDialog : public TDialog {
public:
    SetupDialog(UINT id, CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    void Refresh();
    int RadioKind() const { return m_radio; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Vrs() const;
    int VrsMethod() const;
    void UpdateKnownButton();
    void Start();
    void Conditions();
    void PhoneMenu();

    formkit::ColorIndicator m_datum, m_geoid;
    CMenu m_menu;
    int m_radio = 0;
    CallControl m_call;
};

} // namespace olza::satplot
