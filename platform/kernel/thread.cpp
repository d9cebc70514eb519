/*
 * Implements the Win32 thread calls on host threads. CreateThread makes a ThreadObject, enters it
 * in the handle table and in the map of started threads, and has a host thread execute run_thread.
 * That waits for leave to start, calls the routine, and turns a return, an ExitThread or an
 * escaped exception into an exit code for end_thread, which abandons the thread's mutexes and
 * finishes the object. The thread-local t_state ties the running host thread to its id and object;
 * threads that came from elsewhere get theirs on first use.
 */
#include "platform/kernel/thread.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/mutex_object.h"
#include "platform/kernel/thread_internal.h"
#include "platform/kernel/thread_joiner.h"
#include "platform/kernel/thread_object.h"
#include "platform/kernel/utf.h"
#include "platform/kernel/wait_internal.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <map>
#include <mutex>

namespace olza::kernel_detail {
namespace {

// Starts at 1 because an id of 0 in ThreadState means that none has been given yet.
std::atomic<DWORD> g_next_thread_id{1};

// The threads CreateThread started, from then until they end (for wait_snapshot).
struct StartedThreads {
    std::mutex lock;
    // Shared ownership keeps the object of a running thread alive after its last handle is closed.
    std::map<DWORD, std::shared_ptr<ThreadObject>> running;
};

StartedThreads& started() {
    static NoDestroy<StartedThreads> s;
    return s.get();
}

void note_started(const std::shared_ptr<ThreadObject>& object) {
    StartedThreads& s = started();
    std::lock_guard g(s.lock);
    s.running[object->id()] = object;
}

// Erasing an id that is not in the map does nothing, so end_thread can call this for threads
// CreateThread did not start.
void forget_started(DWORD id) {
    StartedThreads& s = started();
    std::lock_guard g(s.lock);
    s.running.erase(id);
}

// Thrown by ExitThread and caught at the bottom of the thread that CreateThread started.
struct ThreadExitRequest {
    DWORD exit_code;
};

// object is null for a thread that has an id but never needed its ThreadObject; its mutexes are
// abandoned all the same. change lives to the end of the function and so spans both steps.
void end_thread(DWORD id, ThreadObject* object, DWORD exit_code) {
    forget_started(id);
    WaitStateChange change;
    // Mutexes first: a thread waiting for this thread and then for its mutex must see the
    // mutex abandoned, as on the device.
    abandon_mutexes_of(id);
    if (object)
        object->finish(exit_code);
}

struct ThreadState {
    DWORD id = 0;
    std::shared_ptr<ThreadObject> object;
    bool started_by_create_thread = false;
    // Set once end_thread has run, so that the destructor does not end the thread a second time.
    bool ended = false;

    // Any thread that used the kernel (std::thread, the main thread) releases what it owns
    // when it goes, so its mutexes become abandoned instead of locked for ever.
    ~ThreadState() {
        if (id != 0 && !ended)
            end_thread(id, object.get(), 0);
    }
};

thread_local ThreadState t_state;

// Takes the id from t_state, so it has to run on the thread the exception left. Eight hex digits
// and the terminator fit in buf.
void report_escaped_exception(const char* what) {
    std::u16string text = u"olza: exception left thread 0x";
    char buf[16];
    snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(t_state.id));
    text += from_utf8(buf);
    text += u": ";
    text += from_utf8(what);
    text += u"\n";
    olza::debug_output(text);
}

void run_thread(const std::shared_ptr<ThreadObject>& object, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    // Filled in before the routine can run, so that GetCurrentThreadId inside it gives the id
    // CreateThread reported and does not draw a new one.
    t_state.id = object->id();
    t_state.object = object;
    t_state.started_by_create_thread = true;
    DWORD exit_code = 0;
    // When the start was cancelled the routine is skipped and the thread ends with 0;
    // TerminateThread has finished the object with its own code by then.
    if (object->wait_for_start()) {
        try {
            exit_code = start(parameter);
        } catch (const ThreadExitRequest& request) {
            exit_code = request.exit_code;
        } catch (abi::__forced_unwind&) {
            // pthread_exit or cancellation from inside the routine: let the unwinding finish.
            end_thread(object->id(), object.get(), 0);
            // Must be set before the rethrow, as t_state is destroyed later in the same exit. The
            // rethrow itself is required: the C library aborts the process when a forced unwind is
            // swallowed, which is why the catch-all below must not get it.
            t_state.ended = true;
            throw;
        } catch (const std::exception& e) {
            report_escaped_exception(e.what());
            exit_code = kExitCodeUncaughtException;
        } catch (...) {
            report_escaped_exception("unknown exception");
            exit_code = kExitCodeUncaughtException;
        }
    }
    end_thread(object->id(), object.get(), exit_code);
    t_state.ended = true;
}

// Not an entry in the handle table: it stands for whichever thread passes it, so a thread given
// this value by another one reaches itself.
const HANDLE kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// The thread that loads the library (the main thread of a program) gets id 1.
[[maybe_unused]] const DWORD g_loader_thread_id = GetCurrentThreadId();

} // namespace

DWORD next_thread_id() {
    return g_next_thread_id.fetch_add(1);
}

// Returns a copy made under the lock, so the caller can go through the objects without holding it;
// some may have ended by then.
std::vector<std::shared_ptr<ThreadObject>> started_threads() {
    StartedThreads& s = started();
    std::lock_guard g(s.lock);
    std::vector<std::shared_ptr<ThreadObject>> out;
    out.reserve(s.running.size());
    for (const auto& [id, object] : s.running)
        out.push_back(object);
    return out;
}

// A thread from CreateThread already has the object its handle refers to. For another thread one
// is made here on first use and kept, so that what is stored in it, such as a priority, is found
// again.
std::shared_ptr<ThreadObject> current_thread_object() {
    if (!t_state.object)
        t_state.object = std::make_shared<ThreadObject>(GetCurrentThreadId());
    return t_state.object;
}

std::shared_ptr<ThreadObject> thread_from_handle(HANDLE h) {
    if (h == kCurrentThreadPseudoHandle)
        return current_thread_object();
    return handle_get_as<ThreadObject>(h);
}

} // namespace olza::kernel_detail

using olza::kernel_detail::t_state;
using olza::kernel_detail::thread_from_handle;
using olza::kernel_detail::ThreadObject;

// The security attributes and the stack size are ignored.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creation_flags, LPDWORD thread_id) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>(olza::kernel_detail::next_thread_id());
    // Has to happen before the host thread starts, or the routine could run before the suspension
    // is noted.
    if (creation_flags & CREATE_SUSPENDED)
        object->set_suspended();
    HANDLE h = olza::handle_insert(object);
    // Known as running before its host thread exists: it will run.
    olza::kernel_detail::note_started(object);
    if (!olza::kernel_detail::start_joined_thread(
            [object, start, parameter] { olza::kernel_detail::run_thread(object, start, parameter); })) {
        // Undoes both registrations; otherwise the map would list for ever a thread that never
        // runs.
        olza::kernel_detail::forget_started(object->id());
        olza::handle_close(h);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The new thread may be running by now, so its routine cannot count on this value being
    // written and should ask GetCurrentThreadId.
    if (thread_id)
        *thread_id = object->id();
    return h;
}

DWORD ResumeThread(HANDLE thread) {
    auto t = thread_from_handle(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    return t->resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code) {
    auto t = thread_from_handle(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exit_code) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A thread's end sets its code within a wait state change, so the code is read under the lock
    // of that state.
    auto lock = olza::kernel_detail::lock_wait_state();
    *exit_code = t->exit_code();
    return TRUE;
}

// The first call on a thread that CreateThread did not start draws its id, which then stays the
// same for that thread's life.
DWORD GetCurrentThreadId() {
    if (t_state.id == 0)
        t_state.id = olza::kernel_detail::next_thread_id();
    return t_state.id;
}

HANDLE GetCurrentThread() {
    return olza::kernel_detail::kCurrentThreadPseudoHandle;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    auto t = thread_from_handle(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Smaller numbers are more urgent here: the range runs from THREAD_PRIORITY_TIME_CRITICAL up
    // to THREAD_PRIORITY_IDLE.
    if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    t->set_priority(priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    auto t = thread_from_handle(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return t->priority();
}

// The exception unwinds the routine's frames and so runs their destructors. It is not a
// std::exception, so a handler for those in the routine does not stop it.
void ExitThread(DWORD exit_code) {
    if (t_state.started_by_create_thread)
        throw olza::kernel_detail::ThreadExitRequest{exit_code};
    // A thread we did not start has no frame of ours to unwind to.
    GetCurrentThreadId();
    // The call above gave the thread an id if it had none. ended must be set before pthread_exit,
    // which destroys t_state.
    olza::kernel_detail::end_thread(t_state.id, t_state.object.get(), exit_code);
    t_state.ended = true;
    pthread_exit(nullptr);
}

BOOL TerminateThread(HANDLE thread, DWORD exit_code) {
    auto t = thread_from_handle(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Does not return for the calling thread, which can be unwound properly instead of being
    // abandoned.
    if (t->id() == GetCurrentThreadId())
        ExitThread(exit_code);
    {
        // The scope ends the state change before cancel_start is called. The thread stays in the
        // map of started threads until it really ends.
        olza::WaitStateChange change;
        t->finish(exit_code);
    }
    // Lets go of a thread still held suspended, which then ends without calling its routine. This
    // comes after finish, so the given code is in place before that thread's own end reports 0.
    t->cancel_start();
    return TRUE;
}
