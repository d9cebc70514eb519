/*
 * Keeps a mutex as an owner thread id plus a recursion count, and records each live mutex in one
 * locked set. Waiting threads gain it through ready_for and take, ReleaseMutex gives it back
 * through release, and a thread's end passes through abandon_mutexes_of. Named mutexes come from
 * create_named_mutex, whose lock file descriptor the object holds until it is destroyed.
 */
#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/kernel/mutex_object.h"
#include "platform/kernel/named_objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

#include <unistd.h>

#include <mutex>
#include <unordered_set>

namespace olza::kernel_detail {
namespace {

// Every live mutex, so that a thread's end can find the ones it owns.
struct LiveMutexes {
    std::mutex lock;
    std::unordered_set<MutexObject*> all;
};

LiveMutexes& live() {
    static NoDestroy<LiveMutexes> l;
    return l.get();
}

} // namespace

UniqueFd::~UniqueFd() {
    if (m_fd >= 0)
        ::close(m_fd);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Moving onto itself would otherwise close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

MutexObject::MutexObject(DWORD initial_owner, UniqueFd name_lock)
    : m_owner(initial_owner), m_count(initial_owner != 0 ? 1 : 0), m_name_lock(std::move(name_lock)) {
    auto& l = live();
    std::lock_guard g(l.lock);
    l.all.insert(this);
}

MutexObject::~MutexObject() {
    auto& l = live();
    std::lock_guard g(l.lock);
    l.all.erase(this);
}

bool MutexObject::release(DWORD thread_id) {
    if (m_owner != thread_id || m_count == 0)
        return false;
    // Three takes need three releases; the owner stays set until the last, so ready_for refuses
    // other threads meanwhile.
    if (--m_count == 0)
        m_owner = 0;
    return true;
}

void MutexObject::abandon() {
    m_owner = 0;
    m_count = 0;
    m_abandoned = true;
}

bool MutexObject::take(DWORD thread_id) {
    if (m_owner == thread_id) {
        ++m_count;
        return false;
    }
    m_owner = thread_id;
    m_count = 1;
    // True tells this one taker that the previous owner ended; the flag is cleared, so the next
    // taker gets a plain success.
    return std::exchange(m_abandoned, false);
}

// The set's lock is taken inside the wait lock, so code holding the set's lock must not ask for
// the wait lock.
void abandon_mutexes_of(DWORD thread_id) {
    auto& l = live();
    std::lock_guard g(l.lock);
    for (MutexObject* m : l.all)
        if (m->owned_by(thread_id))
            m->abandon();
}

} // namespace olza::kernel_detail

using olza::kernel_detail::MutexObject;

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCWSTR name) {
    DWORD owner = initial_owner ? GetCurrentThreadId() : 0;
    if (name == nullptr || *name == 0) {
        HANDLE h = olza::handle_insert(std::make_shared<MutexObject>(owner));
        SetLastError(ERROR_SUCCESS);
        return h;
    }
    auto named = olza::kernel_detail::create_named_mutex(name, owner);
    // create_named_mutex has already set the last error.
    if (!named)
        return nullptr;
    HANDLE h = olza::handle_insert(named->object);
    SetLastError(named->existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto m = olza::handle_get_as<MutexObject>(mutex);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD me = GetCurrentThreadId();
    olza::WaitStateChange change;
    if (!m->release(me)) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
