#pragma once
// Folder operations of the choosers' new-folder and delete buttons.

#include <string>
#include <string_view>

namespace olza::filepick {

// Deletes the folder with everything in it. A folder whose name starts with "." is left alone,
// and so is then the folder holding it. True only when the folder is gone; false for the empty
// path (the root) and whenever anything could not be deleted.
bool delete_tree(std::u16string_view path);

// A new folder in folder: "New Folder", or "New Folder1", "New Folder2" ... when taken.
struct NewFolder {
    std::u16string path;
    bool created = false;
    // The first name tried was free (the failure message then names the path).
    bool first_name = true;
};
NewFolder make_new_folder(std::u16string_view folder);

} // namespace olza::filepick
