#pragma once
// What the resource compiler generates into a library: a constant table of its resources and one
// registration object, which enters the table when the library is loaded and removes it when the
// library goes. The registry finds the owning module from the table's own address, so each
// library's resources are looked up under that library's HMODULE.

#include "platform/core/types.h"
#include "platform/user/resource_name.h"

#include <cstddef>

namespace olza {

struct ResourceEntry {
    ResourceName type; // RT_* by number, or a name such as "WAVE"
    ResourceName name;
    const void* data;
    DWORD size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    size_t count;
    const char* script; // the .rc file's name, for diagnostics
};

void register_resources(const ResourceTable* table);
void unregister_resources(const ResourceTable* table);

class ResourceRegistration {
public:
    explicit ResourceRegistration(const ResourceTable* table) : m_table(table) { register_resources(table); }
    ~ResourceRegistration() { unregister_resources(m_table); }
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    const ResourceTable* m_table;
};

} // namespace olza
