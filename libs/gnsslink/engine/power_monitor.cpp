/*
 * Follows suspend and resume on a thread of its own, keeps a power flag and calls back on suspend.
 * Start sets up the event, queue and thread; Stop signals the event, joins the thread and closes
 * the event. The flag is shared with power_flag() under m_lock.
 */
#include "libs/gnsslink/engine/power_monitor.h"

#include "platform/core/handles.h"
#include "platform/device/power.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"

namespace olza::gnss {

void PowerMonitor::Start(std::function<void()> on_suspend) {
    // Ends an earlier run first: assigning to a thread that is still joinable would terminate the
    // program.
    Stop();
    m_stop = CreateEvent(nullptr, TRUE, FALSE, u"olzaGPS_ShutdownPowerMonitor");
    if (m_stop == nullptr)
        return;
    m_on_suspend = std::move(on_suspend);
    // The queue is asked for notifications before Start returns, so that no suspend right after
    // the start is missed.
    MSGQUEUEOPTIONS options{};
    options.dwSize = sizeof options;
    options.dwFlags = MSGQUEUE_ALLOW_BROKEN;
    options.dwMaxMessages = 0;
    options.cbMaxMessage = 538;
    options.bReadAccess = TRUE;
    HANDLE queue = CreateMsgQueue(nullptr, &options);
    if (queue == nullptr)
        return;
    HANDLE notifications = RequestPowerNotifications(queue, PBT_TRANSITION | PBT_RESUME);
    // The thread takes over the queue and the notifications and closes them itself when run ends.
    m_thread = std::thread([this, stop = m_stop, queue, notifications] { run(stop, queue, notifications); });
}

void PowerMonitor::Stop() {
    if (m_stop == nullptr)
        return;
    // The event is closed only after the join, as the thread waits on it until then. The suspend
    // callback must not call Stop, or the thread would join itself.
    SetEvent(m_stop);
    if (m_thread.joinable())
        m_thread.join();
    CloseHandle(m_stop);
    m_stop = nullptr;
}

uint8_t PowerMonitor::power_flag() const {
    std::lock_guard lock(m_lock);
    return m_power;
}

void PowerMonitor::run(HANDLE stop_event, HANDLE queue, HANDLE notifications) {
    const HANDLE handles[2] = {queue, stop_event};
    // The queue comes first in the array, so waiting messages are served before a stop.
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) {
        alignas(POWER_BROADCAST) uint8_t buffer[538];
        DWORD read = 0, flags = 0;
        if (!ReadMsgQueue(queue, buffer, sizeof buffer, &read, 0, &flags) || read < sizeof(DWORD) * 2)
            continue;
        const auto* message = reinterpret_cast<const POWER_BROADCAST*>(buffer);
        if (message->Message == PBT_TRANSITION && (message->Flags & 0xFFFF0000u) == POWER_STATE_SUSPEND) {
            {
                // The lock is released before the callback, which may therefore call power_flag().
                std::lock_guard lock(m_lock);
                m_power = 0;
            }
            if (m_on_suspend)
                m_on_suspend();
        } else if (message->Message == PBT_RESUME) {
            std::lock_guard lock(m_lock);
            m_power = 1;
        }
    }
    // Notifications end before the queue they are written to is closed.
    if (notifications != nullptr)
        StopPowerNotifications(notifications);
    CloseMsgQueue(queue);
}

} // namespace olza::gnss
