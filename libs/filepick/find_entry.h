#pragma once
// Whether a name exists in the device file system, told as the choosers tell it: by a search
// for the exact path.

#include "platform/files/find.h"

#include <optional>
#include <string_view>

namespace olza::filepick {

// The entry of that exact path (its name as stored, attributes, size and times), or nullopt
// when there is none. A path with wildcards is a pattern, not a name, and names nothing.
std::optional<WIN32_FIND_DATA> find_entry(std::u16string_view path);

inline bool entry_exists(std::u16string_view path) {
    return find_entry(path).has_value();
}

inline bool is_folder_entry(const std::optional<WIN32_FIND_DATA>& entry) {
    return entry && (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace olza::filepick
