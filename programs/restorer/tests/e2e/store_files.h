#pragma once
// The store's files lost, as the recovery end-to-end runs need it.

#include <filesystem>
#include <string>

namespace olza::restorer {

// Removes every file of a store folder of the device (the work records' "INP", the coordinate
// list's "MAN"), wherever the site puts it; the number removed.
inline int DeleteStoreFiles(const std::filesystem::path& root, const std::string& folder) {
    int removed = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_directory() && e.path().filename() == folder)
            for (const auto& f : std::filesystem::directory_iterator(e.path()))
                removed += static_cast<int>(std::filesystem::remove_all(f.path()));
    return removed;
}

} // namespace olza::restorer
