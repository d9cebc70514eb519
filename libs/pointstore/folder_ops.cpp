/*
 * Works on whole store folders: lists, wipes, copies and measures their files, and swaps one
 * folder for a copy of another. Backup and restore are the same swap run in opposite directions
 * between the local folder and the prefixed one. A swap builds the copy beside the target and puts
 * it in place by renames, so the target's own files are never overwritten one at a time. The
 * folder names on disk are the only record of how far a swap got, and recover_folder_swap reads
 * them before the next one starts.
 */
#include "libs/pointstore/folder_ops.h"

#include "libs/pointstore/site_paths.h"
#include "platform/files/file_system.h"
#include "platform/files/find.h"

namespace olza::pointstore {
namespace {

std::u16string join(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    path += u'\\';
    path += name;
    return path;
}

// RemoveDirectory takes only an empty folder, so the files go first; a folder that still holds a
// subfolder or an undeletable file stays.
void remove_folder(std::u16string_view folder) {
    wipe_folder(folder);
    RemoveDirectory(std::u16string(folder).c_str());
}

bool is_folder(std::u16string_view path) {
    DWORD attributes = GetFileAttributes(std::u16string(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string prefix_of(const char16_t* prefix) {
    return prefix ? std::u16string(prefix) : std::u16string();
}

} // namespace

// A missing folder and an empty one both give an empty list; callers that must tell them apart
// check the folder themselves.
std::vector<FolderFile> list_files(std::u16string_view folder) {
    std::vector<FolderFile> files;
    std::u16string pattern = join(folder, u"*.*");
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(
                {data.cFileName, (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow});
    } while (FindNextFile(find, &data));
    FindClose(find);
    return files;
}

void wipe_folder(std::u16string_view folder) {
    for (const auto& file : list_files(folder))
        DeleteFile(join(folder, file.name).c_str());
}

// Goes on after a failed copy and overwrites files of the same name. With nothing to list it
// returns true, even where from does not exist.
bool copy_folder(std::u16string_view from, std::u16string_view to) {
    bool whole = true;
    for (const auto& file : list_files(from)) {
        if (!CopyFile(join(from, file.name).c_str(), join(to, file.name).c_str(), FALSE))
            whole = false;
    }
    return whole;
}

int folder_size_kb(std::u16string_view folder) {
    uint64_t units = 0;
    for (const auto& file : list_files(folder))
        units += (file.size + 1023) / 1024;
    return static_cast<int>(units);
}

bool path_exists(std::u16string_view path) {
    std::u16string p(path);
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(p.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

bool replace_folder_with_copy(std::u16string_view from, std::u16string_view to) {
    std::u16string staged = std::u16string(to) + u".new";
    std::u16string old = std::u16string(to) + u".old";
    // Leftovers must go first: CreateDirectory below fails when the staging folder already exists.
    recover_folder_swap(to);
    // copy_folder succeeds on a missing source, so without this test the target would be replaced
    // by an empty folder.
    if (!is_folder(from))
        return false;
    if (!CreateDirectory(staged.c_str(), nullptr) || !copy_folder(from, staged)) {
        remove_folder(staged);
        return false;
    }
    bool had_old = is_folder(to);
    // MoveFile does not replace an existing folder, so the old one has to make way before the
    // staged one can take its name.
    if (had_old && !MoveFile(std::u16string(to).c_str(), old.c_str())) {
        remove_folder(staged);
        return false;
    }
    if (!MoveFile(staged.c_str(), std::u16string(to).c_str())) {
        if (had_old)
            MoveFile(old.c_str(), std::u16string(to).c_str());
        remove_folder(staged);
        return false;
    }
    if (had_old)
        remove_folder(old);
    return true;
}

void recover_folder_swap(std::u16string_view folder) {
    std::u16string staged = std::u16string(folder) + u".new";
    std::u16string old = std::u16string(folder) + u".old";
    if (!is_folder(folder)) {
        // The staged copy is renamed only once whole, and the old folder moves away only
        // after that: a staged folder found here is complete.
        if (is_folder(staged))
            MoveFile(staged.c_str(), std::u16string(folder).c_str());
        else if (is_folder(old))
            MoveFile(old.c_str(), std::u16string(folder).c_str());
    }
    // Looked up again after the renames above: if they failed, the folder is still missing and
    // both copies are kept.
    if (is_folder(folder)) {
        if (is_folder(staged))
            remove_folder(staged);
        if (is_folder(old))
            remove_folder(old);
    }
}

int backup_store_folder(const BackupFolder& which, const char16_t* prefix) {
    std::u16string local = store_folder(which.folder);
    std::u16string remote = store_folder(which.folder, prefix_of(prefix));
    return replace_folder_with_copy(local, remote) ? 0 : -1;
}

int restore_store_folder(const BackupFolder& which, const char16_t* prefix) {
    // Checked before anything local is touched, so a backup without a usable table leaves the
    // local folder as it is.
    if (access_store_folder(which, prefix) != 0)
        return -1;
    std::u16string local = store_folder(which.folder);
    std::u16string remote = store_folder(which.folder, prefix_of(prefix));
    make_store_folders(u"");
    return replace_folder_with_copy(remote, local) ? 0 : -1;
}

int remove_store_folder(const BackupFolder& which, const char16_t* prefix) {
    std::u16string remote = store_folder(which.folder, prefix_of(prefix));
    remove_folder(remote);
    return 0;
}

int size_store_folder(const BackupFolder& which, const char16_t* prefix) {
    return folder_size_kb(store_folder(which.folder, prefix_of(prefix)));
}

int access_store_folder(const BackupFolder& which, const char16_t* prefix) {
    std::u16string table = store_folder(which.folder, prefix_of(prefix)) + std::u16string(which.table);
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(table.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return -1;
    FindClose(find);
    // The search result already carries the size, so the table is never opened.
    if (which.table_must_have_bytes && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0)
        return -1;
    return 0;
}

} // namespace olza::pointstore
