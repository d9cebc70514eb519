/*
 * Keeps one process-wide map from class id to factory, guarded by a mutex. The map holds one
 * reference on each registered factory: registering adds it, and replacing or unregistering gives
 * it back once the lock is dropped. A lookup adds a further reference for its caller, who must
 * release it.
 */
#include "platform/com/class_table.h"

#include "platform/com/com_api.h"

#include <map>
#include <mutex>

namespace olza {
namespace {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const {
        if (a.Data1 != b.Data1)
            return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2)
            return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3)
            return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return a.Data4[i] < b.Data4[i];
        return false;
    }
};

struct Table {
    std::mutex lock;
    std::map<GUID, IClassFactory*, GuidLess> classes;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

HRESULT com_register_class(const CLSID& clsid, IClassFactory* factory) {
    if (!factory)
        return E_POINTER;
    // Taken before the old reference is given up, so registering the same factory again cannot
    // bring its count to zero in between.
    factory->AddRef();
    IClassFactory* old = nullptr;
    {
        Table& t = table();
        std::lock_guard g(t.lock);
        // A new id gets a null slot here, which leaves old null and nothing to release.
        IClassFactory*& slot = t.classes[clsid];
        old = slot;
        slot = factory;
    }
    // Released outside the lock: a factory's Release may do anything, even register again.
    if (old)
        old->Release();
    return S_OK;
}

HRESULT com_unregister_class(const CLSID& clsid) {
    IClassFactory* old = nullptr;
    {
        Table& t = table();
        std::lock_guard g(t.lock);
        auto it = t.classes.find(clsid);
        if (it == t.classes.end())
            return REGDB_E_CLASSNOTREG;
        old = it->second;
        t.classes.erase(it);
    }
    old->Release();
    return S_OK;
}

namespace com_detail {

IClassFactory* find_class(const CLSID& clsid) {
    Table& t = table();
    std::lock_guard g(t.lock);
    auto it = t.classes.find(clsid);
    if (it == t.classes.end())
        return nullptr;
    // Done under the lock: otherwise another thread could unregister the class and release the
    // factory before this reference is added.
    it->second->AddRef();
    return it->second;
}

} // namespace com_detail
} // namespace olza
