#pragma once
// The GNSS link screens over the settings file "gpjoken.cfg": receiver signals (135), RTK
// communication (136), DGPS communication (138), the DGPS correction signal (139) and the modem
// commands (140). Their buttons open the sub-screens, each of which stores its own values on
// its own OK, whatever the calling screen then does.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/spin_button_ctrl.h"

#include <array>

namespace olza::setupedit {

// The buttons the GNSS screens share: NMEA output, phone book, modem commands, correction signal.
class GnssScreen : public TDialog {
public:
    explicit GnssScreen(UINT id);

protected:
    void OnNmeaOutput();
    void OnPhoneBook();
    void OnModem();
    void OnCorrection();
    // Two pages of controls on one tab: those of the chosen page shown, the others hidden.
    void ShowPage(formkit::BgTabCtrl& tab, int& shown, int page, std::initializer_list<int> first,
                  std::initializer_list<int> second);
    DECLARE_MESSAGE_MAP()
};

class ReceiverSignalScreen : public GnssScreen {
public:
    ReceiverSignalScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Show(int page);

    formkit::BgTabCtrl m_tab;
    std::array<CComboBox, 2> m_format;
    int m_page = 0;
};

class RtkCommScreen : public GnssScreen {
public:
    RtkCommScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnLinkChange();
    DECLARE_MESSAGE_MAP()

private:
    void Show(int page);
    void ShowPhoneButtons();

    formkit::BgTabCtrl m_tab;
    CComboBox m_link, m_cts;
    std::array<CComboBox, 2> m_port, m_speed, m_parity; // base, rover
    int m_page = 0;
};

class DgpsCommScreen : public GnssScreen {
public:
    DgpsCommScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnProtocolChange();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_protocol, m_speed, m_parity, m_stop;
    CFont m_bold;
};

class CorrectionScreen : public GnssScreen {
public:
    CorrectionScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnPhone();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_signal, m_port, m_speed, m_parity;
};

class ModemScreen : public TDialog {
public:
    ModemScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDefaults();
    void OnStep(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    std::array<TEditStr, 5> m_texts; // initialise, dial, answer, escape, hang up
    TEditInt m_timeout;
    CSpinButtonCtrl m_spin;
};

} // namespace olza::setupedit
