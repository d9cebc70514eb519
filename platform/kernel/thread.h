#pragma once
// Threads. A thread handle is signalled when the thread ends; closing it leaves a running thread
// running (the suite closes the handles of its detached workers at once). Thread ids are small
// numbers handed out in the order threads first ask, stable for the thread's life.

#include "platform/core/types.h"
#include "platform/kernel/wait.h"

#define CREATE_SUSPENDED 0x00000004u

// The device's eight priority levels, highest first. They are recorded, not applied: the suite
// only lowers a drawing worker, and host scheduling does not need it.
#define THREAD_PRIORITY_TIME_CRITICAL 0
#define THREAD_PRIORITY_HIGHEST 1
#define THREAD_PRIORITY_ABOVE_NORMAL 2
#define THREAD_PRIORITY_NORMAL 3
#define THREAD_PRIORITY_BELOW_NORMAL 4
#define THREAD_PRIORITY_LOWEST 5
#define THREAD_PRIORITY_ABOVE_IDLE 6
#define THREAD_PRIORITY_IDLE 7
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);
using PTHREAD_START_ROUTINE = LPTHREAD_START_ROUTINE;

namespace olza {
// The exit code of a thread whose start routine let an exception escape; the exception is
// reported on the diagnostic sink and goes no further.
inline constexpr DWORD kExitCodeUncaughtException = 0xE0000001u;
} // namespace olza

// The stack size is not applied (threads get the host's default stack). With CREATE_SUSPENDED the
// routine starts at the first ResumeThread.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stack_size, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creation_flags, LPDWORD thread_id);
// Returns the previous suspend count, or 0xFFFFFFFF with ERROR_INVALID_HANDLE.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);
DWORD GetCurrentThreadId();
// A pseudo handle meaning "the calling thread"; it needs no CloseHandle.
HANDLE GetCurrentThread();
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Ends the calling thread: the stack unwinds (destructors run) up to the start routine. A
// catch (...) in between that does not rethrow would stop it, so worker code must rethrow.
[[noreturn]] void ExitThread(DWORD exit_code);
// A host thread cannot be killed safely (it may hold a lock or be inside the C library), so the
// target is abandoned instead: its handle is signalled at once with exit_code and waiters go on,
// while the worker finishes on its own and its own exit code is then ignored. A thread still
// waiting to be resumed never runs. Mutexes it owns stay with it until it really ends.
BOOL TerminateThread(HANDLE thread, DWORD exit_code);
