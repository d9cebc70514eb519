#pragma once
// The device's Bluetooth as the suite reaches it: the runtime "btdrt.dll" (BthReadLocalAddr says
// whether the stack is up), the stack driver "BTD0:" (DeviceIoControl with the start request) and
// a serial port registered for a remote device over the serial-port emulation driver "btd.dll"
// (RegisterDevice, DeregisterDevice).
//
// No radio is reached from here: these are stand-ins. The radio's state comes from
// bluetooth_set_state(), else from $OLZA_BLUETOOTH: "off" (the stack is not running: the local
// address cannot be read and a start request changes nothing), "broken" (the stack runs but
// refuses to register a port), anything else or unset: up. A port registered as "COM" n is the
// serial port "COMn:" as configured ($OLZA_COMn or ports.conf: an RFCOMM tty bound to the
// receiver on a host with a radio, a pty in tests); the registration itself only records what
// was asked. Start requests are recorded in the device request log (standins.h).

#include "platform/core/types.h"
#include "platform/files/file_api.h"

#include <cstddef>
#include <vector>

using BT_ADDR = ULONGLONG; // the 48-bit device address

// The serial-port emulation parameters the suite passes to RegisterDevice: the RFCOMM channel,
// the remote device, the transfer-unit sizes and the credit quotas (the members the suite sets).
struct PORTEMUPortParams {
    int channel;
    int flocal; // 0: a client port to the remote device
    BT_ADDR device;
    int imtu;
    int iminmtu;
    int imaxmtu;
    int isendquota;
    int irecvquota;
};
static_assert(offsetof(PORTEMUPortParams, channel) == 0);
static_assert(offsetof(PORTEMUPortParams, flocal) == 4);
static_assert(offsetof(PORTEMUPortParams, device) == 8);
static_assert(offsetof(PORTEMUPortParams, imtu) == 16);
static_assert(offsetof(PORTEMUPortParams, iminmtu) == 20);
static_assert(offsetof(PORTEMUPortParams, imaxmtu) == 24);
static_assert(offsetof(PORTEMUPortParams, isendquota) == 28);
static_assert(offsetof(PORTEMUPortParams, irecvquota) == 32);
static_assert(sizeof(PORTEMUPortParams) == 40);

// The start request of the stack driver; its input is the wide text "card" with its null.
inline constexpr DWORD kBthStartRequest = 0x01040004u;

// The runtime's export: 0 and the local address while the stack is up, else an error code.
extern "C" int BthReadLocalAddr(BT_ADDR* address);

// Only the stack driver ("BTD0:") answers: the start request with "card" is recorded and TRUE;
// any other request ERROR_INVALID_PARAMETER; any other handle ERROR_INVALID_HANDLE.
BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID out, DWORD out_size,
                     LPDWORD returned, LPOVERLAPPED overlapped);
// Prefix "COM", an index of 1 to 9, library "btd.dll" and info pointing at PORTEMUPortParams: a
// registration handle, or nullptr with ERROR_INVALID_PARAMETER (other arguments) or
// ERROR_DEV_NOT_EXIST (the stack refuses: off or broken).
HANDLE RegisterDevice(LPCWSTR prefix, DWORD index, LPCWSTR library, DWORD_PTR info);
// FALSE with ERROR_INVALID_HANDLE for anything but a live registration.
BOOL DeregisterDevice(HANDLE device);

namespace olza {

enum class BluetoothState { Up, Off, Broken };

// Overrides $OLZA_BLUETOOTH until bluetooth_reset_for_tests().
void bluetooth_set_state(BluetoothState state);
BluetoothState bluetooth_state();

struct BluetoothRegistration {
    DWORD index;
    PORTEMUPortParams params;
};
// The registrations alive now, oldest first.
std::vector<BluetoothRegistration> bluetooth_registrations();
// Back to $OLZA_BLUETOOTH, no registrations.
void bluetooth_reset_for_tests();

} // namespace olza
