/*
 * Keeps message queues that threads can wait on and feeds power events into them. A subscription
 * ties a queue to a mask of event kinds; notify() matches an event against the live subscriptions
 * and pushes a record into their queues, where ReadMsgQueue() waits for it and takes it out. The
 * state refers to subscriptions weakly, and they refer to their queues weakly, so neither link
 * keeps its target alive. The state's mutex guards subscriptions, battery and requests; a queue's
 * messages are under the wait lock instead.
 */
#include "platform/device/power.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/files/registry.h"
#include "platform/kernel/wait.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace olza {
namespace {

class MsgQueue : public Waitable {
public:
    MsgQueue(DWORD max_messages, DWORD max_bytes) : m_max_messages(max_messages), m_max_bytes(max_bytes) {}

    // A message that is too large or finds the queue full is dropped without telling the sender.
    // The change object comes first so that it spans both checks and the insertion.
    void push(std::vector<BYTE> message) {
        WaitStateChange change;
        if (message.size() > m_max_bytes)
            return;
        if (m_max_messages != 0 && m_messages.size() >= m_max_messages)
            return;
        m_messages.push_back(std::move(message));
    }

    // 0 when there is none; else copies the first when it fits and returns its size.
    enum class Read { None, Done, TooSmall };
    Read pop(void* buffer, DWORD size, DWORD& bytes) {
        WaitStateChange change;
        if (m_messages.empty())
            return Read::None;
        const std::vector<BYTE>& first = m_messages.front();
        // Set before the size test, so the caller learns the size it needs even when the message
        // stays queued.
        bytes = static_cast<DWORD>(first.size());
        if (first.size() > size)
            return Read::TooSmall;
        if (!first.empty())
            std::memcpy(buffer, first.data(), first.size());
        m_messages.pop_front();
        return Read::Done;
    }

protected:
    // Only looks: a wait that succeeds takes no message, so two readers can both wake for one
    // message and the later pop() finds none.
    bool ready_for(DWORD) const override { return !m_messages.empty(); }

private:
    const DWORD m_max_messages;
    const DWORD m_max_bytes;
    std::deque<std::vector<BYTE>> m_messages; // under the wait lock
};

class PowerNotifications : public KernelObject {
public:
    PowerNotifications(std::weak_ptr<MsgQueue> queue, DWORD mask) : queue(std::move(queue)), mask(mask) {}
    std::weak_ptr<MsgQueue> queue;
    DWORD mask;
};

SYSTEM_POWER_STATUS_EX2 default_status() {
    SYSTEM_POWER_STATUS_EX2 s{};
    s.ACLineStatus = AC_LINE_OFFLINE;
    s.BatteryFlag = BATTERY_FLAG_HIGH;
    s.BatteryLifePercent = 100;
    s.BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    s.BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    s.BackupBatteryFlag = BATTERY_FLAG_HIGH;
    s.BackupBatteryLifePercent = 100;
    s.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    s.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    return s;
}

struct PowerState {
    std::mutex lock;
    std::vector<std::weak_ptr<PowerNotifications>> subscribers;
    SYSTEM_POWER_STATUS_EX2 status = default_status();
    std::vector<PowerStateRequest> requests;
};

PowerState& power_state() {
    static PowerState s;
    return s;
}

std::vector<BYTE> broadcast(DWORD message, DWORD flags) {
    // 12 bytes of header plus one zero WCHAR make 14. Only the 12 bytes before SystemPowerState
    // are copied in, since sizeof(header) is 16 with its padding and would overrun the vector. A
    // queue made with a cbMaxMessage below 14 therefore gets no power events.
    std::vector<BYTE> bytes(offsetof(POWER_BROADCAST, SystemPowerState) + sizeof(WCHAR), 0);
    POWER_BROADCAST header{};
    header.Message = message;
    header.Flags = flags;
    header.Length = 0;
    std::memcpy(bytes.data(), &header, offsetof(POWER_BROADCAST, SystemPowerState));
    return bytes;
}

// Clears out dead subscriptions, then collects the matching ones as shared_ptr, so they stay valid
// if a handle is closed between the release of the lock and the push.
void notify(DWORD message, DWORD flags) {
    std::vector<std::shared_ptr<PowerNotifications>> targets;
    {
        PowerState& s = power_state();
        std::lock_guard g(s.lock);
        std::erase_if(s.subscribers, [](const auto& w) { return w.expired(); });
        for (const auto& w : s.subscribers)
            if (auto n = w.lock(); n && (n->mask & message) != 0)
                targets.push_back(std::move(n));
    }
    for (const auto& n : targets)
        if (auto q = n->queue.lock())
            q->push(broadcast(message, flags));
}

} // namespace

void power_suspend() {
    // The device writes its registry out before it sleeps: a power loss while asleep costs nothing.
    registry_flush();
    notify(PBT_TRANSITION, POWER_STATE_SUSPEND);
}

void power_resume() {
    notify(PBT_RESUME, 0);
    notify(PBT_TRANSITION, POWER_STATE_ON);
}

// Levels 67 to 100 count as high, 11 to 66 as low and 0 to 10 as critical; 50 on the charger gives
// 0x02 | 0x08 = 0x0A. Any other level, BATTERY_PERCENTAGE_UNKNOWN (255) included, makes both
// fields unknown. The inner block must end before notify(), which locks the same non-recursive
// mutex.
void set_battery(int level, bool charging) {
    {
        PowerState& s = power_state();
        std::lock_guard g(s.lock);
        s.status.ACLineStatus = charging ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
        if (level < 0 || level > 100) {
            s.status.BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
            s.status.BatteryFlag = BATTERY_FLAG_UNKNOWN;
        } else {
            s.status.BatteryLifePercent = static_cast<BYTE>(level);
            BYTE flag = level > 66   ? BATTERY_FLAG_HIGH
                        : level > 10 ? BATTERY_FLAG_LOW
                                     : BATTERY_FLAG_CRITICAL;
            s.status.BatteryFlag = static_cast<BYTE>(flag | (charging ? BATTERY_FLAG_CHARGING : 0));
        }
    }
    notify(PBT_POWERSTATUSCHANGE, 0);
}

std::vector<PowerStateRequest> power_state_requests() {
    PowerState& s = power_state();
    std::lock_guard g(s.lock);
    return s.requests;
}

void power_reset_for_tests() {
    PowerState& s = power_state();
    std::lock_guard g(s.lock);
    s.status = default_status();
    s.requests.clear();
}

} // namespace olza

using namespace olza;

HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options) {
    if (name != nullptr || options == nullptr || options->dwSize != sizeof(MSGQUEUEOPTIONS) ||
        options->cbMaxMessage == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return handle_insert(std::make_shared<MsgQueue>(options->dwMaxMessages, options->cbMaxMessage));
}

BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD size, LPDWORD bytes_read, DWORD timeout, DWORD* flags) {
    // This shared_ptr keeps the queue alive through the wait, even if another thread closes the
    // handle meanwhile.
    auto q = handle_get_as<MsgQueue>(queue);
    if (!q || buffer == nullptr || bytes_read == nullptr) {
        SetLastError(q ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Waitable* objects[] = {q.get()};
    if (wait_for(objects, false, timeout) == WAIT_TIMEOUT) {
        SetLastError(ERROR_TIMEOUT);
        return FALSE;
    }
    DWORD bytes = 0;
    switch (q->pop(buffer, size, bytes)) {
    case MsgQueue::Read::None: // another reader took it first
        SetLastError(ERROR_TIMEOUT);
        return FALSE;
    case MsgQueue::Read::TooSmall:
        *bytes_read = bytes;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    case MsgQueue::Read::Done:
        break;
    }
    *bytes_read = bytes;
    if (flags)
        *flags = 0;
    return TRUE;
}

BOOL CloseMsgQueue(HANDLE queue) {
    if (!handle_get_as<MsgQueue>(queue)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return handle_close(queue) ? TRUE : FALSE;
}

HANDLE RequestPowerNotifications(HANDLE queue, DWORD mask) {
    auto q = handle_get_as<MsgQueue>(queue);
    if (!q) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Each call adds a subscription of its own: two requests on one queue with overlapping masks
    // push the events they share twice.
    auto n = std::make_shared<PowerNotifications>(q, mask);
    {
        PowerState& s = power_state();
        std::lock_guard g(s.lock);
        s.subscribers.push_back(n);
    }
    return handle_insert(n);
}

BOOL StopPowerNotifications(HANDLE notifications) {
    if (!handle_get_as<PowerNotifications>(notifications)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The list entry is not removed here; it expires with the object, and the next notify() drops
    // it.
    return handle_close(notifications) ? TRUE : FALSE;
}

DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD size, BOOL) {
    if (status == nullptr)
        return 0;
    PowerState& s = power_state();
    std::lock_guard g(s.lock);
    // A caller with a shorter structure gets just the leading fields; a size of 100 copies 56
    // bytes.
    DWORD n = std::min<DWORD>(size, sizeof(SYSTEM_POWER_STATUS_EX2));
    std::memcpy(status, &s.status, n);
    return n;
}

DWORD SetSystemPowerState(LPCWSTR state, DWORD flags, DWORD options) {
    PowerState& s = power_state();
    std::lock_guard g(s.lock);
    // A null state is recorded as an empty string, since a u16string must not be built from a null
    // pointer.
    s.requests.push_back({state ? std::u16string(state) : std::u16string(), flags, options});
    return ERROR_NOT_SUPPORTED;
}
