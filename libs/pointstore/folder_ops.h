#pragma once
// Folder operations behind the reset, backup, restore, remove and size functions. Every path
// is a device folder without a trailing backslash; only files are touched, never subfolders.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace olza::pointstore {

struct FolderFile {
    std::u16string name;
    uint64_t size = 0;
};

std::vector<FolderFile> list_files(std::u16string_view folder);
// Deletes every file; single failures are skipped.
void wipe_folder(std::u16string_view folder);
// Copies every file of from into to under the same name; false when any copy failed.
bool copy_folder(std::u16string_view from, std::u16string_view to);
// Sum of the file sizes rounded up to whole KB.
int folder_size_kb(std::u16string_view folder);
// Whether a search for the path finds anything.
bool path_exists(std::u16string_view path);

// Makes `to` an exact copy of `from`, or leaves it as it was: the files are copied into a
// staging folder beside `to` ("<to>.new"), and only a whole copy is swapped in (the old
// folder goes to "<to>.old" for the moment of the swap). `to`'s parent must exist.
bool replace_folder_with_copy(std::u16string_view from, std::u16string_view to);
// Finishes or undoes a swap that a killed process left half done, and clears leftovers.
void recover_folder_swap(std::u16string_view folder);

// The backup family on one store folder of the current site (kWorkFolder or kPointFolder).
// table is the file whose presence makes a copy usable ("\PART.DAT", "\ZDAT.DAT").
struct BackupFolder {
    std::u16string_view folder;
    std::u16string_view table;
    bool table_must_have_bytes;
};
int backup_store_folder(const BackupFolder& which, const char16_t* prefix);
// Copies the prefixed folder over the local one; the caller reloads after a 0.
int restore_store_folder(const BackupFolder& which, const char16_t* prefix);
int remove_store_folder(const BackupFolder& which, const char16_t* prefix);
int size_store_folder(const BackupFolder& which, const char16_t* prefix);
int access_store_folder(const BackupFolder& which, const char16_t* prefix);

} // namespace olza::pointstore
