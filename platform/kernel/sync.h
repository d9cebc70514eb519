#pragma once
// Events, mutexes, critical sections and interlocked counters.
//
// Names: a named event is found again by name within the process (CreateEvent answers
// ERROR_ALREADY_EXISTS, OpenEvent opens it). A named mutex is the single-instance lock: it is
// scoped to the device root, so a second process using the same device root finds it (a handle
// and ERROR_ALREADY_EXISTS) and one with another device root does not. Ownership of a mutex is
// kept within the process.

#include "platform/core/types.h"
#include "platform/kernel/wait.h"

#include <pthread.h>

#define SYNCHRONIZE 0x00100000u
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3u)
#define MUTEX_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1u)

namespace olza {

// An event as an object of its own, for code that waits with wait_for() (sync.h's calls and the
// window layer's message queues use it).
class EventObject : public Waitable {
public:
    EventObject(bool manual_reset, bool initially_set) : m_manual(manual_reset), m_set(initially_set) {}

    void set();
    void reset();
    // Releases the threads waiting right now (manual reset: all whose wait it completes; auto
    // reset: the first) and leaves the event reset.
    void pulse();
    bool is_set() const;
    bool manual_reset() const { return m_manual; }

protected:
    bool ready_for(DWORD thread_id) const override;
    bool take(DWORD thread_id) override;

private:
    const bool m_manual;
    bool m_set; // under the wait lock
};

} // namespace olza

// Every successful create sets the last error: ERROR_ALREADY_EXISTS when a named object was
// there already, else ERROR_SUCCESS. A name used by an object of another kind fails with
// ERROR_INVALID_HANDLE.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state, LPCWSTR name);
inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                          LPCWSTR name) {
    return CreateEventW(attributes, manual_reset, initial_state, name);
}
// NULL with ERROR_FILE_NOT_FOUND when no event of that name exists.
HANDLE OpenEventW(DWORD desired_access, BOOL inherit_handle, LPCWSTR name);
inline HANDLE OpenEvent(DWORD desired_access, BOOL inherit_handle, LPCWSTR name) {
    return OpenEventW(desired_access, inherit_handle, name);
}
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);

// Recursive; owned by a thread. initial_owner is ignored when the named mutex existed already.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name);
inline HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name) {
    return CreateMutexW(attributes, initial_owner, name);
}
// FALSE with ERROR_NOT_OWNER unless the calling thread owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);

// Recursive: the owning thread may enter again and leaves as often as it entered.
struct CRITICAL_SECTION {
    pthread_mutex_t lock;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// Full barriers; each returns the new value, Exchange and CompareExchange the previous one.
inline LONG InterlockedIncrement(LONG volatile* target) {
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* target) {
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
