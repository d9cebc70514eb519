/*
 * Implements the Win32 file calls on top of DiskFile and the more general FileObject. CreateFile
 * sends device names to their opener and walks other names to a host file, settles creation mode,
 * attributes and share mode, and puts the resulting object in the handle table. The other calls
 * look that object up from the handle, run the operation and turn its result into a BOOL or DWORD
 * plus the last error. Reading, writing and flushing accept whatever FileObject the handle holds,
 * while positions, sizes and times need a disk file.
 */
#include "platform/files/file_api.h"

#include "platform/files/device_open.h"
#include "platform/files/disk_file.h"
#include "platform/files/file_info.h"
#include "platform/files/file_ops.h"
#include "platform/files/filetime.h"
#include "platform/files/path_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

using namespace olza;
using namespace olza::files_detail;

namespace {

std::u16string_view view_of(LPCWSTR s) {
    return std::u16string_view(s);
}

HANDLE fail_handle(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Removes a file this call created from the folder a fresh walk opens, so that a link swapped
// into the path meanwhile cannot turn the clean-up into a delete outside the device.
// The last error is kept for the failure being reported.
void remove_created(std::u16string_view name) {
    // Read before the walk, because open_parent and the unlink may set an error of their own.
    DWORD error = GetLastError();
    if (auto folder = open_parent(name, true))
        file_ops::unlink_at(folder->dir.get(), folder->name.c_str());
    SetLastError(error);
}

// Closes the descriptor, and removes the file when this call created it, unless released.
class OpenGuard {
public:
    // The name is only viewed, so its text must outlive the guard.
    OpenGuard(int fd, std::u16string_view name, bool created) : m_fd(fd), m_name(name), m_created(created) {}
    ~OpenGuard() {
        if (m_fd < 0)
            return;
        ::close(m_fd);
        if (m_created)
            remove_created(m_name);
    }
    OpenGuard(const OpenGuard&) = delete;
    OpenGuard& operator=(const OpenGuard&) = delete;
    // Hands the descriptor to the caller and disarms the whole guard: with m_fd at -1 the
    // destructor neither closes nor removes the file.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
    std::u16string_view m_name;
    bool m_created;
};

// The order of the steps matters: open or create first, then attributes, then the share check, and
// only then truncation. A refused open therefore leaves an existing file's contents alone.
HANDLE open_disk_file(std::u16string_view name, DWORD access, DWORD share, DWORD creation, DWORD flags) {
    bool wants_write = (access & GENERIC_WRITE) != 0;
    // An open for attributes only, with neither access bit, still needs a descriptor and gets a
    // read-only one.
    int mode_flags = wants_write ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
    bool may_create = creation == CREATE_NEW || creation == CREATE_ALWAYS || creation == OPEN_ALWAYS;
    // Each attempt walks the path afresh and opens what that walk checked.
    Walked walked;
    auto attempt = [&](int open_flags) {
        walked = Walked{};
        return open_path(name, false, WalkOpen{open_flags, 0666}, walked);
    };
    // The first try has no O_CREAT, so a file found here is known to have existed before the call.
    // That decides between ERROR_ALREADY_EXISTS and success, and whether a later failure may
    // delete the file.
    auto mapped = attempt(mode_flags);
    if (!mapped)
        return INVALID_HANDLE_VALUE;
    if (mapped->read_only &&
        (wants_write || creation == CREATE_NEW || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING))
        return fail_handle(ERROR_ACCESS_DENIED);
    // Emptying a file needs write access, so this combination is refused whatever the file's own
    // permissions are.
    if (creation == TRUNCATE_EXISTING && !wants_write)
        return fail_handle(ERROR_ACCESS_DENIED);

    int fd = -1;
    int err = walked.error;
    bool created = false;
    if (walked.fd) {
        if (creation == CREATE_NEW)
            return fail_handle(ERROR_FILE_EXISTS);
        fd = walked.fd.release();
    } else if (err == ENOENT && may_create && mapped->read_only) {
        // OPEN_ALWAYS in a read-only mount: only an existing file will do.
        return fail_handle(ERROR_ACCESS_DENIED);
    }
    // O_EXCL tells for certain whether this call made the file. If another process makes it first,
    // EEXIST leads to a plain open; if it is gone again by then, that open gives ENOENT and the
    // loop goes round once more. Eight rounds bound a race with a process that keeps creating and
    // deleting the name.
    for (int tries = 0; fd < 0 && err == ENOENT && may_create && tries < 8; ++tries) {
        mapped = attempt(O_RDWR | O_CREAT | O_EXCL);
        if (!mapped)
            return INVALID_HANDLE_VALUE;
        err = walked.error;
        if (walked.fd) {
            created = true;
            fd = walked.fd.release();
            if (!(access & GENERIC_READ) || !wants_write) {
                // Reopen with the access asked for, so that the handle checks stay honest.
                ::close(fd);
                fd = -1;
                auto again = attempt(mode_flags);
                if (!again || !walked.fd) {
                    // The error is worked out before the clean-up, since error_for may look at the
                    // folder on disk to choose its code. A failed walk has already left its error
                    // as the last error.
                    DWORD error = again ? error_for(walked.error, mapped->host) : GetLastError();
                    remove_created(name);
                    return fail_handle(error);
                }
                fd = walked.fd.release();
            }
            break;
        }
        if (err != EEXIST)
            break;
        if (creation == CREATE_NEW)
            return fail_handle(ERROR_FILE_EXISTS);
        // Created by someone else between the two walks: open what is there now.
        mapped = attempt(mode_flags);
        if (!mapped)
            return INVALID_HANDLE_VALUE;
        err = walked.error;
        if (walked.fd)
            fd = walked.fd.release();
    }
    errno = err;
    if (fd < 0)
        return fail_handle(error_for(errno, mapped->host));
    // Told with the descriptor the handle will keep, after any reopen, so the recorder does not
    // get one that has been closed.
    if (created)
        file_ops::created(fd);
    // From here until release, each return closes the descriptor and also deletes the file if this
    // call created it.
    OpenGuard guard(fd, name, created);
    // A new read-only file still gives a writable handle, as on the device.
    if (created && (flags & FILE_ATTRIBUTE_READONLY)) {
        struct stat st;
        // Clears the three write bits and keeps the rest: 0644 becomes 0444. The descriptor is
        // already open, so its own access does not change.
        if (::fstat(fd, &st) == 0)
            ::fchmod(fd, st.st_mode & 07555);
    }

    // The look the open took serves, unless this call made the file.
    auto info = !created && walked.info ? walked.info : file_info(fd);
    if (!info)
        return fail_handle(win32_error_from_errno(errno));
    // A read-only open of a folder succeeds on Linux, so folders have to be turned away here.
    if (info->attributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail_handle(ERROR_ACCESS_DENIED);
    // Checked here, not left to the kernel, so that the answer does not depend on who runs us.
    if (!created && (info->attributes & FILE_ATTRIBUTE_READONLY) &&
        (wants_write || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING))
        return fail_handle(ERROR_ACCESS_DENIED);
    // Uses the identity of the opened file, not its name, so opens through different paths are
    // checked against each other. Past this line the entry must be released again, which the
    // DiskFile does when it is destroyed.
    if (!share_acquire(info->device, info->inode, access, share))
        return fail_handle(ERROR_SHARING_VIOLATION);
    // The DiskFile now owns both the descriptor and the share entry. If a step below fails,
    // dropping the last reference closes the one and releases the other.
    auto file = std::make_shared<DiskFile>(guard.release(), access, share, info->device, info->inode);
    // Emptied only after the share check, which is why the open does not use O_TRUNC: a sharing
    // violation must not cost the other holder its data.
    if (!created && (creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING)) {
        if (!file_ops::truncate(file->fd(), 0))
            return fail_handle(win32_error_from_errno(errno));
    }
    HANDLE h = handle_insert(file);
    if (!h)
        return fail_handle(ERROR_NOT_ENOUGH_MEMORY);
    // A caller learns from the last error alone whether the file was there before, so it is set on
    // success too. CREATE_NEW, OPEN_EXISTING and TRUNCATE_EXISTING report ERROR_SUCCESS.
    bool existed = !created && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

// Returns a shared reference, so the object stays alive through the calling function even if
// another thread closes the handle meanwhile. On null the last error is already set, and callers
// just return their failure value.
std::shared_ptr<DiskFile> disk_file(HANDLE h) {
    auto file = handle_get_as<DiskFile>(h);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// What the open disk file is now; nullopt with the last error set.
std::optional<FileInfo> open_file_info(HANDLE h) {
    auto file = disk_file(h);
    if (!file)
        return std::nullopt;
    auto info = file_info(file->fd());
    if (!info)
        SetLastError(win32_error_from_errno(errno));
    return info;
}

} // namespace

// The security attributes and the template handle are ignored.
HANDLE CreateFile(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                  DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
    if (!lpFileName)
        return fail_handle(ERROR_INVALID_PARAMETER);
    // The creation modes run from 1 to 5 without gaps, so a range check covers them.
    if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING)
        return fail_handle(ERROR_INVALID_PARAMETER);
    std::u16string_view name = view_of(lpFileName);
    if (is_device_name(name))
        return open_device(name, dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes);
    return open_disk_file(name, dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes);
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED) {
    // Cleared first, so the caller sees 0 on the early failures below.
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    auto file = handle_get_as<FileObject>(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A null buffer is accepted only for a request of zero bytes.
    if (!lpBuffer && nNumberOfBytesToRead) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The object gets a local counter, so the caller's pointer may be null. The count is handed
    // over on failure as well, because some bytes may have arrived before the error.
    DWORD got = 0;
    bool ok = file->read(lpBuffer, nNumberOfBytesToRead, &got);
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = got;
    return ok ? TRUE : FALSE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED) {
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    auto file = handle_get_as<FileObject>(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpBuffer && nNumberOfBytesToWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The local count is needed even when the caller passes no pointer: the check for a short
    // write below depends on it.
    DWORD written = 0;
    bool ok = file->write(lpBuffer, nNumberOfBytesToWrite, &written);
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = written;
    // A short write that an object reported as success is still a failure.
    if (ok && written != nNumberOfBytesToWrite) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return ok ? TRUE : FALSE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
    auto file = disk_file(hFile);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // With a high part the two halves form one signed 64-bit distance, and the low half is taken
    // as unsigned: high -1 and low 0xFFFFFFF0 make -16. Without it the low part alone is signed,
    // so -16 stays -16.
    int64_t distance =
        lpDistanceToMoveHigh
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                   static_cast<DWORD>(lDistanceToMove))
            : static_cast<int64_t>(lDistanceToMove);
    if (!lpDistanceToMoveHigh) {
        // Without the high part the position must stay below 4 GiB - 1.
        auto here = file->seek(0, FILE_CURRENT);
        auto size = file->size();
        if (!here || !size)
            return INVALID_SET_FILE_POINTER;
        // Works out the target before moving, so a refused call leaves the pointer alone. A base
        // of 0xFFFFFFF0 accepts a distance of 14 (0xFFFFFFFE) but not 15, which would equal the
        // failure value. Negative targets and unknown methods fall through to seek, which rejects
        // them.
        int64_t base = dwMoveMethod == FILE_BEGIN     ? 0
                       : dwMoveMethod == FILE_CURRENT ? static_cast<int64_t>(*here)
                                                      : static_cast<int64_t>(*size);
        if (dwMoveMethod <= FILE_END && base + distance >= static_cast<int64_t>(INVALID_SET_FILE_POINTER)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
        }
    }
    auto pos = file->seek(distance, dwMoveMethod);
    if (!pos)
        return INVALID_SET_FILE_POINTER;
    // Position 0x100000005 comes back as high 1 and low 5.
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(*pos >> 32);
    DWORD low = static_cast<DWORD>(*pos & 0xFFFFFFFFu);
    // A position whose low part looks like the failure value is told apart by the last error.
    if (low == INVALID_SET_FILE_POINTER)
        SetLastError(NO_ERROR);
    return low;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    auto file = disk_file(hFile);
    if (!file)
        return INVALID_FILE_SIZE;
    auto size = file->size();
    if (!size)
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(*size >> 32);
    // A 5 GiB file gives high 1 and low 0x40000000. A caller that passes no high pointer gets only
    // the low half.
    DWORD low = static_cast<DWORD>(*size & 0xFFFFFFFFu);
    // A size whose low half is 0xFFFFFFFF looks like a failure, so the last error is cleared to
    // tell the two apart.
    if (low == INVALID_FILE_SIZE)
        SetLastError(NO_ERROR);
    return low;
}

BOOL SetEndOfFile(HANDLE hFile) {
    auto file = disk_file(hFile);
    // Cuts or extends the file to its current pointer, so callers position it with SetFilePointer
    // first. For a bad handle disk_file has set the last error.
    return file && file->set_end() ? TRUE : FALSE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
    auto file = handle_get_as<FileObject>(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return file->flush() ? TRUE : FALSE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime) {
    // One look supplies the times, so they belong to the same moment. Each output pointer may be
    // null.
    auto info = open_file_info(hFile);
    if (!info)
        return FALSE;
    if (lpCreationTime)
        *lpCreationTime = info->creation;
    if (lpLastAccessTime)
        *lpLastAccessTime = info->access;
    if (lpLastWriteTime)
        *lpLastWriteTime = info->write;
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
    if (!lpFileInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto info = open_file_info(hFile);
    if (!info)
        return FALSE;
    // Filled in a local and copied at the end, so the caller's structure stays untouched when the
    // call fails.
    BY_HANDLE_FILE_INFORMATION out{};
    out.dwFileAttributes = info->attributes;
    out.ftCreationTime = info->creation;
    out.ftLastAccessTime = info->access;
    out.ftLastWriteTime = info->write;
    // The device number is cut to 32 bits here, whereas the inode keeps all its bits across the
    // two index fields: 0x100000002 becomes high 1 and low 2.
    out.dwVolumeSerialNumber = static_cast<DWORD>(info->device);
    out.nFileSizeHigh = static_cast<DWORD>(info->size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(info->size & 0xFFFFFFFFu);
    out.nNumberOfLinks = info->links;
    out.nFileIndexHigh = static_cast<DWORD>(static_cast<uint64_t>(info->inode) >> 32);
    out.nFileIndexLow = static_cast<DWORD>(static_cast<uint64_t>(info->inode) & 0xFFFFFFFFu);
    *lpFileInformation = out;
    return TRUE;
}

BOOL SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime) {
    auto file = disk_file(hFile);
    if (!file)
        return FALSE;
    // Checked against the access the handle was opened with, because the kernel lets a file's
    // owner change its times even through a read-only descriptor.
    if (!file->can_write()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    timespec times[2];
    // UTIME_OMIT leaves that time as it is, so a null argument changes nothing. futimens takes the
    // access time first and the write time second.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (lpLastAccessTime)
        times[0] = timespec_from_filetime(*lpLastAccessTime);
    if (lpLastWriteTime)
        times[1] = timespec_from_filetime(*lpLastWriteTime);
    if (::futimens(file->fd(), times) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return FALSE;
    }
    return TRUE;
}
