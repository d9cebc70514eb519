#include "platform/mfc/exception.h"

#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

namespace {
// Set by operator new and taken by the constructor that runs right after it on this thread.
thread_local bool t_next_on_heap = false;
} // namespace

void* CException::operator new(size_t size) {
    void* p = ::operator new(size);
    t_next_on_heap = true;
    return p;
}

void CException::operator delete(void* p) noexcept {
    ::operator delete(p);
}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete), m_onHeap(t_next_on_heap) {
    t_next_on_heap = false;
}

void CException::Delete() {
    // The catcher owns a thrown exception; this is the one place it is freed.
    if (m_onHeap && m_bAutoDelete)
        delete this;
}

void AfxThrowNotSupportedException() {
    throw new CNotSupportedException;
}

void AfxThrowInvalidArgException() {
    throw new CInvalidArgException;
}
