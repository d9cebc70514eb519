#pragma once
// Work a thread must keep doing while it waits for messages: a desktop window's own events and
// pictures. A modal loop (a dialog, a message box, a menu) waits in GetMessage or
// MsgWaitForMultipleObjects like the main loop does, so a front end served here keeps working
// whatever loop the thread is in.
//
// With a service set, the thread's message waits run it before they block, and block for at most
// period_ms at a time (under the manual clock they block as usual: a test moves time itself).
// The service runs at most once per period while the thread is busy with messages. It runs with
// no lock held; it may add input and post messages, but must not wait for messages itself.

#include "platform/core/types.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace olza {

// For the calling thread; an empty function removes it.
void set_wait_service(std::function<void()> service, DWORD period_ms);

namespace user {
// For the queue's waits: a service is set and due (run it, then look at the queue again).
bool wait_service_due();
void run_wait_service();
// The deadline of the next slice of a wait that would end at deadline_ms (nullopt: never).
std::optional<uint64_t> wait_service_slice(std::optional<uint64_t> deadline_ms);
} // namespace user

} // namespace olza
