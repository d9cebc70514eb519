#pragma once
// VRS communication (137): the link that carries the corrections, the provider and service, and
// for the internet the dial-up entry, the correction data and the caster; and the caster access
// (143), which edits the VRS screen's copy of the NTRIP values. Only the VRS screen's OK with
// the internet link writes the GNSS link's NTRIP settings file.

#include "utilities/setupedit/gnss_screens.h"

#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"

#include <string>

namespace olza::setupedit {

// The caster access values that screen 143 edits.
struct CasterAccess {
    std::u16string address;
    int port = 2101;
    std::u16string user;
    std::u16string password;
    bool mountCheck = false;
    std::u16string mount;
};

class AccessScreen : public TDialog {
public:
    explicit AccessScreen(CasterAccess& access);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnMountCheck();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the mount-point field or its note by the check box; the field takes the focus when shown.
    void ShowMount();
    void Refuse(const char16_t* text, CWnd& field);

    CasterAccess& m_access;
    TComboStr m_address;
    TEditInt m_port;
    TEditStr m_user, m_password, m_mount;
};

class VrsCommScreen : public GnssScreen {
public:
    VrsCommScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnLinkChange();
    void OnProviderChange();
    void OnServiceHelp();
    void OnAccess();
    DECLARE_MESSAGE_MAP()

private:
    bool Internet() const;
    void ShowForLink();
    void ShowCaster();
    bool Refuse(const char16_t* text);

    CComboBox m_link, m_port, m_speed, m_parity, m_provider, m_service, m_entry, m_format;
    CasterAccess m_access;
};

} // namespace olza::setupedit
