/*
 * Answers the Bluetooth calls from one locked record, which holds a forced state and the live port
 * registrations. bluetooth_state() settles the state: reading the local address fails only when it
 * is Off, while registering a port needs Up. A registration exists twice, as a handle in the
 * handle table and as an entry in the record, and both must go together. The handle table is
 * called only while the record's lock is not held: handles are inserted before it is taken and
 * closed after it is released.
 */
#include "platform/device/bluetooth.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/device/standins.h"
#include "platform/files/file_object.h"
#include "platform/kernel/module.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

namespace olza {
namespace {

// The local address the stand-in radio reports.
constexpr BT_ADDR kLocalAddress = 0x0012'3456'789AULL;
constexpr int kServiceNotActive = 1062; // BthReadLocalAddr while the stack is not running

// The lock guards both members. An empty forced means the environment decides the state.
struct Radio {
    std::mutex lock;
    std::optional<BluetoothState> forced;
    struct Entry {
        HANDLE handle;
        BluetoothRegistration registration;
    };
    std::vector<Entry> registrations;
};

// Built on first use, so it is ready even for a caller that runs during static initialization.
Radio& radio() {
    static Radio r;
    return r;
}

// A registration handle: nothing but its entry in the handle table.
class PortRegistration : public KernelObject {};

// "BTD0:": takes the start request and nothing else.
class StackDriver : public FileObject {
public:
    bool read(void*, DWORD, DWORD*) override { return refuse(); }
    bool write(const void*, DWORD, DWORD*) override { return refuse(); }

private:
    static bool refuse() {
        SetLastError(ERROR_INVALID_FUNCTION);
        return false;
    }
};

// Folds only the letters A to Z. The four-iterator std::equal also compares lengths, so "com"
// matches "COM" but "COM1" does not.
bool same_text(std::u16string_view given, std::u16string_view want) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return std::equal(given.begin(), given.end(), want.begin(), want.end(),
                      [&](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

// The null test comes first because building a view from a null pointer is undefined.
bool same_text(LPCWSTR given, std::u16string_view want) {
    return given != nullptr && same_text(std::u16string_view(given), want);
}

HANDLE open_stack_driver(std::u16string_view name, DWORD, DWORD, DWORD, DWORD) {
    // The opener is registered under "BTD", but only unit 0 exists: "btd0:" opens, "BTD1:" is not
    // found.
    if (!same_text(name, u"BTD0:")) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return handle_insert(std::make_shared<StackDriver>());
}

// The stack driver and the runtime are there while this library is loaded; unloading it takes
// them away, so that no opener or export is left pointing into unmapped code.
struct Registration {
    Registration() {
        register_device_opener(u"BTD", open_stack_driver);
        register_builtin_module(u"btdrt",
                                {{"BthReadLocalAddr", 0, reinterpret_cast<void*>(&BthReadLocalAddr)}});
    }
    ~Registration() { register_device_opener(u"BTD", nullptr); }
    // A copy's destructor would take the opener away while the library is still loaded.
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
};
const Registration k_registration;

} // namespace

void bluetooth_set_state(BluetoothState state) {
    Radio& r = radio();
    std::lock_guard g(r.lock);
    r.forced = state;
}

// A forced state wins. Otherwise the variable is read anew on each call, and its text must match
// exactly: "OFF" counts as Up.
BluetoothState bluetooth_state() {
    {
        Radio& r = radio();
        std::lock_guard g(r.lock);
        if (r.forced)
            return *r.forced;
    }
    const char* setting = std::getenv("OLZA_BLUETOOTH");
    const std::string_view value = setting != nullptr ? setting : "";
    if (value == "off")
        return BluetoothState::Off;
    if (value == "broken")
        return BluetoothState::Broken;
    return BluetoothState::Up;
}

// Returns copies made under the lock, so the caller can walk them while ports come and go.
std::vector<BluetoothRegistration> bluetooth_registrations() {
    Radio& r = radio();
    std::lock_guard g(r.lock);
    std::vector<BluetoothRegistration> out;
    for (const Radio::Entry& e : r.registrations)
        out.push_back(e.registration);
    return out;
}

void bluetooth_reset_for_tests() {
    Radio& r = radio();
    // The entries are moved out under the lock and their handles closed after it, so closing never
    // runs with the lock held.
    std::vector<Radio::Entry> left;
    {
        std::lock_guard g(r.lock);
        r.forced.reset();
        left.swap(r.registrations);
    }
    for (const Radio::Entry& e : left)
        handle_close(e.handle);
}

} // namespace olza

// Broken still yields the address. When the stack is Off, *address is left untouched; a null
// address only asks whether the stack is up.
extern "C" int BthReadLocalAddr(BT_ADDR* address) {
    if (olza::bluetooth_state() == olza::BluetoothState::Off)
        return olza::kServiceNotActive;
    if (address != nullptr)
        *address = olza::kLocalAddress;
    return 0;
}

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID, DWORD, LPDWORD returned,
                     LPOVERLAPPED) {
    if (!olza::handle_get_as<olza::StackDriver>(device)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    static constexpr char16_t kCard[] = u"card";
    // The size counts the closing null: five char16_t, 10 bytes. Null and size are tested before
    // memcmp, so it never reads past the input.
    if (code != kBthStartRequest || in == nullptr || in_size != sizeof kCard ||
        std::memcmp(in, kCard, sizeof kCard) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (returned != nullptr)
        *returned = 0;
    olza::device_record_request(olza::DeviceRequest::Kind::BluetoothStart, u"card");
    return TRUE;
}

HANDLE RegisterDevice(LPCWSTR prefix, DWORD index, LPCWSTR library, DWORD_PTR info) {
    // Arguments are judged before the state, so index 10 gives ERROR_INVALID_PARAMETER even when
    // the stack is off.
    if (!olza::same_text(prefix, u"COM") || index < 1 || index > 9 || !olza::same_text(library, u"btd.dll") ||
        info == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (olza::bluetooth_state() != olza::BluetoothState::Up) {
        SetLastError(ERROR_DEV_NOT_EXIST);
        return nullptr;
    }
    // info is an address passed as an integer. The parameters are copied here, so the caller's
    // struct need not outlive the call.
    const olza::BluetoothRegistration registration{index, *reinterpret_cast<const PORTEMUPortParams*>(info)};
    HANDLE h = olza::handle_insert(std::make_shared<olza::PortRegistration>());
    olza::Radio& r = olza::radio();
    std::lock_guard g(r.lock);
    r.registrations.push_back({h, registration});
    return h;
}

BOOL DeregisterDevice(HANDLE device) {
    olza::Radio& r = olza::radio();
    {
        std::lock_guard g(r.lock);
        auto it = std::find_if(r.registrations.begin(), r.registrations.end(),
                               [device](const olza::Radio::Entry& e) { return e.handle == device; });
        if (it == r.registrations.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // The entry goes before the handle is closed. Of two threads passing the same handle only
        // one finds it, and a later handle with the same value cannot be mistaken for this one.
        r.registrations.erase(it);
    }
    olza::handle_close(device);
    return TRUE;
}
