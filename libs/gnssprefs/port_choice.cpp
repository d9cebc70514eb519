// The stored receiver port and the rules of the port screens.

#include "libs/gnssprefs/port_choice.h"

#include "libs/prefstore/jkn_text.h"
#include "libs/prefstore/prefstore.h"

#include <algorithm>

namespace olza::gnssprefs {

PortSetting load_port_setting() {
    PortSetting setting;
    WCHAR address[jkn::kTextBuffer] = {};
    GetGpsPortJkn(&setting.port, address, &setting.ask);
    setting.address = address;
    return setting;
}

bool store_port_setting(const PortSetting& setting) {
    SetGpsPortJkn(setting.port, setting.address.c_str(), setting.ask);
    // The setter's result only tells where the entry went, not whether the file took it.
    return load_port_setting() == setting;
}

// The order of the tests matters: a cable port is settled before the device list is looked at, so
// missing Bluetooth devices do not bring up the screen for it.
bool port_screen_needed(const PortSetting& setting, const std::vector<PairedDevice>& devices) {
    if (setting.ask == 1 || setting.port == kPortNone)
        return true;
    if (setting.port != kPortBluetooth)
        return false;
    // With an empty device list none_of is true, so a stored Bluetooth port then needs the screen.
    return std::none_of(devices.begin(), devices.end(),
                        [&](const PairedDevice& d) { return d.address == setting.address; });
}

std::optional<int> cable_index(int port) {
    if (port == kPortLemoCable)
        return 0;
    if (port == kPortNinePinCable)
        return 1;
    return std::nullopt;
}

// Any index but 0 and 1 gives no port, including the -1 a list box reports without a selection.
std::optional<int> cable_port(int index) {
    if (index == 0)
        return kPortLemoCable;
    if (index == 1)
        return kPortNinePinCable;
    return std::nullopt;
}

PortSetting bluetooth_choice(std::u16string_view address, bool ask) {
    // The cut comes before storing, so store_port_setting compares the shortened address with what
    // it reads back.
    return {kPortBluetooth, std::u16string(address.substr(0, kMaxAddressChars)), ask ? 1 : 0};
}

PortSetting cable_choice(int port, bool ask) {
    return {port, u"", ask ? 1 : 0};
}

} // namespace olza::gnssprefs
