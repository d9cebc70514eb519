#pragma once
// Power and battery: the link to the instrument does not survive a suspend, so the library
// watches the platform's power notifications. Before the device suspends it tells the status
// bar (WM_INSTCONTROL 1), whose controller closes the link and then polls the resumed flag
// until the device is back. The power key's suspend delay is kept at 750 ms or more.

#include "platform/core/types.h"

#include <cstdint>

inline constexpr DWORD kMinimumSuspendDelay = 750;

// Module start: raises SuspendDelay under HKEY_CURRENT_USER "ControlPanel\PowerKey" to 750 ms
// when it is lower or missing, creates the stop event and starts the monitor thread.
void StartPowerMonitor();
// Stops the monitor and waits for its thread; the handle is forgotten, so a second call (the
// status bar's, then module end) does nothing.
void StopPowerMonitor();

// The monitor thread's body; its parameter is the stop event.
DWORD PowerNotifyThread(void* stop_event);

// Non-zero after a resume, until the next suspend.
int ResumedSinceSuspend();
int DeviceResumed();
// Asks for the suspend state at once (forced); 1 when the platform accepted.
int SuspendNow();
int DeviceSuspendNow();

struct BatteryState {
    int32_t ac_power = 0;     // 1 on line
    int32_t not_charging = 1; // 1 unless the charging bit is set (and the flag is not 255)
    int32_t percent = 100;    // 0..100, 255 without a reading
};
BatteryState ReadBatteryState();

// The registry key holder of StartPowerMonitor. Failed calls return the platform error with
// the bits 0x810A0000 set.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() { CloseKey(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    LONG OpenKey(HKEY root, const char16_t* path, DWORD access);
    LONG CreateKey(HKEY root, const char16_t* path, DWORD access, DWORD* disposition);
    LONG QueryDword(DWORD* value, const char16_t* name);
    LONG SetDword(DWORD value, const char16_t* name);
    void CloseKey();

private:
    HKEY m_key = nullptr;
};
