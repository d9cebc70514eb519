/*
 * Carries out deletes, moves, copies, folder changes and attribute calls on device paths by
 * turning them into Linux calls. The functions that change a name check the path first and then
 * act through file_ops on a folder descriptor plus a name. Copies, and moves of files between
 * mounts, share one helper that fills a temporary and renames it. A failure's errno is translated
 * to a Win32 code, so it has to be read before another system call can overwrite it. The only
 * state kept here is the counter behind the temporaries' names.
 */
#include "platform/files/file_system.h"

#include "platform/files/disk_file.h"
#include "platform/files/file_info.h"
#include "platform/files/file_ops.h"
#include "platform/files/filetime.h"
#include "platform/files/path_internal.h"
#include "platform/files/text_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace olza;
using namespace olza::files_detail;

namespace {

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The null test comes first because a string view cannot be built from a null pointer. Callers
// return on nullopt without setting an error, so they rely on map_path to have set one.
std::optional<MappedPath> map_arg(LPCWSTR name, bool for_write) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    return map_path(std::u16string_view(name), for_write);
}

// Together with the process id this keeps the temporaries of concurrent copies apart: in process
// 812 the first two are ".olza-tmp-copy-812-0" and ".olza-tmp-copy-812-1".
std::atomic<unsigned> g_copy_counter{0};

// Copies the open regular file `in` (closed here) into a hidden temporary beside `name` of the
// open folder dir and renames it into place, so that the copy is never seen half written and
// stays in the folder that was checked. replace false fails with EEXIST when `name` exists.
bool copy_file(int in, int dir, const std::string& name, bool replace) {
    struct stat st;
    if (in < 0)
        return false;
    if (::fstat(in, &st) != 0) {
        // close may change errno, so the error the caller will translate is saved around it.
        int err = errno;
        ::close(in);
        errno = err;
        return false;
    }
    std::string temp =
        ".olza-tmp-copy-" + std::to_string(::getpid()) + "-" + std::to_string(g_copy_counter++);
    // O_EXCL refuses a name that is already there, and a link of that name is not followed, so the
    // copy goes only into a file created here.
    int out = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        int err = errno;
        ::close(in);
        errno = err;
        return false;
    }
    file_ops::created(out);
    bool ok = true;
    int err = 0;
    char buffer[65536];
    for (;;) {
        // A read may return less than the buffer holds, and only 0 means the end. A file of 150000
        // bytes typically takes chunks of 65536, 65536 and 18928.
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false, err = errno;
            break;
        }
        if (n == 0)
            break;
        if (!file_ops::write(out, buffer, static_cast<size_t>(n))) {
            ok = false, err = errno;
            break;
        }
    }
    ::close(in);
    if (ok) {
        // The times are set after the last write, which would otherwise move the write time on
        // again. They come from the fstat made before reading, so the access time is the one from
        // before this copy.
        timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        // Only a source with no write bit at all counts as read-only: 0444 gives a copy of 0444,
        // while 0644 leaves the copy the mode it was created with.
        if ((st.st_mode & 0222) == 0)
            ::fchmod(out, st.st_mode & 07555);
    }
    // close runs even after a failure and can itself report a late write error. The test of ok
    // keeps an earlier error from being replaced.
    if (::close(out) != 0 && ok)
        ok = false, err = errno;
    if (ok && !file_ops::rename_at(dir, temp.c_str(), dir, name.c_str(), replace))
        ok = false, err = errno;
    // After any failure, a failed rename included, the temporary still has its own name and is
    // removed. errno is restored last because the removal may change it.
    if (!ok) {
        file_ops::unlink_at(dir, temp.c_str());
        errno = err;
    }
    return ok;
}

bool is_fixed_or_mount(const MappedPath& m) {
    return m.is_fixed_folder;
}

} // namespace

BOOL DeleteFile(LPCWSTR lpFileName) {
    if (!lpFileName)
        return fail(ERROR_INVALID_PARAMETER);
    // The name is removed from the folder its walk opened, never from one looked up again.
    auto m = open_parent(std::u16string_view(lpFileName), true);
    if (!m)
        return FALSE;
    auto info = file_info(m->dir.get(), m->name.c_str());
    if (!info)
        return fail(error_for(errno, m->mapped.host));
    // Linux asks for write permission on the folder, not on the file, so unlink alone would remove
    // a read-only file.
    if (info->attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return fail(ERROR_ACCESS_DENIED);
    // The lookup goes by device and inode, so the answer does not depend on the spelling under
    // which the file was opened.
    if (share_is_open(info->device, info->inode))
        return fail(ERROR_SHARING_VIOLATION);
    if (!file_ops::unlink_at(m->dir.get(), m->name.c_str()))
        return fail(error_for(errno, m->mapped.host));
    return TRUE;
}

BOOL MoveFile(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
    auto from = map_arg(lpExistingFileName, true);
    if (!from)
        return FALSE;
    auto to = map_arg(lpNewFileName, true);
    if (!to)
        return FALSE;
    auto info = file_info(from->host);
    if (!info)
        return fail(error_for(errno, from->host));
    if (is_fixed_or_mount(*from) || is_fixed_or_mount(*to))
        return fail(ERROR_ACCESS_DENIED);
    if (share_is_open(info->device, info->inode))
        return fail(ERROR_SHARING_VIOLATION);
    fs::path target = to->host;
    std::optional<std::string> to_name;
    // Moving "a.txt" to "A.TXT" finds the same inode under the new name, so the move goes on with
    // "A.TXT" taken from the caller's path. If the resulting path equals the source there is
    // nothing to do, and a rename that may not replace would fail with EEXIST.
    if (auto existing = file_info(to->host)) {
        if (existing->device != info->device || existing->inode != info->inode)
            return fail(ERROR_ALREADY_EXISTS);
        // The same file under another case: the new name keeps the case given.
        to_name = utf16_to_utf8(to->components.back());
        if (!to_name)
            return fail(ERROR_INVALID_NAME);
        target = to->host.parent_path() / *to_name;
        if (target == from->host)
            return TRUE;
    }
    // The name moves between the folders the walks opened, never between names looked up again.
    auto from_folder = open_parent(std::u16string_view(lpExistingFileName), true);
    if (!from_folder)
        return FALSE;
    auto to_folder = open_parent(std::u16string_view(lpNewFileName), true);
    if (!to_folder)
        return FALSE;
    if (!to_name)
        to_name = to_folder->name;
    int from_dir = from_folder->dir.get();
    int to_dir = to_folder->dir.get();
    // Not replacing here also covers a target that appeared after the check above: it fails with
    // EEXIST and is left alone.
    if (file_ops::rename_at(from_dir, from_folder->name.c_str(), to_dir, to_name->c_str(), false))
        return TRUE;
    int err = errno;
    if (err == EXDEV && !(info->attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Across mounts a file moves by copy and delete; folders do not move across.
        Walked source;
        // There are two ways to fail: the path is refused, with the last error already set, or the
        // path is good but the open failed, with the errno in source.error.
        if (!open_path(std::u16string_view(lpExistingFileName), true, WalkOpen{O_RDONLY}, source))
            return FALSE;
        if (!source.fd)
            return fail(error_for(source.error, from->host));
        // release hands the descriptor to copy_file, which closes it on success and on failure.
        if (!copy_file(source.fd.release(), to_dir, *to_name, false))
            return fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : error_for(errno, target));
        // If the source cannot be removed the new copy is taken away again, so a failed move does
        // not leave the file in both places.
        if (!file_ops::unlink_at(from_dir, from_folder->name.c_str())) {
            int unlink_err = errno;
            file_ops::unlink_at(to_dir, to_name->c_str());
            return fail(error_for(unlink_err, from->host));
        }
        return TRUE;
    }
    if (err == EEXIST || err == ENOTEMPTY)
        return fail(ERROR_ALREADY_EXISTS);
    // Only a folder gets here with EXDEV, since files took the copy path above.
    if (err == EXDEV)
        return fail(ERROR_NOT_SAME_DEVICE);
    return fail(error_for(err, err == ENOENT ? target : from->host));
}

BOOL CopyFile(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    if (!lpExistingFileName)
        return fail(ERROR_INVALID_PARAMETER);
    // The source is read from the object its walk checked, never from a name looked up again.
    Walked source;
    auto from = open_path(std::u16string_view(lpExistingFileName), false, WalkOpen{O_RDONLY}, source);
    if (!from)
        return FALSE;
    if (!source.fd)
        return fail(error_for(source.error, from->host));
    if (!lpNewFileName)
        return fail(ERROR_INVALID_PARAMETER);
    // The copy is made and renamed within the destination's folder as its walk opened it.
    auto to = open_parent(std::u16string_view(lpNewFileName), true);
    if (!to)
        return FALSE;
    // The facts come from the open descriptor, so the comparisons below concern the very file that
    // will be read.
    auto info = file_info(source.fd.get());
    if (!info)
        return fail(win32_error_from_errno(errno));
    if (info->attributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail(ERROR_ACCESS_DENIED);
    // The order decides the error: copying a file onto itself gives ERROR_FILE_EXISTS with
    // bFailIfExists and ERROR_SHARING_VIOLATION without it.
    if (auto existing = file_info(to->dir.get(), to->name.c_str())) {
        if (bFailIfExists)
            return fail(ERROR_FILE_EXISTS);
        if (existing->device == info->device && existing->inode == info->inode)
            return fail(ERROR_SHARING_VIOLATION);
        if (existing->attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            return fail(ERROR_ACCESS_DENIED);
        if (share_is_open(existing->device, existing->inode))
            return fail(ERROR_SHARING_VIOLATION);
    }
    if (!copy_file(source.fd.release(), to->dir.get(), to->name, !bFailIfExists))
        return fail(errno == EEXIST ? ERROR_FILE_EXISTS : error_for(errno, to->mapped.host));
    return TRUE;
}

BOOL CreateDirectory(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    // Mapped without asking for write access, so that a fixed folder answers ERROR_ALREADY_EXISTS
    // before the read-only test can refuse it.
    auto m = map_arg(lpPathName, false);
    if (!m)
        return FALSE;
    if (m->is_fixed_folder)
        return fail(ERROR_ALREADY_EXISTS);
    if (m->read_only)
        return fail(ERROR_ACCESS_DENIED);
    auto folder = open_parent(std::u16string_view(lpPathName), false);
    if (!folder)
        return FALSE;
    if (!file_ops::make_folder(folder->dir.get(), folder->name.c_str())) {
        if (errno == ENOENT || errno == ENOTDIR)
            return fail(ERROR_PATH_NOT_FOUND);
        return fail(win32_error_from_errno(errno));
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCWSTR lpPathName) {
    auto m = map_arg(lpPathName, true);
    if (!m)
        return FALSE;
    if (m->is_fixed_folder)
        return fail(ERROR_ACCESS_DENIED);
    // A folder that holds a mount is not empty, whatever the root has in it.
    if (!mounts_in(m->components).empty())
        return fail(ERROR_DIR_NOT_EMPTY);
    auto folder = open_parent(std::u16string_view(lpPathName), true);
    if (!folder)
        return FALSE;
    // With AT_REMOVEDIR the kernel removes only an empty folder, and ENOTDIR means the name is a
    // file.
    if (!file_ops::unlink_at(folder->dir.get(), folder->name.c_str(), AT_REMOVEDIR)) {
        if (errno == ENOTDIR)
            return fail(ERROR_DIRECTORY);
        return fail(error_for(errno, m->host));
    }
    return TRUE;
}

DWORD GetFileAttributes(LPCWSTR lpFileName) {
    auto m = map_arg(lpFileName, false);
    if (!m)
        return INVALID_FILE_ATTRIBUTES;
    auto info = file_info(m->host);
    if (!info) {
        SetLastError(error_for(errno, m->host));
        return INVALID_FILE_ATTRIBUTES;
    }
    return info->attributes;
}

BOOL GetFileAttributesEx(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation)
        return fail(ERROR_INVALID_PARAMETER);
    auto m = map_arg(lpFileName, false);
    if (!m)
        return FALSE;
    auto info = file_info(m->host);
    if (!info)
        return fail(error_for(errno, m->host));
    // The result is built locally and copied out at the end, so the caller's buffer is untouched
    // on failure.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    data.dwFileAttributes = info->attributes;
    data.ftCreationTime = info->creation;
    data.ftLastAccessTime = info->access;
    data.ftLastWriteTime = info->write;
    // A size of 5000000000 bytes is stored as high 1 and low 705032704.
    data.nFileSizeHigh = static_cast<DWORD>(info->size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(info->size & 0xFFFFFFFFu);
    std::memcpy(lpFileInformation, &data, sizeof data);
    return TRUE;
}

BOOL SetFileAttributes(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    if (!lpFileName)
        return fail(ERROR_INVALID_PARAMETER);
    // The mode changes on the object the walk checked and opened.
    Walked walked;
    auto m = open_path(std::u16string_view(lpFileName), true, WalkOpen{O_RDONLY}, walked);
    if (!m)
        return FALSE;
    struct stat st;
    if (!walked.fd)
        return fail(error_for(walked.error, m->host));
    if (::fstat(walked.fd.get(), &st) != 0)
        return fail(error_for(errno, m->host));
    // Folders succeed without any change to their mode.
    if (S_ISDIR(st.st_mode))
        return TRUE;
    mode_t mode = st.st_mode & 07777;
    // Setting read-only clears all write bits, 0664 to 0444; clearing it gives back only the
    // owner's, 0444 to 0644. An unchanged mode skips fchmod, which could fail for a file owned by
    // another user.
    mode_t wanted = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (wanted != mode && ::fchmod(walked.fd.get(), wanted) != 0)
        return fail(win32_error_from_errno(errno));
    return TRUE;
}
