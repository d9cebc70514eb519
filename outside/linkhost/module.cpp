// The library's entry points and its class factory.

#include "outside/linkhost/linkhost.h"

#include "outside/linkhost/link_host.h"
#include "outside/linkhost/settings.h"

#include "platform/com/com_api.h"

#include <memory>

namespace {

// The one static instance is never freed, so its reference counts are fixed numbers and
// QueryInterface hands out the pointer without counting.
class LinkHostFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // One factory for the life of the library.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The unique_ptr covers the failure path: when the host does not offer the requested
        // interface, QueryInterface fails and the new host is destroyed on return.
        auto host = std::make_unique<linkhost::LinkHost>();
        const HRESULT hr = host->QueryInterface(riid, ppv);
        if (SUCCEEDED(hr))
            host.release(); // now owned by its reference count
        return hr;
    }
    // There is nothing to count, because DllCanUnloadNow refuses unloading whether or not a lock
    // is held.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

LinkHostFactory g_factory;

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The riid asks for an interface of the factory, IUnknown or IClassFactory; the link server's
    // own interface is asked for later, in CreateInstance.
    if (!(rclsid == CLSID_LinkServer))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

extern "C" HRESULT DllCanUnloadNow() {
    return S_FALSE; // the simulated instrument and its threads live in the library
}

extern "C" HRESULT DllRegisterServer() {
    return linkhost::write_registration() ? S_OK : E_FAIL;
}

extern "C" HRESULT DllUnregisterServer() {
    return linkhost::remove_registration() ? S_OK : E_FAIL;
}

namespace linkhost {

// The table gets the same factory object that DllGetClassObject hands out, so both routes create
// hosts in the same way.
HRESULT register_class() {
    return olza::com_register_class(CLSID_LinkServer, &g_factory);
}

HRESULT unregister_class() {
    return olza::com_unregister_class(CLSID_LinkServer);
}

} // namespace linkhost
