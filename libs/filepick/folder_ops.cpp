/*
 * Deletes folder trees from the leaves up and creates folders under the first free numbered name.
 * Deletion reads a folder's whole listing, works through it recursively and removes the folder
 * itself last, since only an empty folder can be removed.
 */
#include "libs/filepick/folder_ops.h"

#include "libs/filepick/chooser_paths.h"
#include "libs/filepick/find_entry.h"

#include "platform/files/file_system.h"
#include "platform/files/find.h"

#include <vector>

namespace olza::filepick {
namespace {

struct Entry {
    std::u16string name;
    bool folder;
};

// The listing is complete and its search handle closed before the caller deletes anything, so
// deletions never run inside an open search.
std::vector<Entry> entries_of(std::u16string_view path) {
    std::vector<Entry> entries;
    const std::u16string pattern = join_path(path, u"*.*");
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFile(find, &data));
    FindClose(find);
    return entries;
}

} // namespace

bool delete_tree(std::u16string_view path) {
    if (path.empty())
        return false;
    // Every entry is tried, so a file that cannot go leaves as little behind as possible.
    bool all_gone = true;
    for (const Entry& entry : entries_of(path)) {
        const std::u16string full = join_path(path, entry.name);
        // The delete call stands left of "&& all_gone" so that it still runs after an earlier
        // failure; the other way round, the first failure would skip the remaining entries.
        if (entry.folder)
            all_gone = (entry.name.front() != u'.' && delete_tree(full)) && all_gone;
        else
            all_gone = DeleteFile(full.c_str()) && all_gone;
    }
    const std::u16string folder(path);
    return RemoveDirectory(folder.c_str()) && all_gone;
}

NewFolder make_new_folder(std::u16string_view folder) {
    const std::u16string base = join_path(folder, u"New Folder");
    NewFolder result{base, false, true};
    // With "New Folder" and "New Folder1" taken, the pass with n = 2 sets "New Folder2" and the
    // loop ends. A file of that name counts as taken too.
    for (unsigned n = 1; entry_exists(result.path); ++n) {
        std::string digits = std::to_string(n);
        result.path = base + std::u16string(digits.begin(), digits.end());
        result.first_name = false;
    }
    result.created = CreateDirectory(result.path.c_str(), nullptr) != FALSE;
    return result;
}

} // namespace olza::filepick
