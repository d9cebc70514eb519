#pragma once
// The fifth and sixth steps of the environment wizard for an NTRIP link: the connection entry and
// the correction data format (shown in slot 162), and the caster's address, port, user ID and
// password (slot 163). Both write the link's NTRIP settings with the rest of them unchanged. The
// password sits in a masked edit: it is never shown, and so never in a screenshot.

#include "programs/kinobs/wizard/env_page.h"

#include "platform/mfc/combo_box.h"

namespace olza::kinobs {

class NtripFormatPage : public EnvPage {
public:
    NtripFormatPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_targets, m_formats;
};

class NtripCasterPage : public EnvPage {
public:
    NtripCasterPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_address;
};

// The casters the address box offers, one for each correction provider: set for the deployment.
inline constexpr const char16_t* kCasterHosts[] = {u"caster1.example.jp", u"caster2.example.jp"};

} // namespace olza::kinobs
