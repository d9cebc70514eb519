#pragma once
// Private to platform/files: resolves a device path on the host one component at a time from the
// descriptor of its base folder (the root or a mount), so that what is finally opened is the
// object the checks saw. No symbolic link is followed blindly: each is read and its target
// walked the same way, and a target that leaves the base, or any name of the platform's own
// hidden files on the way, refuses the path. Opens never block: the final object must be a
// regular file or a folder.

#include "platform/files/file_info.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olza::files_detail {

class HostFd {
public:
    HostFd() = default;
    explicit HostFd(int fd) : m_fd(fd) {}
    ~HostFd() { reset(); }
    HostFd(HostFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    HostFd& operator=(HostFd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }
    void reset();

private:
    int m_fd = -1;
};

// What to do with the final object: open it with these flags (O_ACCMODE, O_CREAT, O_EXCL;
// the walk adds O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC).
struct WalkOpen {
    int flags = 0;
    mode_t mode = 0666;
};

struct Walked {
    std::filesystem::path host;   // base / the device names as found (case of existing entries)
    bool exists = false;          // the final object exists (seen, or opened)
    HostFd fd;                    // the opened final object, when asked and it opened
    int error = 0;                // errno of the final open when it failed
    std::optional<FileInfo> info; // what fd is, when the open already looked (saves a call)
};

// Walks names under base. nullopt with the last error set when the path is refused
// (ERROR_ACCESS_DENIED: leaves the base, meets a hidden name or a special file;
// ERROR_INVALID_NAME: a name with no host spelling; ERROR_PATH_NOT_FOUND: a loop of links).
std::optional<Walked> walk_host(const std::filesystem::path& base, const std::vector<std::u16string>& names,
                                size_t from, const WalkOpen* open);

// For tests: how many walks from the base have been made since the process started.
unsigned walks_from_base();

} // namespace olza::files_detail
