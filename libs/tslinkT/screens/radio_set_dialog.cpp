/*
 * Edits a channel and a network number in two fields, each paired with a spin control.
 * OnInitDialog fills and locks them, the unlock button enables them, and take() checks a number
 * when its field loses the focus and again on OK. A link status of 2 makes the screen view-only:
 * the unlock button is hidden and OnOK returns without taking anything or closing.
 */
#include "libs/tslinkT/screens/radio_set_dialog.h"

#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/core/constants.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

extern "C" int TSLINKGetStatus(int item);

RadioSetDialog::RadioSetDialog() : TsDialog(IDD_RADIO_SET) {}

BOOL RadioSetDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    m_channel.SubclassDlgItem(IDC_RS_CHANNEL, this);
    m_network.SubclassDlgItem(IDC_RS_NETWORK, this);
    SendDlgItemMessage(IDC_RS_CHANNEL, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessage(IDC_RS_NETWORK, EM_LIMITTEXT, 3, 0);
    const struct {
        int spin, edit, high, value;
    } spins[] = {{IDC_RS_CHANNEL_SPIN, IDC_RS_CHANNEL, 30, channel},
                 {IDC_RS_NETWORK_SPIN, IDC_RS_NETWORK, 255, network}};
    // The range has to be set before the position, because the spin control limits a position to
    // its current range.
    for (const auto& s : spins) {
        const HWND spin = ::GetDlgItem(m_hWnd, s.spin);
        ::SendMessage(spin, UDM_SETBASE, 10, 0);
        ::SendMessage(spin, UDM_SETRANGE32, 1, s.high);
        ::SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, s.edit)), 0);
        ::SendMessage(spin, UDM_SETPOS32, 0, s.value);
        dlg::SetInt(m_hWnd, s.edit, s.value);
    }
    lock(true);
    const bool view_only = TSLINKGetStatus(0) == 2;
    dlg::Show(m_hWnd, IDC_RS_UNLOCK, !view_only);
    FinishInit(!view_only);
    return TRUE;
}

// The spin controls are locked along with the fields, since an enabled one could still change the
// number of a disabled field.
void RadioSetDialog::lock(bool locked) {
    for (int id : {IDC_RS_CHANNEL, IDC_RS_NETWORK, IDC_RS_CHANNEL_SPIN, IDC_RS_NETWORK_SPIN})
        dlg::Enable(m_hWnd, id, !locked);
}

// A number out of range leaves the member alone, and field and spin control both return to it:
// with channel 5 stored, 31 brings back 5.
void RadioSetDialog::take(int id) {
    const long long n = dlg::IntOf(m_hWnd, id);
    const bool is_channel = id == IDC_RS_CHANNEL;
    int32_t& value = is_channel ? channel : network;
    if (n >= 1 && n <= (is_channel ? 30 : 255))
        value = static_cast<int32_t>(n);
    SendDlgItemMessage(is_channel ? IDC_RS_CHANNEL_SPIN : IDC_RS_NETWORK_SPIN, UDM_SETPOS32, 0, value);
    dlg::SetInt(m_hWnd, id, value);
}

BOOL RadioSetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == IDC_RS_CHANNEL || id == IDC_RS_NETWORK) {
        if (HIWORD(wParam) == EN_KILLFOCUS)
            take(id);
        return TRUE;
    }
    if (id == IDC_RS_UNLOCK) {
        lock(false);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_RS_CHANNEL));
        return TRUE;
    }
    return TsDialog::OnCommand(wParam, lParam);
}

void RadioSetDialog::OnOK() {
    // Over a radio link the values can only be viewed.
    if (TSLINKGetStatus(0) == 2)
        return;
    // Both are taken again, as OK can come while a field still has the focus.
    take(IDC_RS_CHANNEL);
    take(IDC_RS_NETWORK);
    TsDialog::OnOK();
}
