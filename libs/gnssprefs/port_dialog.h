#pragma once
// The receiver connection port: "接続開始" (363), confirmed just before the receiver is
// connected, and "接続ポート設定" (364), from the settings utility. Both offer the paired
// Bluetooth devices and the two serial cables.

#include "libs/formkit/tdialog.h"
#include "libs/gnssprefs/bluetooth_devices.h"
#include "platform/mfc/list_box.h"

#include <vector>

namespace olza::gnssprefs {

class PortDialog : public TDialog {
public:
    // start: the screen shown before connecting (363), else the settings screen (364).
    explicit PortDialog(bool start);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDeviceChosen();
    void OnCableChosen();
    void OnBluetoothSettings();

    DECLARE_MESSAGE_MAP()

private:
    // Lists the paired devices again; a device chosen in the list stays chosen, else the one
    // with the preferred address is.
    void fill_devices(std::u16string preferred);

    bool m_start = false;
    std::vector<PairedDevice> m_devices; // in list order
    CListBox m_device_list;
    CListBox m_cables;
};

} // namespace olza::gnssprefs
