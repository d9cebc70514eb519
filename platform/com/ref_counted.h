#pragma once
// The IUnknown of a class that answers IUnknown and one interface: its QueryInterface, and the
// reference count of an object that ends at its last Release.

#include "platform/com/unknown.h"

#include <atomic>

// The interface pointer (with a reference added) for IUnknown and the one interface.
template <typename Interface, const IID& kInterfaceId>
HRESULT query_one_interface(Interface* self, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == kInterfaceId) {
        *ppv = self;
        self->AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// A heap object counted from `refs` on (1: the maker's reference, 0: its first QueryInterface
// gives the first one).
template <typename Interface, const IID& kInterfaceId>
class RefCounted : public Interface {
public:
    explicit RefCounted(ULONG refs = 1) : m_refs(refs) {}
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return query_one_interface<Interface, kInterfaceId>(this, riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --m_refs;
        if (left == 0)
            delete this; // the COM idiom: the last Release ends the object
        return left;
    }

private:
    std::atomic<ULONG> m_refs;
};
