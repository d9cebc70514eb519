#pragma once
// Private to olza_resource: the process-wide registry of the resource tables that libraries enter
// when they are loaded, and lookups by module.

#include "platform/core/types.h"
#include "platform/user/resource_table.h"

#include <vector>

namespace olza::resource_detail {

// The entry of that name and type in the module (NULL: the program); nullptr with the last error
// set as FindResource documents.
const ResourceEntry* find_entry(HMODULE module, LPCWSTR name, LPCWSTR type);

// Whether the entry belongs to a table that is still registered (an HRSRC check).
bool is_registered(const ResourceEntry* entry);

// The module's entries of one numbered type, in registration and script order.
std::vector<const ResourceEntry*> entries_of_type(HMODULE module, WORD type);

// The name of the script a registered entry was compiled from, for diagnostics; "" when none.
const char* script_of(const ResourceEntry* entry);

} // namespace olza::resource_detail
