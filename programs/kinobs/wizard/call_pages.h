#pragma once
// The wizard's call steps: connect (155) before observing and disconnect (157) after, by phone
// (with the phone book on connect) or to the NTRIP caster; the call flag follows the link's
// notifications of a call made (101) or cut (103) and a caster connection made or closed.

#include "programs/kinobs/wizard/wiz_page.h"

namespace olza::kinobs {

class WizCallPage : public WizPage {
public:
    WizCallPage(UINT resource, int slot, bool connect) : WizPage(resource, slot), m_connect(connect) {}
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnPhoneBook();
    void OnPhoneCall();
    void OnNtripCall();
    void OnNext() { Nav(kNavNext); }
    DECLARE_MESSAGE_MAP()

private:
    void EnablePhoneCall();
    bool m_connect;
};

class WizDialDialog : public WizCallPage {
public:
    WizDialDialog();
};

class WizHangupDialog : public WizCallPage {
public:
    WizHangupDialog();
};

} // namespace olza::kinobs
