/*
 * Reports the size and free space of the host file system behind a device folder, found through
 * the same mapping as file opens. A figure set for tests lies in a locked state of its own and
 * replaces the free counts after the real ones are read, so a missing folder fails with or without
 * it.
 */
#include "platform/files/disk.h"

#include "platform/files/path_internal.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <mutex>

using namespace olza::files_detail;

namespace olza {
namespace {

struct Override {
    std::mutex lock;
    std::optional<uint64_t> free_bytes;
};

Override& override_state() {
    static Override o;
    return o;
}

} // namespace

void set_free_space_override(std::optional<uint64_t> free_bytes) {
    Override& o = override_state();
    std::lock_guard g(o.lock);
    o.free_bytes = free_bytes;
}

} // namespace olza

BOOL GetDiskFreeSpaceEx(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                        PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    auto m =
        map_path(lpDirectoryName ? std::u16string_view(lpDirectoryName) : std::u16string_view(u"\\"), false);
    if (!m)
        return FALSE;
    struct stat st;
    // The mapping succeeds for names that do not exist yet, so the folder is checked here.
    if (::stat(m->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct statvfs vfs;
    if (::statvfs(m->host.c_str(), &vfs) != 0) {
        SetLastError(olza::win32_error_from_errno(errno));
        return FALSE;
    }
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    uint64_t total = static_cast<uint64_t>(vfs.f_blocks) * unit;
    // f_bavail leaves out the blocks reserved for privileged users; f_bfree counts them.
    uint64_t avail = static_cast<uint64_t>(vfs.f_bavail) * unit;
    uint64_t free = static_cast<uint64_t>(vfs.f_bfree) * unit;
    {
        auto& o = olza::override_state();
        std::lock_guard g(o.lock);
        if (o.free_bytes) {
            avail = free = *o.free_bytes;
            // Keeps free within total: 8 GB set on a 4 GB disk reports 8 GB for both.
            total = std::max(total, free);
        }
    }
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = avail;
    if (lpTotalNumberOfBytes)
        lpTotalNumberOfBytes->QuadPart = total;
    if (lpTotalNumberOfFreeBytes)
        lpTotalNumberOfFreeBytes->QuadPart = free;
    return TRUE;
}
