/*
 * Finds resources by asking a list of modules in turn. The list is built afresh for each lookup
 * from the caller's preferred modules, the current module state and the registered CDynLinkLibrary
 * objects, which join and leave the shared chain in their constructor and destructor. Two hooks,
 * installed during static initialisation, route string and bitmap loading through the same search.
 */
#include "platform/mfc/resource_chain.h"

#include "platform/kernel/module.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/module_state.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/resource.h"

#include <algorithm>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

using namespace olza::mfc_detail;

namespace {

struct Chain {
    std::mutex lock;
    std::vector<CDynLinkLibrary*> libraries; // the last registered first
};

Chain& chain() {
    static NoDestroy<Chain> c;
    return c.get();
}

// The candidates in lookup order, without nulls and repeats.
std::vector<HMODULE> candidates(std::initializer_list<HMODULE> first) {
    // The first mention of a module fixes its place. With no library registered and the handles
    // all the program's, the list shrinks to one entry.
    std::vector<HMODULE> order;
    auto add = [&](HMODULE m) {
        if (m != nullptr && std::find(order.begin(), order.end(), m) == order.end())
            order.push_back(m);
    };
    for (HMODULE m : first)
        add(m);
    add(AfxGetResourceHandle());
    {
        // The lock is held just while the handles are copied, so the resource searches run without
        // it.
        auto& c = chain();
        std::lock_guard g(c.lock);
        for (CDynLinkLibrary* lib : c.libraries)
            add(lib->m_hResource);
    }
    add(AfxGetInstanceHandle());
    add(GetModuleHandleW(nullptr));
    return order;
}

// The caller's code address names the module to ask first; an address in no module gives null,
// which the list skips.
BOOL load_string_hook(UINT id, CString& text, const void* caller) {
    return load_chain_string(id, text, {olza::module_from_address(caller)});
}

HBITMAP load_bitmap_hook(LPCTSTR name, const void* caller) {
    HMODULE module = find_resource_module(name, RT_BITMAP, {olza::module_from_address(caller)});
    return module ? LoadBitmap(module, name) : nullptr;
}

// The class library's resources come from the chain as soon as it is loaded.
const bool g_hooks_installed = [] {
    olza::mfc_load_string_hook = &load_string_hook;
    olza::mfc_load_bitmap_hook = &load_bitmap_hook;
    return true;
}();

} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = hModule != nullptr;
    return state.bInitialized;
}

// Matches on hModule, so state must still hold the handle AfxInitExtensionModule stored.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    std::vector<CDynLinkLibrary*> mine;
    {
        auto& c = chain();
        std::lock_guard g(c.lock);
        for (CDynLinkLibrary* lib : c.libraries)
            if (lib->m_hModule == state.hModule)
                mine.push_back(lib);
    }
    // Deletion waits until the lock is released: each destructor takes the same mutex, which is
    // not recursive, and erases from the vector the loop above walks.
    for (CDynLinkLibrary* lib : mine)
        std::unique_ptr<CDynLinkLibrary>{lib}.reset();
    state.bInitialized = FALSE;
}

// The handles are copied from state, so AfxInitExtensionModule has to run first. They are set
// before the object enters the chain, where other threads can read them.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    auto& c = chain();
    std::lock_guard g(c.lock);
    c.libraries.insert(c.libraries.begin(), this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    auto& c = chain();
    std::lock_guard g(c.lock);
    std::erase(c.libraries, this);
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    return find_resource_module(lpszName, lpszType, {});
}

HMODULE olza::mfc_detail::find_resource_module(LPCTSTR name, LPCTSTR type,
                                               std::initializer_list<HMODULE> first) {
    // Misses along the way set the last error, so a hit puts the old value back. When no module
    // has the resource, the error stays for the caller.
    DWORD saved = GetLastError();
    for (HMODULE m : candidates(first)) {
        if (FindResourceW(m, name, type) != nullptr) {
            SetLastError(saved);
            return m;
        }
    }
    return nullptr;
}

BOOL olza::mfc_detail::load_chain_string(UINT id, CString& text, std::initializer_list<HMODULE> first) {
    // String resources are stored in blocks of 16, numbered from 1: id 100 lies in block 100 / 16
    // + 1 = 7.
    LPCWSTR block = MAKEINTRESOURCE(id / 16 + 1);
    DWORD saved = GetLastError();
    for (HMODULE m : candidates(first)) {
        if (FindResourceW(m, block, RT_STRING) == nullptr)
            continue;
        LPCWSTR data = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself and
        // returns its length. That text need not end in a null, so the copy below uses the length.
        int length = LoadStringW(m, id, reinterpret_cast<LPWSTR>(&data), 0);
        // A block can exist without this string; its length is then 0 and the search goes on to
        // the next module.
        if (length > 0 && data != nullptr) {
            text = CString(data, length);
            SetLastError(saved);
            return TRUE;
        }
    }
    SetLastError(saved);
    return FALSE;
}
