#pragma once
// Waiting on kernel objects. Every object a thread can wait on (event, mutex, thread, process,
// and the window layer's message queue) is a Waitable; one engine serves all waits, so a
// wait-all takes its objects atomically and a wait-any can mix objects of any kind.
//
// Building MsgWaitForMultipleObjects on top: give each message queue an olza::EventObject
// (sync.h) that the queue sets when a message (posted, sent or input) arrives and resets when its
// thread looks at the queue; resolve the handles with waitable_from_handle(), append the queue's
// event as the last object, and call wait_for(). The index count then means "a message is there".
//
// Time-outs run on the clock (clock.h): under the manual clock a timed wait ends when
// clock_advance() passes its deadline, never by itself.

#include "platform/core/handles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define STILL_ACTIVE 259u

namespace olza {

namespace kernel_detail {
struct WaitAccess;
}

class Waitable : public KernelObject {
public:
    ~Waitable() override = default;

protected:
    // Both are called with the wait lock held, from whichever thread completes the wait: they
    // must be quick, must not throw and must not wait or call back into the wait engine.
    // True when a wait by the thread thread_id would be satisfied now.
    virtual bool ready_for(DWORD thread_id) const = 0;
    // A satisfied wait takes the object: an auto-reset event resets, a mutex becomes owned.
    // Returns true when the thread thereby takes over an abandoned mutex.
    virtual bool take(DWORD thread_id) {
        (void)thread_id;
        return false;
    }

    friend struct kernel_detail::WaitAccess;
};

// Holds the process-wide wait lock while a Waitable's state changes (a subclass changes its
// fields only inside one). When it ends, the waits that the change satisfies are completed, in
// the order they started, before anyone else can look.
class WaitStateChange {
public:
    WaitStateChange();
    ~WaitStateChange();
    WaitStateChange(const WaitStateChange&) = delete;
    WaitStateChange& operator=(const WaitStateChange&) = delete;
};

// Waits until one of objects is signalled (wait_all false: the lowest signalled index wins) or
// all of them are (taken together, atomically), or timeout_ms passed on the clock (INFINITE
// waits without end, 0 only looks). Returns WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i (the lowest
// abandoned mutex for wait_all) or WAIT_TIMEOUT. The caller keeps the objects alive.
DWORD wait_for(std::span<Waitable* const> objects, bool wait_all, DWORD timeout_ms);
// The same with an absolute deadline on clock_now_ms(); nullopt waits without end.
DWORD wait_until(std::span<Waitable* const> objects, bool wait_all, std::optional<uint64_t> deadline_ms);

// How many threads are blocked in a wait right now: lets a test (or the testkit's "until idle")
// know that a worker has reached its wait without sleeping on it.
size_t waiting_thread_count();
// Whether the thread with this id is blocked in a wait right now.
bool thread_is_waiting(DWORD thread_id);

// For tests that move the manual clock only once the process's threads have done all they can
// at the present time. started_threads_blocked: every thread CreateThread started that has not
// ended (other than the caller, and one still held suspended) is blocked in a wait. wakes: how
// many waits a signal has ended so far. Two looks that both find every thread blocked and the
// same count of wakes mean that none of those threads ran in between.
struct WaitSnapshot {
    bool started_threads_blocked = false;
    uint64_t wakes = 0;
};
WaitSnapshot wait_snapshot();

// The object behind a handle, the pseudo handle of GetCurrentThread() included; nullptr (and
// ERROR_INVALID_HANDLE) when the handle is unknown or cannot be waited on.
std::shared_ptr<Waitable> waitable_from_handle(HANDLE h);

} // namespace olza

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds);
// Up to MAXIMUM_WAIT_OBJECTS handles; WAIT_FAILED with ERROR_INVALID_PARAMETER for 0 or too many
// handles (or the same object twice in a wait-all), ERROR_INVALID_HANDLE for a bad handle.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds);
