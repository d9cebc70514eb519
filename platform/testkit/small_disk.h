#pragma once
// A small file system for full-disk tests: a tmpfs of a given size mounted over a host folder for
// as long as the object lives (the folder's own content is hidden meanwhile). Mounting needs
// root; where it is refused, usable() is false and why() says so, for the test to skip.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::testkit {

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, size_t bytes) : m_folder(folder) {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("olza-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            m_why = std::string("cannot mount a small tmpfs (") + std::strerror(errno) + ")";
        else
            m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool usable() const { return m_mounted; }
    const std::string& why() const { return m_why; }

    // Fills the disk with a file of its own until about `left` bytes stay free.
    void fill_leaving(size_t left) {
        const auto filler = m_folder / ".filler";
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && static_cast<size_t>(st.st_size) > left)
            (void)::ftruncate(fd, st.st_size - static_cast<off_t>(left));
        ::close(fd);
    }

    size_t free_bytes() const {
        struct statvfs s {};
        return ::statvfs(m_folder.c_str(), &s) == 0 ? static_cast<size_t>(s.f_bavail) * s.f_frsize : 0;
    }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
    std::string m_why;
};

} // namespace olza::testkit
