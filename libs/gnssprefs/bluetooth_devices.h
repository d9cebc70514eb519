#pragma once
// The device's paired Bluetooth devices, as its Bluetooth stack lists them in the registry
// (HKLM "SOFTWARE\Microsoft\Bluetooth\Device\<class>\<address>", text value "name").

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace olza::gnssprefs {

inline constexpr std::u16string_view kBluetoothDeviceKey = u"SOFTWARE\\Microsoft\\Bluetooth\\Device";

struct PairedDevice {
    std::u16string name;
    std::u16string address; // the device key's name
    bool operator==(const PairedDevice&) const = default;
};

// The class keys in the order they are listed.
std::span<const std::u16string_view> bluetooth_device_classes();

// Every device of every class, class by class; a device under two classes is listed twice.
// Keys that cannot be opened and names that are not text are skipped.
std::vector<PairedDevice> paired_bluetooth_devices();

// The list text of a device: its name up to the first "(".
std::u16string device_list_text(std::u16string_view name);

} // namespace olza::gnssprefs
