// The connection port screens.

#include "libs/gnssprefs/port_dialog.h"

#include "libs/formkit/write_error_box.h"
#include "libs/gnssprefs/bluetooth_manager.h"
#include "libs/gnssprefs/gnssprefs_resource.h"
#include "libs/gnssprefs/port_choice.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"

namespace olza::gnssprefs {

BEGIN_MESSAGE_MAP(PortDialog, TDialog)
ON_LBN_SELCHANGE(IDC_BT_DEVICES, OnDeviceChosen)
ON_LBN_SELCHANGE(IDC_CABLES, OnCableChosen)
ON_BN_CLICKED(IDC_BT_SETTINGS, OnBluetoothSettings)
END_MESSAGE_MAP()

PortDialog::PortDialog(bool start) : TDialog(start ? IDD_PORT_START : IDD_PORT_SETTINGS), m_start(start) {}

BOOL PortDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_device_list.SubclassDlgItem(IDC_BT_DEVICES, this);
    m_cables.SubclassDlgItem(IDC_CABLES, this);
    PortSetting stored = load_port_setting();
    bool cable = cable_index(stored.port).has_value();
    // Anything that is not a cable starts on Bluetooth, a port not chosen yet included.
    CheckRadioButton(IDC_USE_BLUETOOTH, IDC_USE_CABLE, cable ? IDC_USE_CABLE : IDC_USE_BLUETOOTH);
    // Must follow the radio buttons: without paired devices fill_devices moves a checked Bluetooth
    // button to the cable, and setting the buttons afterwards would undo that.
    fill_devices(stored.address);
    m_cables.AddString(u"LEMOコネクタケーブル");
    m_cables.AddString(u"9Pinコネクタケーブル");
    // For a port that is no cable, -1 leaves the list without a selection, so OnOK cannot confirm
    // a cable nobody picked.
    m_cables.SetCurSel(cable_index(stored.port).value_or(-1));
    CheckDlgButton(IDC_ASK_EVERY_TIME, stored.ask == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (m_start) {
        ShowWindow(SW_SHOW);
    } else {
        // The settings screen has no OK button of its own.
        ModifyStyleEx(0, WS_EX_CAPTIONOKBTN, SWP_FRAMECHANGED);
        ShowWindow(SW_SHOWMAXIMIZED);
    }
    return TRUE;
}

void PortDialog::fill_devices(std::u16string preferred) {
    // The selection is an index into the old m_devices, so its address is taken before both lists
    // are replaced. On the first call the list box is still empty, GetCurSel gives -1 and the
    // caller's address stands.
    int chosen = m_device_list.GetCurSel();
    if (chosen >= 0 && static_cast<size_t>(chosen) < m_devices.size())
        preferred = m_devices[static_cast<size_t>(chosen)].address;
    m_devices = paired_bluetooth_devices();
    m_device_list.ResetContent();
    int select = -1;
    for (const PairedDevice& device : m_devices) {
        int item = m_device_list.AddString(device_list_text(device.name).c_str());
        // The first match wins if an address occurs twice. With no match select stays -1, and no
        // device is shown as chosen.
        if (select < 0 && device.address == preferred)
            select = item;
    }
    bool any = !m_devices.empty();
    if (any) {
        m_device_list.SetCurSel(select);
    } else if (IsDlgButtonChecked(IDC_USE_BLUETOOTH) == BST_CHECKED) {
        // Bluetooth cannot be picked without a paired device, so its button must not stay checked
        // while it is disabled below. When devices appear later the cable stays checked until the
        // user changes it.
        CheckRadioButton(IDC_USE_BLUETOOTH, IDC_USE_CABLE, IDC_USE_CABLE);
    }
    m_device_list.EnableWindow(any);
    GetDlgItem(IDC_USE_BLUETOOTH)->EnableWindow(any);
}

void PortDialog::OnDeviceChosen() {
    // Picking from a list also picks its kind of connection, because OnOK reads only the list
    // whose radio button is checked.
    CheckRadioButton(IDC_USE_BLUETOOTH, IDC_USE_CABLE, IDC_USE_BLUETOOTH);
}

void PortDialog::OnCableChosen() {
    CheckRadioButton(IDC_USE_BLUETOOTH, IDC_USE_CABLE, IDC_USE_CABLE);
}

void PortDialog::OnBluetoothSettings() {
    // Instrument reports are held while the manager runs.
    TSLINKProcessEnable(0);
    run_bluetooth_manager(m_hWnd);
    TSLINKProcessEnable(1);
    // Pairings may have changed in the manager. The device chosen before keeps its selection if
    // its address is still listed.
    fill_devices(u"");
}

// Stores the choice before closing, so a caller that gets IDOK can read the new port with
// load_port_setting.
void PortDialog::OnOK() {
    bool ask = IsDlgButtonChecked(IDC_ASK_EVERY_TIME) == BST_CHECKED;
    std::optional<PortSetting> choice;
    if (IsDlgButtonChecked(IDC_USE_BLUETOOTH) == BST_CHECKED) {
        int device = m_device_list.GetCurSel();
        if (device >= 0 && static_cast<size_t>(device) < m_devices.size())
            choice = bluetooth_choice(m_devices[static_cast<size_t>(device)].address, ask);
    } else if (IsDlgButtonChecked(IDC_USE_CABLE) == BST_CHECKED) {
        if (std::optional<int> port = cable_port(m_cables.GetCurSel()))
            choice = cable_choice(*port, ask);
    }
    // Nothing is chosen in the list of the checked button, so the screen stays open and the stored
    // setting is untouched.
    if (!choice)
        return;
    // A choice the settings file refused is not confirmed: the connection would use the old one.
    if (!store_port_setting(*choice)) {
        formkit::WriteErrorBox(m_hWnd);
        return;
    }
    EndDialog(IDOK);
}

} // namespace olza::gnssprefs
