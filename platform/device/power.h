#pragma once
// Power: the device's power-notification queues, the battery, and the forced suspend.
//
// Suite threads create a message queue, ask for power notifications into it and wait on the
// queue handle; tests and the script front end drive suspend and resume with power_suspend() and
// power_resume(). Each notification is a POWER_BROADCAST record: suspend is PBT_TRANSITION with
// POWER_STATE_SUSPEND; resume is PBT_RESUME followed by PBT_TRANSITION with POWER_STATE_ON.
// A queue only receives the kinds it asked for (mask of PBT_ values, POWER_NOTIFY_ALL for all).
// A queue that is full drops the new message, as the device does.
//
// The host cannot be suspended: SetSystemPowerState records the request and answers
// ERROR_NOT_SUPPORTED, so a forced suspend is never reported as accepted.

#include "platform/core/types.h"

#include <cstddef>
#include <string>
#include <vector>

#define MSGQUEUE_NOPRECOMMIT 0x00000001u
#define MSGQUEUE_ALLOW_BROKEN 0x00000002u

#define PBT_TRANSITION 0x00000001u
#define PBT_RESUME 0x00000002u
#define PBT_POWERSTATUSCHANGE 0x00000004u
#define POWER_NOTIFY_ALL 0xFFFFFFFFu

#define POWER_STATE_ON 0x00010000u
#define POWER_STATE_OFF 0x00020000u
#define POWER_STATE_SUSPEND 0x00200000u
#define POWER_FORCE 0x00001000u

#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_UNKNOWN 0xFF
#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
#define BATTERY_FLAG_UNKNOWN 0xFF
#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFFu

struct MSGQUEUEOPTIONS {
    DWORD dwSize; // sizeof(MSGQUEUEOPTIONS)
    DWORD dwFlags;
    DWORD dwMaxMessages; // 0: no limit
    DWORD cbMaxMessage;  // the largest message in bytes
    BOOL bReadAccess;
};
using LPMSGQUEUEOPTIONS = MSGQUEUEOPTIONS*;
static_assert(sizeof(MSGQUEUEOPTIONS) == 20);
static_assert(offsetof(MSGQUEUEOPTIONS, cbMaxMessage) == 12);

struct POWER_BROADCAST {
    DWORD Message; // PBT_
    DWORD Flags;   // POWER_STATE_ for PBT_TRANSITION
    DWORD Length;  // bytes of SystemPowerState
    WCHAR SystemPowerState[1];
};
using PPOWER_BROADCAST = POWER_BROADCAST*;
static_assert(offsetof(POWER_BROADCAST, Flags) == 4);
static_assert(offsetof(POWER_BROADCAST, SystemPowerState) == 12);

struct SYSTEM_POWER_STATUS_EX2 {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;
    DWORD BatteryFullLifeTime;
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
    DWORD BatteryVoltage;
    DWORD BatteryCurrent;
    DWORD BatteryAverageCurrent;
    DWORD BatteryAverageInterval;
    DWORD BatterymAHourConsumed;
    DWORD BatteryTemperature;
    DWORD BackupBatteryVoltage;
    BYTE BatteryChemistry;
};
using PSYSTEM_POWER_STATUS_EX2 = SYSTEM_POWER_STATUS_EX2*;
static_assert(sizeof(SYSTEM_POWER_STATUS_EX2) == 56);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryLifeTime) == 4);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, Reserved2) == 12);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BackupBatteryLifeTime) == 16);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryChemistry) == 52);

// A queue handle that WaitForSingleObject finds signalled while it holds a message. name must be
// NULL (named queues between processes do not exist here); NULL with ERROR_INVALID_PARAMETER for
// a name, missing options, a wrong dwSize or a cbMaxMessage of 0.
HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options);
// Waits up to timeout ms (INFINITE, 0 only looks) for a message and copies it. FALSE with
// ERROR_TIMEOUT when none came, ERROR_INSUFFICIENT_BUFFER (the message stays) when size is
// smaller than the message, ERROR_INVALID_HANDLE for a handle that is no queue.
BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD size, LPDWORD bytes_read, DWORD timeout, DWORD* flags);
// Also stops the queue's power notifications.
BOOL CloseMsgQueue(HANDLE queue);

// Returns a notification handle (for StopPowerNotifications) or NULL for a handle that is no queue.
HANDLE RequestPowerNotifications(HANDLE queue, DWORD mask);
BOOL StopPowerNotifications(HANDLE notifications);

// Copies min(size, sizeof) bytes of the status and returns that count; 0 for no buffer.
DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD size, BOOL update);

// Records the request. ERROR_NOT_SUPPORTED: this device never suspends or powers off on request.
DWORD SetSystemPowerState(LPCWSTR state, DWORD flags, DWORD options);

namespace olza {

// Notifies every queue of a suspend (after the registry is flushed to the disk), or of a resume.
void power_suspend();
void power_resume();
// The battery GetSystemPowerStatusEx2 reports: level 0..100 (or BATTERY_PERCENTAGE_UNKNOWN), on
// the charger or not. Default: 100 %, on battery. Sends PBT_POWERSTATUSCHANGE.
void set_battery(int level, bool charging);

struct PowerStateRequest {
    std::u16string state;
    DWORD flags = 0;
    DWORD options = 0;
};
std::vector<PowerStateRequest> power_state_requests();

// Default battery, no request log. Open queues stay (they belong to their handles).
void power_reset_for_tests();

} // namespace olza
