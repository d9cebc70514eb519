#pragma once
// The environment wizard's pages of an RTK base's correction link: the device (151), the
// receiver port it hangs on (152) and the line conditions (153, the last page, with "標準値").
// A device or port page left without a choice is refused: storing the list's "no choice" would
// leave port 0, which no receiver has.

#include "programs/refstation/env_page.h"

#include "platform/mfc/combo_box.h"

namespace olza::refstation {

class LinkDevicePage : public EnvPage {
public:
    LinkDevicePage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_devices;
};

class LinkPortPage : public EnvPage {
public:
    LinkPortPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_ports;
};

class LinkLinePage : public EnvPage {
public:
    LinkLinePage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
    // "標準値": the device kind's speed, parity and CTS.
    void OnStandard();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_speed, m_parity, m_cts;
};

} // namespace olza::refstation
