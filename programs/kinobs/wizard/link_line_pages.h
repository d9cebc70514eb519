#pragma once
// The fifth and sixth steps of the environment wizard for a radio or phone link: the receiver
// port the link hangs on (162) and the line's speed and parity (163, with "標準値"). Both write
// the station's radio settings, the rest of them unchanged.

#include "programs/kinobs/wizard/env_page.h"

#include "platform/mfc/combo_box.h"

namespace olza::kinobs {

class ReceiverPortPage : public EnvPage {
public:
    ReceiverPortPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_ports;
};

class SerialParamPage : public EnvPage {
public:
    SerialParamPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
    // "標準値": the speed the stored device kind works with, no parity.
    void OnStandard();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_speed, m_parity;
};

// The station kind of the program's radio settings: 2 for VRS, 1 for RTK.
int RoverStationKind();

} // namespace olza::kinobs
