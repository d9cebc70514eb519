#pragma once
// Port 4: the receiver over the device's Bluetooth serial profile. While the port is open the
// receiver's address is registered as the serial port "COM4:"; opening and closing run on
// threads of their own under a watchdog, so that a driver that hangs cannot freeze the program.

#include "platform/core/types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace olza::gnss {

inline constexpr int kBluetoothPort = 4;
inline constexpr DWORD kPortWatchdogMs = 7000;
inline constexpr char16_t kBluetoothFailedText[] =
    u"Bluetoothデバイスの初期化に失敗しました。\n\nQRVをリセットしてください。";

// Leading spaces, then exactly 12 hexadecimal digits (either case), ended by the end of the text,
// a space or a full stop: the 48-bit address, most significant digit first.
std::optional<uint64_t> ParseBluetoothAddress(std::u16string_view text);

// Runs `open` on a thread of its own and waits for it at most `limit_ms`: what it gave, with its
// last error. When the wait runs out the thread is abandoned, the result is INVALID_HANDLE_VALUE
// with ERROR_TIMEOUT, and a handle the thread still gets later is closed by it.
HANDLE OpenWatched(std::function<HANDLE()> open, DWORD limit_ms = kPortWatchdogMs);
// Closes `handle` on a thread of its own the same way; false when the close did not end in time.
bool CloseWatched(HANDLE handle, DWORD limit_ms = kPortWatchdogMs);

// The device's Bluetooth runtime and the registration of the receiver's port.
class BluetoothLink {
public:
    BluetoothLink(); // loads the runtime "btdrt.dll" (which may be missing)
    ~BluetoothLink();
    BluetoothLink(const BluetoothLink&) = delete;
    BluetoothLink& operator=(const BluetoothLink&) = delete;

    // The stack is up. When it is not (or the runtime is missing), the stack driver is asked to
    // start, for a later try, and the answer is false.
    bool Ready();
    // Registers "COM4:" for the receiver at `address`; false when the stack refuses.
    bool Register(uint64_t address);
    // Undoes the registration, then gives the driver 500 ms; nothing when none is.
    void Deregister();
    bool registered() const { return m_device != nullptr; }

private:
    HMODULE m_runtime = nullptr;
    HANDLE m_device = nullptr;
};

} // namespace olza::gnss
