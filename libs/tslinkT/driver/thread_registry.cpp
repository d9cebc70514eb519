#include "libs/tslinkT/driver/thread_registry.h"

#include "libs/tslinkT/driver/link_log_lines.h"

#include "protocols/tswire/link_log.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/user/queue.h"

#include <array>
#include <memory>
#include <mutex>

namespace {

constexpr DWORD k_safety_slice_ms = 5000;
constexpr DWORD k_shutdown_wait_ms = 5000;

struct Entry {
    ThreadEntryInfo info;
};

struct Registry {
    std::mutex lock;
    std::array<std::shared_ptr<Entry>, kThreadSlots> slots;
    int next = 0;
    bool active = false;
    HANDLE mutex = nullptr;
    // The link lock's owner and how often it entered (the mutex is recursive).
    DWORD owner = 0;
    int depth = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The first free slot from the next index on, wrapping from 24 to 0; -1 when all are taken.
int take_free_slot(Registry& r) {
    for (int i = 0; i < kThreadSlots; ++i) {
        const int slot = (r.next + i) % kThreadSlots;
        if (!r.slots[slot]) {
            r.next = slot + 1 == kThreadSlots ? 0 : slot + 1;
            return slot;
        }
    }
    return -1;
}

bool thread_ended(HANDLE h) {
    return WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
}

void clean_up_finished(Registry& r) {
    for (auto& e : r.slots) {
        if (e && e->info.handle && thread_ended(e->info.handle)) {
            CloseHandle(e->info.handle);
            e.reset();
        }
    }
}

void prune_self_registered(Registry& r) {
    int without_function = 0;
    for (const auto& e : r.slots)
        if (e && !e->info.function)
            ++without_function;
    if (without_function < 4)
        return;
    LogLine("removing registered threads");
    for (auto& e : r.slots)
        if (e && e->info.creator_id == 0)
            e.reset();
}

std::shared_ptr<Entry> entry_of(Registry& r, DWORD id) {
    for (const auto& e : r.slots)
        if (e && e->info.thread_id == static_cast<int32_t>(id))
            return e;
    return nullptr;
}

void release_all(Registry& r) {
    while (OwnsLinkLock())
        ReleaseLinkLock();
    (void)r;
}

// The first thing a registered thread runs (and the last step of InitRegistry).
void start_step(const std::shared_ptr<Entry>& entry) {
    Registry& r = registry();
    {
        std::lock_guard g(r.lock);
        entry->info.thread_id = static_cast<int32_t>(GetCurrentThreadId());
        r.active = true;
    }
    MSG msg;
    PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // the thread's message queue
    AcquireLinkLock();
    if (entry->info.function) {
        entry->info.function(entry->info.parameter);
        // A body must not end holding the lock, however often it entered.
        release_all(r);
    }
}

DWORD thread_start(void* p) {
    std::unique_ptr<std::shared_ptr<Entry>> owned(static_cast<std::shared_ptr<Entry>*>(p));
    const std::shared_ptr<Entry> entry = *owned;
    owned.reset();
    start_step(entry);
    return 0;
}

} // namespace

void InitRegistry() {
    Registry& r = registry();
    auto entry = std::make_shared<Entry>();
    {
        std::lock_guard g(r.lock);
        if (r.mutex)
            return; // started already
        r.mutex = CreateMutex(nullptr, FALSE, nullptr);
        entry->info.creator_id = GetCurrentThreadId(); // not self-registered: pruning keeps it
        entry->info.slot = 0;
        r.slots[0] = entry;
    }
    start_step(entry);
}

void ShutdownRegistry() {
    Registry& r = registry();
    std::array<std::shared_ptr<Entry>, kThreadSlots> entries;
    HANDLE mutex = nullptr;
    {
        std::lock_guard g(r.lock);
        entries.swap(r.slots);
        r.next = 0;
        r.active = false;
        r.owner = 0;
        r.depth = 0;
        mutex = r.mutex;
        r.mutex = nullptr;
    }
    // The threads run the library's code to their last instruction: the library must not go
    // (it may be unloaded next) before they have ended.
    for (auto& e : entries) {
        if (!e || !e->info.handle)
            continue;
        if (WaitForSingleObject(e->info.handle, k_shutdown_wait_ms) != WAIT_OBJECT_0)
            LogLineHex("Thread still running at shut-down", static_cast<uint32_t>(e->info.thread_id));
        CloseHandle(e->info.handle);
    }
    if (mutex)
        CloseHandle(mutex);
}

int StartThread(RegisteredThreadProc function, void* parameter) {
    Registry& r = registry();
    auto entry = std::make_shared<Entry>();
    entry->info.creator_id = GetCurrentThreadId();
    entry->info.function = function;
    entry->info.parameter = parameter;
    {
        std::lock_guard g(r.lock);
        clean_up_finished(r);
        const int slot = take_free_slot(r);
        if (slot < 0) {
            // Every slot holds a running or self-registered thread: refuse instead of waiting.
            LogLine("Unable to create thread.  All thread registry slots are in use.");
            LogLineHex("Main function", reinterpret_cast<uintptr_t>(function));
            LogLineHex("Parameter", reinterpret_cast<uintptr_t>(parameter));
            return 0;
        }
        entry->info.slot = slot;
        r.slots[slot] = entry;
    }
    auto start_record = std::make_unique<std::shared_ptr<Entry>>(entry);
    HANDLE h = CreateThread(nullptr, 0, thread_start, start_record.get(), 0, nullptr);
    if (!h) {
        const DWORD error = GetLastError();
        LogLineNumber("Unable to create thread.  Error No.", error);
        LogLineHex("Main function", reinterpret_cast<uintptr_t>(function));
        LogLineHex("Parameter", reinterpret_cast<uintptr_t>(parameter));
        // The slot goes back: an entry without a thread would hold it for good.
        std::lock_guard g(r.lock);
        if (r.slots[entry->info.slot] == entry)
            r.slots[entry->info.slot].reset();
        return 0;
    }
    start_record.release(); // the thread owns it now
    std::lock_guard g(r.lock);
    entry->info.handle = h;
    return 1;
}

void RegisterCurrentThread() {
    Registry& r = registry();
    const DWORD me = GetCurrentThreadId();
    std::lock_guard g(r.lock);
    if (entry_of(r, me))
        return;
    prune_self_registered(r);
    const int slot = take_free_slot(r);
    if (slot < 0) {
        LogLineHex("No free slot to register thread", me);
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->info.thread_id = static_cast<int32_t>(me);
    entry->info.slot = slot;
    r.slots[slot] = entry;
    LogLineHex("Registered thread", me);
}

std::optional<ThreadEntryInfo> FindEntry(DWORD thread_id) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    if (auto e = entry_of(r, thread_id))
        return e->info;
    return std::nullopt;
}

int CurrentSlot() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    auto e = entry_of(r, GetCurrentThreadId());
    return e ? e->info.slot : 0;
}

HANDLE ThreadHandleAt(int slot) {
    Registry& r = registry();
    if (slot < 0 || slot >= kThreadSlots)
        return nullptr;
    std::lock_guard g(r.lock);
    return r.slots[slot] ? r.slots[slot]->info.handle : nullptr;
}

int RegisteredThreadCount() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    int n = 0;
    for (const auto& e : r.slots)
        n += e ? 1 : 0;
    return n;
}

void AcquireLinkLock() {
    Registry& r = registry();
    HANDLE mutex = nullptr;
    DWORD owner = 0;
    {
        std::lock_guard g(r.lock);
        if (!r.active)
            return;
        mutex = r.mutex;
        owner = r.owner;
    }
    DWORD w = WaitForSingleObject(mutex, k_safety_slice_ms);
    if (w == WAIT_TIMEOUT) {
        if (LinkLogOn()) {
            LogLinePair("Safety timeout in thread", HexText(GetCurrentThreadId()));
            if (owner)
                LogLinePair(" - owner of lock is", HexText(owner));
            else
                LogLinePair(" - owner of lock is null (huh?)", "");
        }
        w = WaitForSingleObject(mutex, INFINITE);
    }
    if (w != WAIT_OBJECT_0 && w != WAIT_ABANDONED)
        return; // the mutex went away (module end)
    const DWORD me = GetCurrentThreadId();
    std::lock_guard g(r.lock);
    if (r.owner == me) {
        ++r.depth;
    } else {
        r.owner = me;
        r.depth = 1;
    }
}

void ReleaseLinkLock() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    if (!r.active || r.owner != GetCurrentThreadId())
        return;
    if (!ReleaseMutex(r.mutex))
        return;
    if (--r.depth == 0)
        r.owner = 0;
}

bool OwnsLinkLock() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    return r.active && r.owner != 0 && r.owner == GetCurrentThreadId();
}

LockScope::LockScope(bool acquire_now) {
    {
        Registry& r = registry();
        std::lock_guard g(r.lock);
        m_active = r.active;
    }
    if (!m_active)
        return;
    m_held_now = m_held_at_entry = OwnsLinkLock();
    if (acquire_now)
        Acquire();
}

void LockScope::Acquire() {
    if (!m_active || m_held_now)
        return;
    AcquireLinkLock();
    m_held_now = true;
}

void LockScope::Release() {
    if (!m_active || !m_held_now)
        return;
    m_held_now = false;
    ReleaseLinkLock();
}

void LockScope::Restore() {
    if (!m_active)
        return;
    if (m_held_at_entry && !m_held_now)
        Acquire();
    else if (!m_held_at_entry && m_held_now)
        Release();
}

void SleepSeconds(double seconds) {
    Sleep(static_cast<DWORD>(seconds * 1000));
}

void LinkLock() {
    AcquireLinkLock();
}

void LinkUnlock() {
    ReleaseLinkLock();
}

void StartRegisteredThread(RegisteredThreadProc function, void* parameter) {
    StartThread(function, parameter);
}
