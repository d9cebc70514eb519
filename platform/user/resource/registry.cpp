#include "registry.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/kernel/module.h"
#include "platform/user/resource.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>
#include <string_view>

namespace olza::resource_detail {
namespace {

struct Registered {
    const ResourceTable* table;
    // The loader's identity of the library that holds the table, taken when it registered, so
    // that look-ups never ask the loader about a library another thread may be unloading.
    const void* owner;
};

struct Registry {
    std::mutex lock;
    std::vector<Registered> tables;
};

// Libraries unregister from their static destructors, which may run after this library's own at
// process exit, so the registry is never destroyed.
Registry& registry() {
    alignas(Registry) static unsigned char storage[sizeof(Registry)];
    static Registry* r = ::new (static_cast<void*>(storage)) Registry;
    return *r;
}

// The tables registered by a module. The kernel's module lock is never taken while the registry's
// is held: LoadLibrary holds the module lock while the library's constructors register here.
std::vector<const ResourceTable*> tables_of(HMODULE module) {
    const void* identity = module_identity(module);
    std::vector<const ResourceTable*> mine;
    if (identity == nullptr)
        return mine;
    auto& r = registry();
    std::lock_guard g(r.lock);
    for (const Registered& entry : r.tables)
        if (entry.owner == identity)
            mine.push_back(entry.table);
    return mine;
}

bool registered_locked(Registry& r, const ResourceTable* table) {
    return std::any_of(r.tables.begin(), r.tables.end(),
                       [table](const Registered& entry) { return entry.table == table; });
}

bool equal_nocase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (towlower(a[i]) != towlower(b[i]))
            return false;
    return true;
}

// "#123" names id 123, as callers may write it.
bool hash_number(std::u16string_view text, WORD& id) {
    if (text.size() < 2 || text.size() > 6 || text[0] != u'#')
        return false;
    DWORD value = 0;
    for (char16_t c : text.substr(1)) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    if (value > 0xFFFF)
        return false;
    id = static_cast<WORD>(value);
    return true;
}

bool matches(const ResourceName& have, LPCWSTR want) {
    if (IS_INTRESOURCE(want))
        return have.by_id() && have.id == LOWORD(reinterpret_cast<ULONG_PTR>(want));
    std::u16string_view text(want);
    WORD id = 0;
    if (hash_number(text, id))
        return have.by_id() && have.id == id;
    return !have.by_id() && equal_nocase(have.name, text);
}

HMODULE resolve(HMODULE module) {
    return module ? module : GetModuleHandleW(nullptr);
}

} // namespace

const ResourceEntry* find_entry(HMODULE module, LPCWSTR name, LPCWSTR type) {
    auto candidates = tables_of(resolve(module));
    auto& r = registry();
    std::lock_guard g(r.lock);
    bool any_table = false;
    bool type_seen = false;
    for (const ResourceTable* table : candidates) {
        if (!registered_locked(r, table))
            continue;
        any_table = true;
        for (size_t i = 0; i < table->count; ++i) {
            const ResourceEntry& entry = table->entries[i];
            if (!matches(entry.type, type))
                continue;
            type_seen = true;
            if (matches(entry.name, name))
                return &entry;
        }
    }
    SetLastError(!any_table   ? ERROR_RESOURCE_DATA_NOT_FOUND
                 : !type_seen ? ERROR_RESOURCE_TYPE_NOT_FOUND
                              : ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

namespace {

const ResourceTable* table_of_locked(const Registry& r, const ResourceEntry* entry) {
    std::less<const ResourceEntry*> before;
    for (const Registered& registered : r.tables) {
        const ResourceTable* table = registered.table;
        const ResourceEntry* first = table->entries;
        const ResourceEntry* last = first + table->count;
        if (!before(entry, first) && before(entry, last))
            return table;
    }
    return nullptr;
}

} // namespace

bool is_registered(const ResourceEntry* entry) {
    if (entry == nullptr)
        return false;
    auto& r = registry();
    std::lock_guard g(r.lock);
    return table_of_locked(r, entry) != nullptr;
}

const char* script_of(const ResourceEntry* entry) {
    auto& r = registry();
    std::lock_guard g(r.lock);
    const ResourceTable* table = entry ? table_of_locked(r, entry) : nullptr;
    return table && table->script ? table->script : "";
}

std::vector<const ResourceEntry*> entries_of_type(HMODULE module, WORD type) {
    auto candidates = tables_of(resolve(module));
    auto& r = registry();
    std::lock_guard g(r.lock);
    std::vector<const ResourceEntry*> found;
    for (const ResourceTable* table : candidates) {
        if (!registered_locked(r, table))
            continue;
        for (size_t i = 0; i < table->count; ++i) {
            const ResourceEntry& entry = table->entries[i];
            if (entry.type.by_id() && entry.type.id == type)
                found.push_back(&entry);
        }
    }
    return found;
}

} // namespace olza::resource_detail

namespace olza {

void register_resources(const ResourceTable* table) {
    if (table == nullptr)
        return;
    // Asked before taking the registry lock: the loader's lock is held while a library's
    // constructors run, and look-ups never call the loader under the registry lock.
    const void* owner = module_identity_of_address(table);
    auto& r = resource_detail::registry();
    std::lock_guard g(r.lock);
    r.tables.push_back({table, owner});
}

void unregister_resources(const ResourceTable* table) {
    auto& r = resource_detail::registry();
    std::lock_guard g(r.lock);
    std::erase_if(r.tables,
                  [table](const resource_detail::Registered& entry) { return entry.table == table; });
}

} // namespace olza
