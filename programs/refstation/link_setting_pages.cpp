/*
 * Holds the wizard's steps for an RTK base's correction link: device, port and line conditions.
 * The port and line pages share one stored radio record, so each reads it whole, changes its own
 * members and writes it back. The device is stored apart and decides which standard values the
 * line page offers.
 */
#include "programs/refstation/link_setting_pages.h"

#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/settings.h"

#include "programs/gnss-common/radio_lists.h"

#include "platform/mfc/message_map_macros.h"

namespace olza::refstation {

namespace {

using gnsscommon::FillList;

// The row index is the stored device number, so the order of these texts must not change.
constexpr const char16_t* kDevices[] = {u"RM-24", u"携帯電話", u"その他無線機"};
// Row 0 is CTS off and row 1 is on, the same numbers as in the radio record.
constexpr const char16_t* kCts[] = {u"しない", u"する"};

} // namespace

LinkDevicePage::LinkDevicePage() : EnvPage(IDD_ENV_DEVICE_PAGE) {}

BOOL LinkDevicePage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_devices.SubclassDlgItem(IDC_ENV_LIST, this);
    FillList(m_devices, kDevices, LinkDevice());
    return TRUE;
}

bool LinkDevicePage::Save() {
    const int at = m_devices.GetCurSel();
    if (at < 0)
        return NothingChosen(u"通信機器が選択されていません。");
    SetLinkDevice(at);
    return true;
}

LinkPortPage::LinkPortPage() : EnvPage(IDD_ENV_PORT_PAGE) {}

BOOL LinkPortPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_ports.SubclassDlgItem(IDC_ENV_LIST, this);
    // Ports count from 1 and rows from 0: port 2 selects row 1, and Save turns row 1 back into
    // port 2.
    FillList(m_ports, gnsscommon::kRadioPorts, BaseRadio().port - 1);
    return TRUE;
}

bool LinkPortPage::Save() {
    const int at = m_ports.GetCurSel();
    if (at < 0)
        return NothingChosen(u"通信ポートが選択されていません。");
    // Starting from the stored record keeps its speed, parity and CTS.
    RadioSettings radio = BaseRadio();
    radio.port = at + 1;
    SetBaseRadio(radio);
    return true;
}

BEGIN_MESSAGE_MAP(LinkLinePage, EnvPage)
ON_BN_CLICKED(IDC_PAGE_EXTRA, OnStandard)
END_MESSAGE_MAP()

LinkLinePage::LinkLinePage() : EnvPage(IDD_ENV_LINE_PAGE) {}

BOOL LinkLinePage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_speed.SubclassDlgItem(IDC_ENV_SPEED, this);
    m_parity.SubclassDlgItem(IDC_ENV_PARITY, this);
    m_cts.SubclassDlgItem(IDC_ENV_CTS, this);
    const RadioSettings radio = BaseRadio();
    FillList(m_speed, gnsscommon::kRadioSpeeds, radio.speed);
    FillList(m_parity, gnsscommon::kRadioParities, radio.parity);
    FillList(m_cts, kCts, radio.cts);
    return TRUE;
}

// Fills the lists only; the values are stored when Save runs. They belong to the device saved on
// the earlier page, and if StandardRadio has none for it the lists stay as they are.
void LinkLinePage::OnStandard() {
    RadioSettings radio;
    if (!StandardRadio(LinkDevice(), &radio))
        return;
    m_speed.SetCurSel(radio.speed);
    m_parity.SetCurSel(radio.parity);
    m_cts.SetCurSel(radio.cts);
}

bool LinkLinePage::Save() {
    RadioSettings radio = BaseRadio();
    radio.speed = m_speed.GetCurSel();
    radio.parity = m_parity.GetCurSel();
    radio.cts = m_cts.GetCurSel();
    SetBaseRadio(radio);
    return true;
}

} // namespace olza::refstation
