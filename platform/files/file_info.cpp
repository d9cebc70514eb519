/*
 * Translates what Linux reports of a file into the device's terms: attributes, size, FILETIME
 * stamps, identity and link count. The file_info overloads differ only in how they name the file
 * to statx; from_statx then does the conversion for them. The file also converts times between
 * timespec and FILETIME in both directions, and picks the Win32 error for a failed path.
 */
#include "platform/files/file_info.h"

#include "platform/core/errors.h"
#include "platform/files/file_api.h"
#include "platform/files/filetime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace olza {

namespace {
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
} // namespace

// FILETIME counts 100 ns ticks from 1601. The Unix epoch becomes 116444736000000000 ticks, and 250
// ns past a full second adds 2, the remainder being dropped. Times before 1601 have no
// representation and become 0.
FILETIME filetime_from_timespec(const timespec& t) {
    int64_t seconds = static_cast<int64_t>(t.tv_sec) + kSecondsFrom1601To1970;
    uint64_t ticks = seconds < 0 ? 0
                                 : static_cast<uint64_t>(seconds) * kTicksPerSecond +
                                       static_cast<uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// The inverse, exact because a tick is a whole number of nanoseconds. 15000000 ticks give 1 s and
// 500000000 ns, then the seconds are shifted to -11644473599. Dates before 1970 thus have negative
// seconds but nanoseconds that are never negative, as timespec requires.
timespec timespec_from_filetime(const FILETIME& ft) {
    uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    timespec t{};
    t.tv_sec = static_cast<time_t>(static_cast<int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970);
    t.tv_nsec = static_cast<long>((ticks % kTicksPerSecond) * 100);
    return t;
}

namespace files_detail {
namespace {

FileInfo from_statx(const struct statx& st) {
    FileInfo info;
    // Tested first, so a folder without write permission is not reported as read-only. A file is
    // read-only only when owner, group and others all lack the write bit: 0444 is, 0464 is not.
    bool dir = S_ISDIR(st.stx_mode);
    if (dir)
        info.attributes = FILE_ATTRIBUTE_DIRECTORY;
    else if ((st.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        info.attributes = FILE_ATTRIBUTE_READONLY;
    else
        info.attributes = FILE_ATTRIBUTE_NORMAL;
    info.size = dir ? 0 : st.stx_size;
    auto ts = [](const struct statx_timestamp& s) {
        timespec t{};
        t.tv_sec = static_cast<time_t>(s.tv_sec);
        t.tv_nsec = static_cast<long>(s.tv_nsec);
        return filetime_from_timespec(t);
    };
    info.write = ts(st.stx_mtime);
    info.access = ts(st.stx_atime);
    // statx clears STATX_BTIME in the returned mask when the file system keeps no birth time;
    // stx_btime means nothing then.
    info.creation = (st.stx_mask & STATX_BTIME) ? ts(st.stx_btime) : info.write;
    info.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    info.inode = st.stx_ino;
    info.links = st.stx_nlink;
    return info;
}

} // namespace

std::optional<FileInfo> file_info(const std::filesystem::path& host) {
    struct statx st;
    if (::statx(AT_FDCWD, host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;
    return from_statx(st);
}

std::optional<FileInfo> file_info(int fd) {
    struct statx st;
    // AT_EMPTY_PATH makes statx examine the descriptor itself, so a rename or a swapped path
    // cannot change which file is described.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;
    return from_statx(st);
}

// errno is set only when statx itself fails; a pipe, socket or device gives nullopt without
// setting it.
std::optional<FileInfo> plain_file_info(int fd) {
    struct statx st;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 ||
        !(S_ISREG(st.stx_mode) || S_ISDIR(st.stx_mode)))
        return std::nullopt;
    return from_statx(st);
}

std::optional<FileInfo> file_info(int dir, const char* name) {
    struct statx st;
    if (::statx(dir, name, 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;
    return from_statx(st);
}

DWORD missing_error(const std::filesystem::path& host) {
    struct stat st;
    // For a missing /a/b/c, an existing folder /a/b gives ERROR_FILE_NOT_FOUND; if /a/b is missing
    // or is a file, the path is what was not found.
    if (::stat(host.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

DWORD error_for(int err, const std::filesystem::path& host) {
    if (err == ENOENT)
        return missing_error(host);
    // Here a component of the path was no folder, or its links loop, so the path is at fault and
    // not the last name.
    if (err == ENOTDIR || err == ELOOP)
        return ERROR_PATH_NOT_FOUND;
    return win32_error_from_errno(err);
}

} // namespace files_detail
} // namespace olza
