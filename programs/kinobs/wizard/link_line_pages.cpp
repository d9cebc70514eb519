#include "programs/kinobs/wizard/link_line_pages.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/navigation.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"

#include "programs/gnss-common/radio_lists.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

namespace {

struct Radio {
    int port = 0, speed = 0, parity = 0, cts = 0;
};

Radio StoredRadio() {
    Radio r;
    GetRadioJkn(RoverStationKind(), &r.port, &r.speed, &r.parity, &r.cts);
    return r;
}

void StoreRadio(const Radio& r) {
    SetRadioJkn(RoverStationKind(), r.port, r.speed, r.parity, r.cts);
}

} // namespace

int RoverStationKind() {
    return Program().vrs ? 2 : 1;
}

ReceiverPortPage::ReceiverPortPage() : EnvPage(IDD_ENV_PORT, kSlotPort) {}

BOOL ReceiverPortPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_ports.SubclassDlgItem(IDC_ENV_LIST, this);
    gnsscommon::FillList(m_ports, gnsscommon::kRadioPorts, StoredRadio().port - 1);
    return TRUE;
}

bool ReceiverPortPage::Save() {
    const int at = m_ports.GetCurSel();
    if (at < 0)
        return true; // nothing chosen: the stored port stays
    Radio radio = StoredRadio();
    radio.port = at + 1;
    StoreRadio(radio);
    return true;
}

BEGIN_MESSAGE_MAP(SerialParamPage, EnvPage)
ON_BN_CLICKED(IDC_ENV_STANDARD, OnStandard)
END_MESSAGE_MAP()

SerialParamPage::SerialParamPage() : EnvPage(IDD_ENV_LINE, kSlotLine) {}

BOOL SerialParamPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_speed.SubclassDlgItem(IDC_ENV_SPEED, this);
    m_parity.SubclassDlgItem(IDC_ENV_PARITY, this);
    const Radio radio = StoredRadio();
    gnsscommon::FillList(m_speed, gnsscommon::kRadioSpeeds, radio.speed);
    gnsscommon::FillList(m_parity, gnsscommon::kRadioParities, radio.parity);
    return TRUE;
}

void SerialParamPage::OnStandard() {
    const int speed = gnsscommon::StandardSpeed(Settings().device);
    if (speed < 0)
        return;
    m_speed.SetCurSel(speed);
    m_parity.SetCurSel(gnsscommon::kParityNone);
}

bool SerialParamPage::Save() {
    Radio radio = StoredRadio();
    // A list without a choice keeps its stored value.
    if (m_speed.GetCurSel() >= 0)
        radio.speed = m_speed.GetCurSel();
    if (m_parity.GetCurSel() >= 0)
        radio.parity = m_parity.GetCurSel();
    StoreRadio(radio);
    return true;
}

} // namespace olza::kinobs
