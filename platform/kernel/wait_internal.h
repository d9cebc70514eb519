#pragma once
// Private to platform/kernel: the wait lock for readers and the clock's wake-up call.

#include <mutex>

namespace olza::kernel_detail {

// Reads object state consistently without completing anybody's wait.
std::unique_lock<std::mutex> lock_wait_state();
// Inside a WaitStateChange: completes the waits the state so far satisfies, at once.
void complete_pending_waits();
// The clock's time or mode changed: timed waits look at their deadlines again.
void wake_timed_waiters();

} // namespace olza::kernel_detail
