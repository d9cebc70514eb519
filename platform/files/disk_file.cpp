/*
 * Implements a disk file behind a handle: positional reads and writes against a file pointer kept
 * in the object, with Win32 access checks and last-error codes. Opens are also entered in one
 * process-wide table keyed by device and inode, where their share modes are compared. An opener
 * first calls share_acquire, then builds a DiskFile with the same four values; its destructor
 * takes the entry out again. The table and each file's pointer have separate mutexes.
 */
#include "platform/files/disk_file.h"

#include "platform/core/errors.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <vector>

namespace olza::files_detail {
namespace {

struct Open {
    DWORD access;
    DWORD share;
};

// Invariant: a file has an entry only while at least one open of it is registered. share_is_open
// relies on this, since it tests for the key alone. Keying by device and inode makes two paths or
// hard links to one file meet in the same entry.
struct ShareTable {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::vector<Open>> files;
};

ShareTable& shares() {
    static ShareTable t;
    return t;
}

// An open without read or write access (attributes only) takes part in no share check.
bool conflicts(const Open& a, const Open& b) {
    constexpr DWORD data = GENERIC_READ | GENERIC_WRITE;
    if (!(a.access & data) || !(b.access & data))
        return false;
    // Checked both ways, since the later open must also tolerate the earlier one. With a
    // registered reader that shares only reading, a second such reader passes, but a writer that
    // shares everything is refused: its GENERIC_WRITE meets a share mode without FILE_SHARE_WRITE.
    auto blocks = [](const Open& x, const Open& y) {
        return ((x.access & GENERIC_READ) && !(y.share & FILE_SHARE_READ)) ||
               ((x.access & GENERIC_WRITE) && !(y.share & FILE_SHARE_WRITE));
    };
    return blocks(a, b) || blocks(b, a);
}

} // namespace

bool share_acquire(dev_t device, ino_t inode, DWORD access, DWORD share) {
    ShareTable& t = shares();
    std::lock_guard g(t.lock);
    auto& opens = t.files[{device, inode}];
    Open fresh{access, share};
    for (const auto& o : opens) {
        if (conflicts(o, fresh)) {
            if (opens.empty())
                t.files.erase({device, inode});
            return false;
        }
    }
    opens.push_back(fresh);
    return true;
}

void share_release(dev_t device, ino_t inode, DWORD access, DWORD share) {
    ShareTable& t = shares();
    std::lock_guard g(t.lock);
    auto it = t.files.find({device, inode});
    if (it == t.files.end())
        return;
    auto& opens = it->second;
    // Equal opens are interchangeable, so removing the first match is enough; the others stay
    // registered for their own handles. Access and share must be the values given to
    // share_acquire.
    for (auto o = opens.begin(); o != opens.end(); ++o) {
        if (o->access == access && o->share == share) {
            opens.erase(o);
            break;
        }
    }
    if (opens.empty())
        t.files.erase(it);
}

bool share_is_open(dev_t device, ino_t inode) {
    ShareTable& t = shares();
    std::lock_guard g(t.lock);
    return t.files.count({device, inode}) != 0;
}

DiskFile::DiskFile(int fd, DWORD access, DWORD share, dev_t device, ino_t inode)
    : m_fd(fd), m_access(access), m_share(share), m_device(device), m_inode(inode) {}

// The entry goes only after the close, so the table does not call a file free while this
// descriptor is still open.
DiskFile::~DiskFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    share_release(m_device, m_inode, m_access, m_share);
}

bool DiskFile::can_write() const {
    return (m_access & GENERIC_WRITE) != 0;
}

bool DiskFile::read(void* buffer, DWORD size, DWORD* got) {
    if (got)
        *got = 0;
    if (!(m_access & GENERIC_READ)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Held for the whole transfer, so two threads reading through one handle get successive ranges
    // and not the same bytes twice.
    std::lock_guard g(m_lock);
    auto* p = static_cast<char*>(buffer);
    DWORD done = 0;
    // A read the tests make fail gives its partial bytes, then the error.
    const auto fault = file_ops::read_fault();
    const DWORD limit = fault ? static_cast<DWORD>(std::min<size_t>(fault->partial, size)) : size;
    // pread may return less than asked, so it is repeated until the limit or the end of the file.
    // Asking 100 bytes at position 50 of a 120-byte file gets 70, then 0: the call succeeds with
    // 70 and the position becomes 120.
    while (done < limit) {
        ssize_t n = ::pread(m_fd, p + done, limit - done, static_cast<off_t>(m_position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The bytes read before the error still count: they are reported and the pointer moves
            // past them.
            m_position += done;
            if (got)
                *got = done;
            SetLastError(win32_error_from_errno(errno));
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    m_position += done;
    if (got)
        *got = done;
    if (fault) {
        SetLastError(win32_error_from_errno(fault->error));
        return false;
    }
    return true;
}

bool DiskFile::write(const void* buffer, DWORD size, DWORD* written) {
    if (written)
        *written = 0;
    if (!can_write()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::lock_guard g(m_lock);
    size_t done = 0;
    bool ok = file_ops::pwrite(m_fd, buffer, size, static_cast<off_t>(m_position), &done);
    // Taken straight after the call, before other code can overwrite errno. The pointer then
    // advances by what was written, on failure too.
    int err = errno;
    m_position += done;
    if (written)
        *written = static_cast<DWORD>(done);
    if (!ok) {
        SetLastError(win32_error_from_errno(err));
        return false;
    }
    return true;
}

bool DiskFile::flush() {
    if (!can_write()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (!file_ops::fsync(m_fd)) {
        SetLastError(win32_error_from_errno(errno));
        return false;
    }
    return true;
}

std::optional<uint64_t> DiskFile::seek(int64_t distance, DWORD method) {
    std::lock_guard g(m_lock);
    int64_t base = 0;
    if (method == FILE_CURRENT) {
        base = static_cast<int64_t>(m_position);
    } else if (method == FILE_END) {
        struct stat st;
        if (::fstat(m_fd, &st) != 0) {
            SetLastError(win32_error_from_errno(errno));
            return std::nullopt;
        }
        base = st.st_size;
    } else if (method != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    // A refused seek leaves the pointer where it was: from position 10, a distance of -11 gives
    // ERROR_NEGATIVE_SEEK and the position stays 10.
    if ((distance < 0 && base + distance < 0)) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return std::nullopt;
    }
    // Compared by subtraction because base + distance could itself overflow. Positions past the
    // end of the file are allowed; the file grows only on a later write or set_end.
    if (distance > 0 && base > std::numeric_limits<off_t>::max() - distance) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    m_position = static_cast<uint64_t>(base + distance);
    return m_position;
}

std::optional<uint64_t> DiskFile::size() {
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return std::nullopt;
    }
    return static_cast<uint64_t>(st.st_size);
}

bool DiskFile::set_end() {
    if (!can_write()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The lock keeps the pointer still while it serves as the new size. At position 100 a 300-byte
    // file is cut to 100; at 500 it is extended with zeros. The pointer does not move.
    std::lock_guard g(m_lock);
    if (!file_ops::truncate(m_fd, static_cast<off_t>(m_position))) {
        SetLastError(win32_error_from_errno(errno));
        return false;
    }
    return true;
}

} // namespace olza::files_detail
