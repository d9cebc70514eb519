// Reading the paired Bluetooth devices from the registry.

#include "libs/gnssprefs/bluetooth_devices.h"

#include "platform/files/registry.h"

#include <array>

namespace olza::gnssprefs {
namespace {

// Each name carries its leading backslash because list_class appends it directly to
// kBluetoothDeviceKey. The order here is the order of the resulting device list.
constexpr std::array<std::u16string_view, 9> kClasses = {
    u"\\modem",   u"\\printer",    u"\\lan_access", u"\\file_trans", u"\\OBEX",
    u"\\Headset", u"\\ActiveSync", u"\\HID",        u"\\UNKNOWN",
};
constexpr DWORD kMaxKeyName = 128;
constexpr DWORD kMaxNameBytes = 8192;

// Owns one registry key and closes it on destruction; copying is deleted because two owners would
// close the same handle twice. Call open() once per object, as it overwrites the handle.
class RegKey {
public:
    RegKey() = default;
    ~RegKey() {
        if (m_key)
            RegCloseKey(m_key);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    bool open(HKEY parent, const std::u16string& path) {
        return RegOpenKeyEx(parent, path.c_str(), 0, KEY_READ, &m_key) == ERROR_SUCCESS;
    }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool read_name(HKEY device, std::u16string& name) {
    std::array<char16_t, kMaxNameBytes / 2 + 1> data{};
    DWORD type = 0;
    // Counted in bytes, not characters. A value larger than this makes the query fail, and the
    // device is then left out of the list.
    DWORD size = kMaxNameBytes;
    if (RegQueryValueEx(device, u"name", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // The stored text need not carry its terminator.
    std::u16string_view text(data.data(), size / 2);
    // Ten bytes holding "GPS1" and its terminator give a view of five characters, cut here to
    // four. Without a terminator find() returns npos and the whole view is kept.
    name = std::u16string(text.substr(0, text.find(u'\0')));
    return true;
}

void list_class(std::u16string_view device_class, std::vector<PairedDevice>& devices) {
    RegKey class_key;
    if (!class_key.open(HKEY_LOCAL_MACHINE,
                        std::u16string(kBluetoothDeviceKey) + std::u16string(device_class)))
        return;
    for (DWORD index = 0;; ++index) {
        std::array<char16_t, kMaxKeyName + 1> key_name{};
        // Set again on every pass, because RegEnumKeyEx replaces it with the length of the name it
        // returned, without the terminator.
        DWORD length = static_cast<DWORD>(key_name.size());
        LONG result = RegEnumKeyEx(class_key.get(), index, key_name.data(), &length, nullptr, nullptr,
                                   nullptr, nullptr);
        // A name too long for any device address is passed over, not taken as the end of the list.
        if (result == ERROR_MORE_DATA)
            continue;
        // The normal end is ERROR_NO_MORE_ITEMS; another error also ends this class but keeps the
        // devices already found.
        if (result != ERROR_SUCCESS)
            return;
        std::u16string address(key_name.data(), length);
        RegKey device;
        PairedDevice entry;
        if (device.open(class_key.get(), address) && read_name(device.get(), entry.name)) {
            entry.address = std::move(address);
            devices.push_back(std::move(entry));
        }
    }
}

} // namespace

std::span<const std::u16string_view> bluetooth_device_classes() {
    return kClasses;
}

std::vector<PairedDevice> paired_bluetooth_devices() {
    std::vector<PairedDevice> devices;
    for (std::u16string_view device_class : kClasses)
        list_class(device_class, devices);
    return devices;
}

// "RX5(0123)" becomes "RX5"; a name without "(" stays whole, and one that begins with it gives an
// empty text.
std::u16string device_list_text(std::u16string_view name) {
    return std::u16string(name.substr(0, name.find(u'(')));
}

} // namespace olza::gnssprefs
