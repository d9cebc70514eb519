#pragma once
// The library's thread registry and its link lock.
//
// Every thread of the library is started through the registry, which keeps up to 25 of them so
// that any thread can be named in the log and finished ones are cleaned up. A registered thread
// takes the link lock (one recursive lock shared by the link thread, the poll thread and the
// link layer's threads) before its body runs and gives it back when the body returns. A wait
// for the lock never gives up; after 5 s it is logged once.
//
// Until the registry is active (its first entry has run its start step) every lock operation
// does nothing, so code that runs before module start needs no special case.

#include "platform/core/types.h"

#include <optional>

using RegisteredThreadProc = DWORD (*)(void* parameter);

inline constexpr int kThreadSlots = 25;

struct ThreadEntryInfo {
    int32_t thread_id = -1;  // -1 until the thread has started
    DWORD creator_id = 0;    // 0 for a thread that registered itself
    HANDLE handle = nullptr; // null for a self-registered thread
    RegisteredThreadProc function = nullptr;
    void* parameter = nullptr;
    int slot = 0;
};

// Module start: the calling thread takes slot 0 (without moving the next slot index), runs the
// start step and so becomes the owner of the link lock.
void InitRegistry();
// Module end: waits (up to 5 s each) for the threads it started to end, since they run the
// library's code, then forgets every entry; a thread still running is logged.
void ShutdownRegistry();

// 1 when the thread was created; 0 when the platform refused it or all 25 slots hold threads
// (logged either way, and the slot is not kept).
int StartThread(RegisteredThreadProc function, void* parameter);
// For threads the registry did not start: adds an entry for the calling thread if it has none.
void RegisterCurrentThread();

std::optional<ThreadEntryInfo> FindEntry(DWORD thread_id);
// The slot of the calling thread's entry, 0 when it has none.
int CurrentSlot();
HANDLE ThreadHandleAt(int slot);
// Entries held now (tests and diagnostics).
int RegisteredThreadCount();

void AcquireLinkLock();
// Only the owner releases; a call by another thread leaves the lock as it was.
void ReleaseLinkLock();
bool OwnsLinkLock();

// A function that must not hold the link lock while it waits for the link server makes a scope
// without acquiring, releases, does its work, and the scope restores the caller's state on every
// exit.
class LockScope {
public:
    explicit LockScope(bool acquire_now);
    ~LockScope() { Restore(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

    void Acquire();
    void Release();
    // Back to the state at entry.
    void Restore();
    bool HeldNow() const { return m_held_now; }

private:
    bool m_active = false;
    bool m_held_now = false;
    bool m_held_at_entry = false;
};

void SleepSeconds(double seconds);

// The names the rest of the library uses.
void LinkLock();
void LinkUnlock();
// A failure to start is logged, not reported.
void StartRegisteredThread(RegisteredThreadProc function, void* parameter);
