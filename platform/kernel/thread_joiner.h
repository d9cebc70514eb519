#pragma once
// Private to platform/kernel: the host threads behind CreateThread. A thread handle is signalled
// when the start routine is done, but the host thread still runs its thread-local destructors
// and its exit after that. These threads are kept joinable and joined once they have ended, so
// that none is still on its way out when the process ends: the leak checker scans every thread
// alive at exit, and a thread half gone (its dynamic TLS of a library loaded by name) crashes
// that scan.

#include <functional>

namespace olza::kernel_detail {

// Runs body on a new host thread; false when the host could not make one.
bool start_joined_thread(std::function<void()> body);

// Joins every thread started here whose body has returned, waiting for each to be gone; a
// thread still in its body is left alone. Runs by itself as platform/kernel is unloaded at
// process exit, after the libraries above it have stopped their threads.
void join_ended_threads();

} // namespace olza::kernel_detail
