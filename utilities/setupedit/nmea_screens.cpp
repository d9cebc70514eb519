/*
 * Edits which NMEA messages are put out and at what rate, and in a second dialog the port they
 * use. The list has one row for each message type, with type and rate packed into the item data,
 * and OK stores from there, not from the shown text. Both dialogs write the same record through
 * SetNMEAJkn: the list dialog sets its output flag, the port dialog the other six values. Each
 * therefore reads the record again just before writing and passes on what it does not edit.
 */
#include "utilities/setupedit/nmea_screens.h"

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/shared_values.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"

#include <iterator>

namespace olza::setupedit {
namespace {

// Type codes 1 to 10 and rate codes 1 to 13, in code order.
constexpr const char16_t* kTypes[] = {u"GGA", u"GGK", u"ZDA", u"VTG", u"GST",
                                      u"PJK", u"PJT", u"VGK", u"VHD", u"GSV"};
constexpr const char16_t* kRates[] = {u"20 Hz ", u"10 Hz ", u" 5 Hz ", u" 2 Hz ", u" 1 Hz ",
                                      u" 2 sec", u" 5 sec", u"10 sec", u"15 sec", u"30 sec",
                                      u"60 sec", u" 5 min", u"10 min"};
// These two are codes counted from 1, so 1 is taken off where they select a list row.
constexpr int kGga = 1;
constexpr int kOneHertz = 5;

// The text of a code; a code from a damaged file shows as its number, so that it is seen.
template <size_t N>
std::u16string CodeText(const char16_t* const (&texts)[N], int code) {
    // Code 5 of the rates is entry 4, " 1 Hz "; code 14 is past the 13 entries and shows as "14".
    return code >= 1 && code <= static_cast<int>(N) ? std::u16string(texts[code - 1]) : format(u"%d", code);
}

} // namespace

BEGIN_MESSAGE_MAP(NmeaOutputScreen, TDialog)
ON_BN_CLICKED(IDC_NMEA_ON, OnOutput)
ON_BN_CLICKED(IDC_NMEA_ADD, OnAdd)
ON_BN_CLICKED(IDC_NMEA_DELETE, OnDelete)
ON_BN_CLICKED(IDC_NMEA_PORT, OnPort)
END_MESSAGE_MAP()

NmeaOutputScreen::NmeaOutputScreen() : TDialog(IDD_NMEA_OUTPUT) {}

BOOL NmeaOutputScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_NMEA_LIST, this);
    CRect r;
    m_list.GetClientRect(&r);
    m_list.InsertColumn(0, u"NMEAタイプ", LVCFMT_LEFT, r.Width() * 4 / 10);
    m_list.InsertColumn(1, u"出力レート", LVCFMT_LEFT, r.Width() * 4 / 10);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_type.SubclassDlgItem(IDC_NMEA_TYPE, this);
    m_rate.SubclassDlgItem(IDC_NMEA_RATE, this);
    FillList(m_type, kTypes, kGga - 1);
    FillList(m_rate, kRates, kOneHertz - 1);
    int count = 0;
    GetNMEACnt(&count);
    for (int i = 0; i < count; ++i) {
        int type = 0, rate = 0;
        GetNMEAInf(i, &type, &rate);
        // Going through AddOrReplace keeps one row for each type: if a type is stored twice, the
        // later rate replaces the earlier one in its row.
        AddOrReplace(type, rate);
    }
    int output = 0, port = 0, bps = 0, length = 0, parity = 0, stop = 0, cts = 0;
    GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
    // Output that is on with nothing listed starts with GGA at 1 Hz. The row is only in the list
    // until OK stores it.
    if (output == 1 && m_list.GetItemCount() == 0)
        AddOrReplace(kGga, kOneHertz);
    CheckDlgButton(IDC_NMEA_ON, output == 1 ? BST_CHECKED : BST_UNCHECKED);
    EnableEditing();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Looks a type up by the low 16 bits of the item data; the rate lies above them. GGA at 1 Hz,
// codes 1 and 5, is thus 5 * 65536 + 1 = 327681. Returns the row changed or added, which OnAdd
// then selects.
int NmeaOutputScreen::AddOrReplace(int type, int rate) {
    const int count = m_list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (static_cast<int>(m_list.GetItemData(row) & 0xFFFF) != type)
            continue;
        m_list.SetItemData(row, static_cast<DWORD_PTR>(NmeaRow(type, rate)));
        m_list.SetItemText(row, 1, CodeText(kRates, rate).c_str());
        return row;
    }
    const int row = m_list.InsertItem(count, CodeText(kTypes, type).c_str());
    m_list.SetItemText(row, 1, CodeText(kRates, rate).c_str());
    m_list.SetItemData(row, static_cast<DWORD_PTR>(NmeaRow(type, rate)));
    return row;
}

// The output box itself is not among these controls, or it could not be switched on again.
// Disabled rows stay in the list and are still stored by OK.
void NmeaOutputScreen::EnableEditing() {
    const bool on = IsDlgButtonChecked(IDC_NMEA_ON) == BST_CHECKED;
    for (int id : {IDC_NMEA_TYPE, IDC_NMEA_RATE, IDC_NMEA_ADD, IDC_NMEA_DELETE, IDC_NMEA_PORT, IDC_NMEA_LIST})
        GetDlgItem(id)->EnableWindow(on);
}

void NmeaOutputScreen::OnOutput() {
    EnableEditing();
}

void NmeaOutputScreen::OnAdd() {
    const int type = m_type.GetCurSel();
    const int rate = m_rate.GetCurSel();
    if (type < 0 || rate < 0)
        return;
    // Rows count from 0 and codes from 1, hence the added 1 on both.
    const int row = AddOrReplace(type + 1, rate + 1);
    m_list.EnsureVisible(row, FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    GotoDlgCtrl(&m_list);
}

void NmeaOutputScreen::OnDelete() {
    // Returns -1 when no row is selected, and the click then does nothing.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0)
        m_list.DeleteItem(row);
}

void NmeaOutputScreen::OnPort() {
    NmeaCommScreen screen;
    screen.DoModal();
}

void NmeaOutputScreen::OnOK() {
    if (!StoreGnssSettings(m_hWnd, [&] {
            const int count = m_list.GetItemCount();
            SetNMEACnt(count);
            for (int row = 0; row < count; ++row) {
                const int data = static_cast<int>(m_list.GetItemData(row));
                SetNMEAInf(row, data & 0xFFFF, data >> 16);
            }
            // The port values as they stand now: the port screen may have written them meanwhile.
            int output = 0, port = 0, bps = 0, length = 0, parity = 0, stop = 0, cts = 0;
            GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
            // Output counts as on only with at least one message listed, so a checked box over an
            // empty list is stored as 0.
            output = IsDlgButtonChecked(IDC_NMEA_ON) == BST_CHECKED && count > 0 ? 1 : 0;
            SetNMEAJkn(output, port, bps, length, parity, stop, cts);
        }))
        return;
    TDialog::OnOK();
}

NmeaCommScreen::NmeaCommScreen() : TDialog(IDD_NMEA_COMM) {}

BOOL NmeaCommScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    int output = 0, port = 0, bps = 0, length = 0, parity = 0, stop = 0, cts = 0;
    GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
    // Ties each list to its control, its entries and the row to select. The list is held by
    // reference so that the loop attaches the dialog's own members. The port is stored from 1, so
    // its row is one less.
    const struct {
        CComboBox& list;
        int id;
        std::span<const char16_t* const> entries;
        int shown;
    } lists[] = {
        {m_port, IDC_GNSS_PORT, kPortList, port - 1},     {m_speed, IDC_GNSS_SPEED, kSpeedList, bps},
        {m_length, IDC_GNSS_LENGTH, kLengthList, length}, {m_parity, IDC_GNSS_PARITY, kParityList, parity},
        {m_stop, IDC_GNSS_STOP, kStopList, stop},         {m_cts, IDC_GNSS_CTS, kCtsList, cts}};
    for (const auto& l : lists) {
        l.list.SubclassDlgItem(l.id, this);
        FillList(l.list, l.entries, l.shown);
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void NmeaCommScreen::OnOK() {
    if (!StoreGnssSettings(m_hWnd, [&] {
            // The output flag has no control here, so it is read afresh and written back
            // unchanged; the other values read with it are replaced by the selected rows.
            int output = 0, port = 0, bps = 0, length = 0, parity = 0, stop = 0, cts = 0;
            GetNMEAJkn(&output, &port, &bps, &length, &parity, &stop, &cts);
            SetNMEAJkn(output, m_port.GetCurSel() + 1, m_speed.GetCurSel(), m_length.GetCurSel(),
                       m_parity.GetCurSel(), m_stop.GetCurSel(), m_cts.GetCurSel());
        }))
        return;
    TDialog::OnOK();
}

} // namespace olza::setupedit
