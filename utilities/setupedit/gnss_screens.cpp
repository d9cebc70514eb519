/*
 * Edits the GNSS link settings in dialogs of one pattern: opening turns the stored numbers into
 * selected list rows, and OK turns the rows back into numbers in a callback given to
 * StoreGnssSettings. When that call returns false, the dialog stays open with its entries.
 * Sub-screens run modally, so they have stored or dropped their values before the calling screen
 * goes on. Apart from ports, which are stored from 1, and the DGPS protocol, the row number itself
 * is the stored value, so the order of the list entries must not change.
 */
#include "utilities/setupedit/gnss_screens.h"

#include "utilities/setupedit/nmea_screens.h"
#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/shared_values.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/button.h"

#include <algorithm>

namespace olza::setupedit {
namespace {

constexpr int kBase = 0;
constexpr int kRover = 1;
// This and the next two are list rows, not speeds or parities in themselves, and must be kept in
// step with the order of kSpeedList and kParityList.
constexpr int kSpeed9600 = 3;
constexpr int kSpeed19200 = 4;
constexpr int kParityNone = 2;
// The link constants are the rows of the link list in the order RtkCommScreen fills it;
// SetGpsRadio stores the same number.
constexpr int kLinkRadio = 0;
constexpr int kLinkPhone = 1;
constexpr int kLinkOther = 2;
constexpr int kProtocolNmea = 2; // the stored value of "NMEA-GGA受信"
constexpr int kEightBits = 1;
constexpr UINT kModemTextLength = 20;
constexpr int kEmptyNumber = 999999999;

// Builds a new screen for each call, so its OnInitDialog reads the stored values again every time
// it is opened.
template <typename Screen>
void RunModal() {
    Screen screen;
    screen.DoModal();
}

bool Checked(CWnd& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

void Check(CWnd& dialog, int id, bool on) {
    dialog.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

// ReceiverSignalScreen and RtkCommScreen have a member Show(int) that hides this name, which is
// why the calls in this file spell out the namespace.
void Show(CWnd& dialog, int id, bool shown) {
    dialog.GetDlgItem(id)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

} // namespace

// The screens derived from GnssScreen name it as the base of their own maps, so these buttons work
// there without further entries. ModemScreen derives from TDialog and does not get them.
BEGIN_MESSAGE_MAP(GnssScreen, TDialog)
ON_BN_CLICKED(IDC_GNSS_NMEA, OnNmeaOutput)
ON_BN_CLICKED(IDC_GNSS_PHONE_BOOK, OnPhoneBook)
ON_BN_CLICKED(IDC_GNSS_MODEM, OnModem)
ON_BN_CLICKED(IDC_DGPS_CORRECTION, OnCorrection)
END_MESSAGE_MAP()

GnssScreen::GnssScreen(UINT id) : TDialog(id) {}

void GnssScreen::OnNmeaOutput() {
    RunModal<NmeaOutputScreen>();
}

void GnssScreen::OnPhoneBook() {
    GpsTelSet();
}

void GnssScreen::OnModem() {
    RunModal<ModemScreen>();
}

void GnssScreen::OnCorrection() {
    RunModal<CorrectionScreen>();
}

// The caller's page member comes in as shown: it still holds the old page when the highlight is
// taken off, and only then takes the new one. Page 0 shows the first list of controls and hides
// the second, page 1 the reverse. The call on opening, with both pages 0, is needed to hide the
// second list.
void GnssScreen::ShowPage(formkit::BgTabCtrl& tab, int& shown, int page, std::initializer_list<int> first,
                          std::initializer_list<int> second) {
    tab.HighlightItem(shown, FALSE);
    shown = page;
    tab.SetCurSel(page);
    tab.HighlightItem(page, TRUE);
    for (int id : first)
        olza::setupedit::Show(*this, id, page == 0);
    for (int id : second)
        olza::setupedit::Show(*this, id, page == 1);
}

BEGIN_MESSAGE_MAP(ReceiverSignalScreen, GnssScreen)
ON_NOTIFY(TCN_SELCHANGE, IDC_SIG_TAB, OnTabChange)
END_MESSAGE_MAP()

ReceiverSignalScreen::ReceiverSignalScreen() : GnssScreen(IDD_RECEIVER_SIGNAL) {}

BOOL ReceiverSignalScreen::OnInitDialog() {
    GnssScreen::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_SIG_TAB, this);
    m_tab.InsertItem(0, u"RTK基準局");
    m_tab.InsertItem(1, u"RTK移動局");
    const int formats[2] = {IDC_SIG_BASE_FORMAT, IDC_SIG_ROVER_FORMAT};
    const int l2c[2] = {IDC_SIG_BASE_L2C, IDC_SIG_ROVER_L2C};
    const int glonass[2] = {IDC_SIG_BASE_GLONASS, IDC_SIG_ROVER_GLONASS};
    for (int k : {kBase, kRover}) {
        m_format[static_cast<size_t>(k)].SubclassDlgItem(formats[k], this);
        FillList(m_format[static_cast<size_t>(k)], {u"CMR", u"CMR+", u"RTCM 2.3", u"RTCM 3.0"},
                 GetGpsFormat(k));
        // The track value is a bit mask: bit 0 is the L2C box and bit 1 the GLONASS box. A stored
        // 2 checks GLONASS alone, 3 checks both, and OnOK adds the same 1 and 2 together again.
        const int track = GetGpsTrack(k);
        Check(*this, l2c[k], (track & 1) != 0);
        Check(*this, glonass[k], (track & 2) != 0);
    }
    // Comes after the tabs and lists are set up, since it selects a tab and hides controls of the
    // second page.
    Show(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ReceiverSignalScreen::Show(int page) {
    ShowPage(m_tab, m_page, page, {IDC_SIG_BASE_FORMAT, IDC_SIG_BASE_L2C, IDC_SIG_BASE_GLONASS},
             {IDC_SIG_ROVER_FORMAT, IDC_SIG_ROVER_L2C, IDC_SIG_ROVER_GLONASS});
}

void ReceiverSignalScreen::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // A tab control without a selection returns -1; the clamp makes that page 0.
    Show(std::clamp(m_tab.GetCurSel(), 0, 1));
}

void ReceiverSignalScreen::OnOK() {
    const int l2c[2] = {IDC_SIG_BASE_L2C, IDC_SIG_ROVER_L2C};
    const int glonass[2] = {IDC_SIG_BASE_GLONASS, IDC_SIG_ROVER_GLONASS};
    // Both stations are written whichever page is in front, as hidden controls keep their
    // selection and check state.
    if (!StoreGnssSettings(m_hWnd, [&] {
            for (int k : {kBase, kRover}) {
                SetGpsTrack(k, (Checked(*this, l2c[k]) ? 1 : 0) + (Checked(*this, glonass[k]) ? 2 : 0));
                SetGpsFormat(k, m_format[static_cast<size_t>(k)].GetCurSel());
            }
        }))
        return;
    GnssScreen::OnOK();
}

BEGIN_MESSAGE_MAP(RtkCommScreen, GnssScreen)
ON_NOTIFY(TCN_SELCHANGE, IDC_RTK_TAB, OnTabChange)
ON_CBN_SELCHANGE(IDC_GNSS_LINK, OnLinkChange)
END_MESSAGE_MAP()

RtkCommScreen::RtkCommScreen() : GnssScreen(IDD_RTK_COMM) {}

BOOL RtkCommScreen::OnInitDialog() {
    GnssScreen::OnInitDialog();
    m_link.SubclassDlgItem(IDC_GNSS_LINK, this);
    FillList(m_link, {u"RM-24", u"携帯電話", u"その他無線機"}, GetGpsRadio(0));
    m_tab.SubclassDlgItem(IDC_RTK_TAB, this);
    m_tab.InsertItem(0, u"基準局");
    m_tab.InsertItem(1, u"移動局");
    const int ports[2] = {IDC_GNSS_PORT, IDC_GNSS_ROVER_PORT};
    const int speeds[2] = {IDC_GNSS_SPEED, IDC_GNSS_ROVER_SPEED};
    const int parities[2] = {IDC_GNSS_PARITY, IDC_GNSS_ROVER_PARITY};
    for (int k : {kBase, kRover}) {
        const auto i = static_cast<size_t>(k);
        int port = 0, bps = 0, parity = 0, cts = 0;
        GetRadioJkn(k, &port, &bps, &parity, &cts);
        m_port[i].SubclassDlgItem(ports[k], this);
        m_speed[i].SubclassDlgItem(speeds[k], this);
        m_parity[i].SubclassDlgItem(parities[k], this);
        // Ports are stored from 1 and rows count from 0, so port 1 selects row 0; OnOK adds the 1
        // again. Speed and parity are used as rows unchanged.
        FillList(m_port[i], kPortList, port - 1);
        FillList(m_speed[i], kSpeedList, bps);
        FillList(m_parity[i], kParityList, parity);
        // Only the base station has a CTS list. The rover's value is read but not shown, and OnOK
        // writes 0 for it.
        if (k == kBase) {
            m_cts.SubclassDlgItem(IDC_GNSS_CTS, this);
            FillList(m_cts, kCtsList, cts);
        }
    }
    Show(0);
    ShowPhoneButtons();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RtkCommScreen::Show(int page) {
    ShowPage(m_tab, m_page, page,
             {IDC_GNSS_PORT, IDC_GNSS_SPEED, IDC_GNSS_PARITY, IDC_GNSS_CTS, IDC_GNSS_CTS_LABEL},
             {IDC_GNSS_ROVER_PORT, IDC_GNSS_ROVER_SPEED, IDC_GNSS_ROVER_PARITY, IDC_GNSS_NMEA});
}

// These two buttons depend on the link and not on the tab, so they stand in neither list of Show
// and keep their state when the page changes.
void RtkCommScreen::ShowPhoneButtons() {
    const bool phone = m_link.GetCurSel() == kLinkPhone;
    olza::setupedit::Show(*this, IDC_GNSS_PHONE_BOOK, phone);
    olza::setupedit::Show(*this, IDC_GNSS_MODEM, phone);
}

void RtkCommScreen::OnTabChange(NMHDR*, LRESULT* result) {
    *result = 0;
    Show(std::clamp(m_tab.GetCurSel(), 0, 1));
}

// Fills in the usual port values for the chosen link, for both stations, including the one on the
// hidden page. The phone, row 1, gives speed row 4, parity row 2 and CTS row 1; the RM-24, row 0,
// gives speed row 3, the same parity and CTS row 0. Other radios keep speed and parity and only
// have CTS set to row 0. It is run by the user's choice and not on opening, so stored values that
// differ from these are shown as they are.
void RtkCommScreen::OnLinkChange() {
    const int link = m_link.GetCurSel();
    if (link == kLinkRadio || link == kLinkPhone) {
        for (size_t k = 0; k < 2; ++k) {
            m_speed[k].SetCurSel(link == kLinkPhone ? kSpeed19200 : kSpeed9600);
            m_parity[k].SetCurSel(kParityNone);
        }
    }
    // The phone's modem needs CTS on the base station's port; the radios do not.
    if (link == kLinkRadio || link == kLinkPhone || link == kLinkOther)
        m_cts.SetCurSel(link == kLinkPhone ? 1 : 0);
    ShowPhoneButtons();
}

void RtkCommScreen::OnOK() {
    if (!StoreGnssSettings(m_hWnd, [&] {
            SetGpsRadio(0, m_link.GetCurSel());
            SetRadioJkn(kBase, m_port[0].GetCurSel() + 1, m_speed[0].GetCurSel(), m_parity[0].GetCurSel(),
                        m_cts.GetCurSel());
            SetRadioJkn(kRover, m_port[1].GetCurSel() + 1, m_speed[1].GetCurSel(), m_parity[1].GetCurSel(),
                        0);
        }))
        return;
    GnssScreen::OnOK();
}

BEGIN_MESSAGE_MAP(DgpsCommScreen, GnssScreen)
ON_CBN_SELCHANGE(IDC_DGPS_PROTOCOL, OnProtocolChange)
END_MESSAGE_MAP()

DgpsCommScreen::DgpsCommScreen() : GnssScreen(IDD_DGPS_COMM) {}

BOOL DgpsCommScreen::OnInitDialog() {
    GnssScreen::OnInitDialog();
    CreateBoldFont(*this, m_bold);
    GetDlgItem(IDC_DGPS_AUTO_NOTE)->SetFont(&m_bold);
    m_protocol.SubclassDlgItem(IDC_DGPS_PROTOCOL, this);
    // The protocol is not stored by row: a stored 2 is row 1, and any other value shows as row 0,
    // for which OnOK writes 0.
    FillList(m_protocol, {u"DCフォーマット", u"NMEA-GGA受信"}, GetDgpsProtcal() == kProtocolNmea ? 1 : 0);
    int bps = 0, length = 0, parity = 0, stop = 0;
    GetDgpsRoverJkn(&bps, &length, &parity, &stop);
    m_speed.SubclassDlgItem(IDC_GNSS_SPEED, this);
    m_parity.SubclassDlgItem(IDC_GNSS_PARITY, this);
    m_stop.SubclassDlgItem(IDC_GNSS_STOP, this);
    FillList(m_speed, kSpeedList, bps);
    FillList(m_parity, kParityList, parity);
    FillList(m_stop, kStopList, stop);
    // Called directly because selecting a row from code sends no CBN_SELCHANGE, and the lists and
    // buttons must match the stored protocol from the start.
    OnProtocolChange();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void DgpsCommScreen::OnProtocolChange() {
    // The DC format sets the port up by itself.
    const bool automatic = m_protocol.GetCurSel() != 1;
    // The lists are disabled but keep their rows, so OnOK stores speed, parity and stop bits under
    // either protocol, and they are there again after a change back.
    for (CComboBox* list : {&m_speed, &m_parity, &m_stop})
        list->EnableWindow(!automatic);
    for (int id : {IDC_DGPS_CORRECTION, IDC_GNSS_NMEA, IDC_DGPS_AUTO_NOTE})
        olza::setupedit::Show(*this, id, automatic);
}

void DgpsCommScreen::OnOK() {
    if (!StoreGnssSettings(m_hWnd, [&] {
            SetDgpsProtcal(m_protocol.GetCurSel() == 1 ? kProtocolNmea : 0);
            // The screen has no list for the data length, so the value read on opening is not used
            // and this fixed one is written.
            SetDgpsRoverJkn(m_speed.GetCurSel(), kEightBits, m_parity.GetCurSel(), m_stop.GetCurSel());
        }))
        return;
    GnssScreen::OnOK();
}

BEGIN_MESSAGE_MAP(CorrectionScreen, GnssScreen)
ON_BN_CLICKED(IDC_CORR_PHONE, OnPhone)
END_MESSAGE_MAP()

CorrectionScreen::CorrectionScreen() : GnssScreen(IDD_CORRECTION) {}

BOOL CorrectionScreen::OnInitDialog() {
    GnssScreen::OnInitDialog();
    int port = 0, bps = 0, parity = 0, phone = 0, signal = 0;
    GetDgpsRadioJkn(&port, &bps, &parity, &phone, &signal);
    m_signal.SubclassDlgItem(IDC_CORR_SIGNAL, this);
    m_port.SubclassDlgItem(IDC_GNSS_PORT, this);
    m_speed.SubclassDlgItem(IDC_GNSS_SPEED, this);
    m_parity.SubclassDlgItem(IDC_GNSS_PARITY, this);
    FillList(m_signal, {u"VRS      ", u"RTCM Ver2", u"RTCM Ver3", u"CMR+     "}, signal);
    FillList(m_port, kPortList, port - 1);
    FillList(m_speed, kSpeedList, bps);
    FillList(m_parity, kParityList, parity);
    Check(*this, IDC_CORR_PHONE, phone != 0);
    // CheckDlgButton sends no BN_CLICKED, so the phone buttons are matched to the box by hand
    // here.
    OnPhone();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CorrectionScreen::OnPhone() {
    const bool phone = Checked(*this, IDC_CORR_PHONE);
    olza::setupedit::Show(*this, IDC_GNSS_PHONE_BOOK, phone);
    olza::setupedit::Show(*this, IDC_GNSS_MODEM, phone);
}

void CorrectionScreen::OnOK() {
    if (!StoreGnssSettings(m_hWnd, [&] {
            // The phone setting is stored together with the port values, while phone book and
            // modem commands are stored by their own screens.
            SetDgpsRadioJkn(m_port.GetCurSel() + 1, m_speed.GetCurSel(), m_parity.GetCurSel(),
                            Checked(*this, IDC_CORR_PHONE) ? 1 : 0, m_signal.GetCurSel());
        }))
        return;
    GnssScreen::OnOK();
}

BEGIN_MESSAGE_MAP(ModemScreen, TDialog)
ON_BN_CLICKED(IDC_MODEM_DEFAULTS, OnDefaults)
ON_NOTIFY(UDN_DELTAPOS, IDC_MODEM_TIMEOUT_SPIN, OnStep)
END_MESSAGE_MAP()

ModemScreen::ModemScreen() : TDialog(IDD_MODEM) {}

BOOL ModemScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    WCHAR texts[5][261] = {};
    int timeout = 0, transfer = 0;
    GetModemJkn(texts[0], texts[1], texts[2], texts[3], texts[4], &timeout, &transfer);
    // The edit controls are reached by counting up from IDC_MODEM_INIT, so their five ids must be
    // consecutive and in the order of m_texts, which is also the argument order of GetModemJkn and
    // SetModemJkn.
    for (int i = 0; i < 5; ++i)
        LinkEdit(m_texts[static_cast<size_t>(i)], IDC_MODEM_INIT + i, texts[i], kModemTextLength);
    LinkEdit(m_timeout, IDC_MODEM_TIMEOUT, timeout, 0, 999, 3);
    m_spin.SubclassDlgItem(IDC_MODEM_TIMEOUT_SPIN, this);
    m_spin.SetBase(10);
    // The same limits as the timeout field above; change both together.
    m_spin.SetRange32(0, 999);
    m_spin.SetPos32(timeout);
    Check(*this, IDC_MODEM_TRANSFER, transfer != 0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Changes the fields only: nothing is stored until OK, and the transfer box stays as it is. The
// spin control is set along with the field so that both stand at 45.
void ModemScreen::OnDefaults() {
    const char16_t* defaults[5] = {u"ATZ", u"ATDT", u"OK", u"+++", u"ATH0"};
    for (size_t i = 0; i < 5; ++i)
        m_texts[i].SetVal(defaults[i]);
    m_timeout.SetVal(45);
    m_spin.SetPos32(45);
}

// A nonzero result to UDN_DELTAPOS stops the up-down control from changing its position itself;
// StepField gets the step in its place.
void ModemScreen::OnStep(NMHDR* header, LRESULT* result) {
    *result = 1;
    StepField(m_timeout, m_spin, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
}

void ModemScreen::OnOK() {
    // Every command is needed; an empty one keeps the screen without a word.
    for (TEditStr& text : m_texts)
        if (text.IsNull())
            return;
    // Read and checked before the store begins, so an unusable timeout keeps the screen open with
    // nothing written.
    const int timeout = m_timeout.GetVal();
    if (timeout == kEmptyNumber)
        return;
    if (!StoreGnssSettings(m_hWnd, [&] {
            // Temporary strings live until the whole call has ended, so the pointers from
            // GetString stay valid while SetModemJkn runs.
            SetModemJkn(m_texts[0].GetVal().GetString(), m_texts[1].GetVal().GetString(),
                        m_texts[2].GetVal().GetString(), m_texts[3].GetVal().GetString(),
                        m_texts[4].GetVal().GetString(), timeout, Checked(*this, IDC_MODEM_TRANSFER) ? 1 : 0);
        }))
        return;
    TDialog::OnOK();
}

} // namespace olza::setupedit
