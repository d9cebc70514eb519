// CoGetClassObject and CoCreateInstance: the class table first, then an in-process server
// named in the registry.

#include "platform/com/apartment.h"
#include "platform/com/class_table.h"
#include "platform/com/com_api.h"

#include "platform/files/registry.h"
#include "platform/kernel/module.h"

#include <map>
#include <mutex>
#include <string>

namespace {

using GetClassObjectProc = HRESULT (*)(REFCLSID, REFIID, LPVOID*);

// The module path in "CLSID\{...}\InProcServer32", or empty.
std::u16string inproc_server_of(REFCLSID clsid) {
    // The text needs 39 characters with its terminator, so 40 are enough.
    char16_t text[40];
    if (StringFromGUID2(clsid, text, 40) == 0)
        return {};
    std::u16string subkey = u"CLSID\\" + std::u16string(text) + u"\\InProcServer32";
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::u16string path;
    DWORD type = 0, size = 0;
    // The first query asks only for the type and the size in bytes, the second reads the data.
    // Another type, or a value shorter than one character, leaves the path empty.
    if (RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(char16_t)) {
        path.resize(size / sizeof(char16_t));
        if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path.data()), &size) !=
            ERROR_SUCCESS)
            path.clear();
        // size now holds what the second query reported. Taking the minimum lets the path shrink
        // to it but never grow.
        path.resize(std::min<size_t>(path.size(), size / sizeof(char16_t)));
        // The stored size may include the terminator; left in, it would become part of the map key
        // in load_server.
        while (!path.empty() && path.back() == u'\0')
            path.pop_back();
    }
    RegCloseKey(key);
    return path;
}

// Servers stay loaded once loaded, so each is loaded once.
HMODULE load_server(const std::u16string& path) {
    static std::mutex lock;
    static std::map<std::u16string, HMODULE> loaded;
    // The key has its ASCII letters lowered, so paths that differ only in their case share one
    // entry. The module itself is loaded by the path as given.
    std::u16string key = path;
    for (char16_t& c : key)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    // Held across LoadLibrary as well, so two threads asking for the same server cannot both load
    // it.
    std::lock_guard g(lock);
    auto it = loaded.find(key);
    if (it != loaded.end())
        return it->second;
    HMODULE module = LoadLibrary(path.c_str());
    // A failed load is not remembered, so the next request tries again.
    if (module)
        loaded.emplace(key, module);
    return module;
}

// The error tells which step failed: no path in the registry, a module that does not load, or a
// module without the entry point. After that the server's own result is passed on unchanged.
HRESULT class_object_from_registry(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    std::u16string path = inproc_server_of(rclsid);
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    HMODULE module = load_server(path);
    if (!module)
        return CO_E_DLLNOTFOUND;
    // Through void(*)(), the one function type any other converts to without a warning.
    auto entry = reinterpret_cast<GetClassObjectProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
    if (!entry)
        return CO_E_ERRORINDLL;
    return entry(rclsid, riid, ppv);
}

} // namespace

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv) {
    (void)pvReserved; // no remote servers
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The result pointer is already null here, so this and the later refusals leave the caller
    // with null.
    if (!olza::com_detail::com_ready())
        return CO_E_NOTINITIALIZED;
    // Only in-process servers exist here.
    if (!(dwClsContext & CLSCTX_INPROC))
        return REGDB_E_CLASSNOTREG;
    // A class found in the table is answered by its factory alone: if that lacks the interface,
    // the registry is not tried. The lookup's reference is dropped after QueryInterface has given
    // the caller its own.
    if (IClassFactory* factory = olza::com_detail::find_class(rclsid)) {
        HRESULT hr = factory->QueryInterface(riid, ppv);
        factory->Release();
        return hr;
    }
    return class_object_from_registry(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<LPVOID*>(&factory));
    if (FAILED(hr))
        return hr;
    // An outer object was refused above, so null is passed on. The factory is needed for this one
    // call only and is released whether or not it succeeds.
    hr = factory->CreateInstance(nullptr, riid, ppv);
    factory->Release();
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}
