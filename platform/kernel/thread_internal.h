#pragma once
// Private to platform/kernel: the calling thread's object and thread ids for other kinds of
// threads (a started process's primary thread).

#include "platform/core/types.h"

#include <memory>
#include <vector>

namespace olza::kernel_detail {

class ThreadObject;

// Made on first use for threads that CreateThread did not start (the main thread, say).
std::shared_ptr<ThreadObject> current_thread_object();
// The thread behind a handle or the GetCurrentThread() pseudo handle; nullptr if none.
std::shared_ptr<ThreadObject> thread_from_handle(HANDLE h);
DWORD next_thread_id();
// The threads CreateThread started that have not ended yet, held ones included.
std::vector<std::shared_ptr<ThreadObject>> started_threads();

} // namespace olza::kernel_detail
