#pragma once
// The receiver connection port as stored in the GNSS settings file (GpsPort, GpsAddr,
// GpsPortChk) and the rules of choosing it.

#include "libs/gnssprefs/bluetooth_devices.h"

#include <optional>
#include <string>
#include <vector>

namespace olza::gnssprefs {

enum ReceiverPort : int { kPortNone = 0, kPortLemoCable = 1, kPortNinePinCable = 2, kPortBluetooth = 4 };

// A stored Bluetooth address holds at most this many characters.
inline constexpr size_t kMaxAddressChars = 20;

struct PortSetting {
    int port = kPortNone;
    std::u16string address;
    int ask = 0; // 1: confirm the port on screen before every connection
    bool operator==(const PortSetting&) const = default;
};

PortSetting load_port_setting();
// False when the settings file does not give the setting back (the file refused the write).
bool store_port_setting(const PortSetting& setting);

// The port must be confirmed on screen: asked for every time, none chosen yet, or a Bluetooth
// device that is no longer paired.
bool port_screen_needed(const PortSetting& setting, const std::vector<PairedDevice>& devices);

// Cable list index 0 is the LEMO cable (port 1), index 1 the 9-pin cable (port 2).
std::optional<int> cable_index(int port);
std::optional<int> cable_port(int index);

// The setting stored when the screen is confirmed with a device (address cut to 20 characters).
PortSetting bluetooth_choice(std::u16string_view address, bool ask);
PortSetting cable_choice(int port, bool ask);

} // namespace olza::gnssprefs
