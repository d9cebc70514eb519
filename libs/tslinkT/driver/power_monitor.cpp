/*
 * Remembers whether the device has resumed since its last suspend and asks for a reconnect when a
 * suspend is announced. StartPowerMonitor raises the suspend delay in the registry, makes a stop
 * and an ended event and starts a thread that blocks on a power message queue. StopPowerMonitor
 * takes both handles out of the shared state, signals the first, waits for the second and then
 * closes them. One lock guards the resumed flag and another the two handles, and neither is held
 * during a wait.
 */
#include "libs/tslinkT/driver/power_monitor.h"

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_log_lines.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/thread_registry.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/device/power.h"
#include "platform/files/registry.h"
#include "platform/kernel/sync.h"

#include <mutex>

namespace {

// Sets both the queue's largest message and the read buffer in PowerNotifyThread, so a message of
// the full size still fits the buffer.
constexpr DWORD k_queue_message_bytes = 538;
constexpr DWORD k_notify_transition_and_resume = PBT_TRANSITION | PBT_RESUME;
constexpr LONG k_error_bits = static_cast<LONG>(0x810A0000u);

struct Power {
    std::mutex lock; // the resumed flag
    bool resumed = false;
    std::mutex handles; // the events below
    HANDLE stop = nullptr;
    HANDLE ended = nullptr;
};

Power& power() {
    static Power p;
    return p;
}

// Success stays 0, so callers can compare with ERROR_SUCCESS; ERROR_INVALID_HANDLE (6) becomes
// 0x810A0006.
LONG as_result(LONG error) {
    return error == ERROR_SUCCESS ? ERROR_SUCCESS : (error | k_error_bits);
}

void set_resumed(bool value) {
    Power& p = power();
    std::lock_guard g(p.lock);
    p.resumed = value;
}

struct MonitorStart {
    HANDLE stop;
    HANDLE ended;
};

DWORD monitor_main(void* parameter) {
    // Copied before the long run, so the end can be signalled without reading the shared start
    // record again.
    const HANDLE ended = static_cast<MonitorStart*>(parameter)->ended;
    PowerNotifyThread(static_cast<MonitorStart*>(parameter)->stop);
    SetEvent(ended);
    return 0;
}

} // namespace

LONG RegistryKey::OpenKey(HKEY root, const char16_t* path, DWORD access) {
    CloseKey();
    return as_result(RegOpenKeyEx(root, path, 0, access, &m_key));
}

LONG RegistryKey::CreateKey(HKEY root, const char16_t* path, DWORD access, DWORD* disposition) {
    CloseKey();
    DWORD d = 0;
    const LONG r = RegCreateKeyEx(root, path, 0, nullptr, 0, access, nullptr, &m_key, &d);
    if (disposition)
        *disposition = d;
    return as_result(r);
}

// A value of another type or a shorter size gives ERROR_INVALID_DATA, but its bytes may already be
// in *value: test the result before using the value.
LONG RegistryKey::QueryDword(DWORD* value, const char16_t* name) {
    if (!m_key)
        return as_result(ERROR_INVALID_HANDLE);
    DWORD type = 0;
    DWORD size = sizeof(DWORD);
    const LONG r = RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    if (r == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof(DWORD)))
        return as_result(ERROR_INVALID_DATA);
    return as_result(r);
}

LONG RegistryKey::SetDword(DWORD value, const char16_t* name) {
    if (!m_key)
        return as_result(ERROR_INVALID_HANDLE);
    return as_result(
        RegSetValueEx(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
}

void RegistryKey::CloseKey() {
    if (m_key)
        RegCloseKey(m_key);
    m_key = nullptr;
}

void StartPowerMonitor() {
    Power& p = power();
    set_resumed(false);
    {
        RegistryKey key;
        bool open = key.OpenKey(HKEY_CURRENT_USER, u"ControlPanel\\PowerKey", KEY_WRITE | KEY_QUERY_VALUE) ==
                    ERROR_SUCCESS;
        if (!open)
            open = key.CreateKey(HKEY_CURRENT_USER, u"ControlPanel\\PowerKey", KEY_ALL_ACCESS, nullptr) ==
                   ERROR_SUCCESS;
        if (open) {
            DWORD delay = 0;
            // A missing, mistyped or low delay is replaced: 500 becomes 750, while 1000 stays. A
            // failed write is ignored and the monitor starts all the same.
            if (key.QueryDword(&delay, u"SuspendDelay") != ERROR_SUCCESS || delay < kMinimumSuspendDelay)
                key.SetDword(kMinimumSuspendDelay, u"SuspendDelay");
        }
    }
    std::lock_guard g(p.handles);
    if (p.stop)
        return;
    // Manual reset keeps the stop signalled, so the monitor sees it even when it is set before the
    // thread reaches its wait.
    p.stop = CreateEvent(nullptr, TRUE, FALSE, u"MorvaneTLH_ShutdownPowerMonitor");
    p.ended = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Static because the new thread may read it after this function has returned.
    static MonitorStart start;
    start = {p.stop, p.ended};
    if (!StartThread(monitor_main, &start))
        SetEvent(p.ended); // nothing to wait for at the stop
}

void StopPowerMonitor() {
    Power& p = power();
    HANDLE stop = nullptr;
    HANDLE ended = nullptr;
    {
        std::lock_guard g(p.handles);
        stop = p.stop;
        ended = p.ended;
        p.stop = p.ended = nullptr; // a second call finds nothing
    }
    if (!stop)
        return;
    SetEvent(stop);
    {
        // Until it is past its start step the monitor may be waiting for the link lock.
        LockScope scope(false);
        scope.Release();
        LinkWait({ended}, INFINITE);
    }
    // The monitor waits on the stop event and sets the ended event as its last step, so neither
    // may be closed before the wait above is over.
    CloseHandle(stop);
    CloseHandle(ended);
}

DWORD PowerNotifyThread(void* stop_event) {
    ReleaseLinkLock();
    const HANDLE stop = static_cast<HANDLE>(stop_event);
    MSGQUEUEOPTIONS options{};
    options.dwSize = sizeof options;
    options.dwFlags = MSGQUEUE_NOPRECOMMIT | MSGQUEUE_ALLOW_BROKEN;
    options.dwMaxMessages = 0;
    options.cbMaxMessage = k_queue_message_bytes;
    options.bReadAccess = TRUE;
    const HANDLE queue = CreateMsgQueue(nullptr, &options);
    if (!queue)
        LogLine("Could not create power message queue.");
    const HANDLE notifications =
        queue ? RequestPowerNotifications(queue, k_notify_transition_and_resume) : nullptr;
    if (!notifications)
        LogLine("RequestPowerNotifications() failed");
    for (;;) {
        // Stays WAIT_FAILED when there is no queue, so the loop ends once the stop event has been
        // signalled.
        DWORD w = WAIT_FAILED;
        if (queue) {
            const HANDLE handles[2] = {queue, stop};
            // The queue comes first: when both handles are signalled the lower index is returned,
            // and a waiting notification is handled before the stop.
            w = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
        } else {
            WaitForSingleObject(stop, INFINITE);
        }
        if (w != WAIT_OBJECT_0)
            break;
        union {
            POWER_BROADCAST record;
            BYTE bytes[k_queue_message_bytes];
        } message{};
        DWORD read = 0;
        DWORD flags = 0;
        if (!ReadMsgQueue(queue, message.bytes, sizeof message.bytes, &read, 0, &flags)) {
            LogLine("WARNING: PowerNotification failure occurred in battery_wce module.");
            LogLine("ReadMsgQueue failed with: 0x" + HexText(GetLastError()));
            continue;
        }
        // Message and Flags fill the first 8 bytes; a shorter record can't be judged.
        if (read < 8)
            continue;
        if (message.record.Message == PBT_TRANSITION && (message.record.Flags & POWER_STATE_SUSPEND)) {
            // Cleared before the reconnect request, so that polling started by the request can't
            // find the flag of an earlier resume.
            set_resumed(false);
            RequestReconnect();
        } else if (message.record.Message == PBT_RESUME) {
            set_resumed(true);
        }
    }
    // The notifications write to the queue, so they end before it is closed.
    if (notifications)
        StopPowerNotifications(notifications);
    if (queue)
        CloseMsgQueue(queue);
    return 0;
}

int ResumedSinceSuspend() {
    Power& p = power();
    std::lock_guard g(p.lock);
    return p.resumed ? 1 : 0;
}

int DeviceResumed() {
    return ResumedSinceSuspend();
}

int SuspendNow() {
    return SetSystemPowerState(nullptr, POWER_STATE_SUSPEND, POWER_FORCE) == ERROR_SUCCESS ? 1 : 0;
}

int DeviceSuspendNow() {
    return SuspendNow();
}

// When the platform gives no reading the defaults are returned: off line, not charging, 100
// percent. TRUE asks for a fresh reading instead of a cached one.
BatteryState ReadBatteryState() {
    BatteryState state;
    SYSTEM_POWER_STATUS_EX2 s{};
    if (GetSystemPowerStatusEx2(&s, sizeof s, TRUE) == 0)
        return state;
    state.ac_power = s.ACLineStatus == AC_LINE_ONLINE ? 1 : 0;
    // The unknown flag is 255 and so has the charging bit set too; without the first test an
    // unknown battery would count as charging.
    state.not_charging =
        (s.BatteryFlag != BATTERY_FLAG_UNKNOWN && (s.BatteryFlag & BATTERY_FLAG_CHARGING)) ? 0 : 1;
    state.percent = s.BatteryLifePercent;
    return state;
}
