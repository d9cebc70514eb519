/*
 * Edits the radio settings of the station kind on two pages, one for the port and one for speed
 * and parity. Each Save loads the stored record again, changes its own fields and stores the
 * whole, so neither page undoes what the other wrote. VRS and RTK use different station kinds for
 * loading and storing.
 */
#include "programs/kinobs/wizard/link_line_pages.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/navigation.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"

#include "programs/gnss-common/radio_lists.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

namespace {

gnsscommon::RadioSettings StoredRadio() {
    return gnsscommon::LoadRadio(RoverStationKind());
}

void StoreRadio(const gnsscommon::RadioSettings& radio) {
    gnsscommon::StoreRadio(RoverStationKind(), radio);
}

} // namespace

int RoverStationKind() {
    return Program().vrs ? 2 : 1;
}

ReceiverPortPage::ReceiverPortPage() : EnvPage(IDD_ENV_PORT, kSlotPort) {}

BOOL ReceiverPortPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_ports.SubclassDlgItem(IDC_ENV_LIST, this);
    // Ports count from 1 and rows from 0: stored port 2 selects row 1, and Save adds the 1 again.
    gnsscommon::FillList(m_ports, gnsscommon::kRadioPorts, StoredRadio().port - 1);
    return TRUE;
}

bool ReceiverPortPage::Save() {
    const int at = m_ports.GetCurSel();
    if (at < 0)
        return true; // nothing chosen: the stored port stays
    gnsscommon::RadioSettings radio = StoredRadio();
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
    const gnsscommon::RadioSettings radio = StoredRadio();
    // Speed and parity are stored as row numbers of these tables, so reordering a table would
    // change the meaning of settings already saved.
    gnsscommon::FillList(m_speed, gnsscommon::kRadioSpeeds, radio.speed);
    gnsscommon::FillList(m_parity, gnsscommon::kRadioParities, radio.parity);
    return TRUE;
}

// Only sets the two lists; nothing is stored until Save. A negative speed means there is no
// standard for the stored device, and both lists stay as they are.
void SerialParamPage::OnStandard() {
    const int speed = gnsscommon::StandardSpeed(Settings().device);
    if (speed < 0)
        return;
    m_speed.SetCurSel(speed);
    m_parity.SetCurSel(gnsscommon::kParityNone);
}

bool SerialParamPage::Save() {
    gnsscommon::RadioSettings radio = StoredRadio();
    // A list without a choice keeps its stored value.
    if (m_speed.GetCurSel() >= 0)
        radio.speed = m_speed.GetCurSel();
    if (m_parity.GetCurSel() >= 0)
        radio.parity = m_parity.GetCurSel();
    StoreRadio(radio);
    return true;
}

} // namespace olza::kinobs
