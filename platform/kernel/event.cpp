/*
 * Implements events as waitable objects, together with the handle calls that create, open and
 * signal them. Each state change is made with a WaitStateChange in scope. The handle calls hold a
 * shared pointer while they work, so the object outlives the call even if its handle is closed
 * meanwhile.
 */
#include "platform/core/errors.h"
#include "platform/kernel/named_objects.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait_internal.h"

namespace olza {

void EventObject::set() {
    WaitStateChange change;
    m_set = true;
}

void EventObject::reset() {
    WaitStateChange change;
    m_set = false;
}

void EventObject::pulse() {
    WaitStateChange change;
    m_set = true;
    // Only threads already waiting see the pulse; nobody can look in between.
    kernel_detail::complete_pending_waits();
    // Needed for manual-reset events as well, since take() leaves those set.
    m_set = false;
}

// Takes the wait lock itself, unlike ready_for() and take(), which leave locking to their caller.
bool EventObject::is_set() const {
    auto lock = kernel_detail::lock_wait_state();
    return m_set;
}

bool EventObject::ready_for(DWORD) const {
    return m_set;
}

// Consumes the signal of an auto-reset event, so one set() lets a single wait through.
bool EventObject::take(DWORD) {
    if (!m_manual)
        m_set = false;
    return false;
}

} // namespace olza

namespace {

std::shared_ptr<olza::EventObject> event_of(HANDLE h) {
    auto e = olza::handle_get_as<olza::EventObject>(h);
    if (!e)
        SetLastError(ERROR_INVALID_HANDLE);
    return e;
}

} // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name) {
    if (name == nullptr || *name == 0) {
        HANDLE h = olza::handle_insert(
            std::make_shared<olza::EventObject>(manual_reset != FALSE, initial_state != FALSE));
        // Cleared explicitly, because callers test for ERROR_ALREADY_EXISTS after creating and
        // could otherwise read a stale value.
        SetLastError(ERROR_SUCCESS);
        return h;
    }
    auto named = olza::kernel_detail::create_named_event(name, manual_reset != FALSE, initial_state != FALSE);
    if (!named)
        return nullptr;
    HANDLE h = olza::handle_insert(named->object);
    SetLastError(named->existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
    if (name == nullptr || *name == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto e = olza::kernel_detail::find_named_event(name);
    if (!e) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return olza::handle_insert(e);
}

BOOL SetEvent(HANDLE event) {
    auto e = event_of(event);
    if (!e)
        return FALSE;
    e->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto e = event_of(event);
    if (!e)
        return FALSE;
    e->reset();
    return TRUE;
}

BOOL PulseEvent(HANDLE event) {
    auto e = event_of(event);
    if (!e)
        return FALSE;
    e->pulse();
    return TRUE;
}
