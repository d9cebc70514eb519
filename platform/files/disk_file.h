#pragma once
// Private to platform/files: a file on the device file system behind a HANDLE.

#include "platform/files/file_object.h"

#include <sys/types.h>

#include <mutex>
#include <optional>

namespace olza::files_detail {

class DiskFile final : public FileObject {
public:
    // Takes the descriptor; registered with its access and share mode until destroyed.
    DiskFile(int fd, DWORD access, DWORD share, dev_t device, ino_t inode);
    ~DiskFile() override;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    bool read(void* buffer, DWORD size, DWORD* got) override;
    bool write(const void* buffer, DWORD size, DWORD* written) override;
    bool flush() override;

    // New position, or nullopt with the last error set.
    std::optional<uint64_t> seek(int64_t distance, DWORD method);
    std::optional<uint64_t> size();
    bool set_end();
    int fd() const { return m_fd; }
    bool can_write() const;

private:
    std::mutex m_lock;
    int m_fd{-1};
    // The file pointer, kept here rather than in the descriptor: a seek costs no system call and
    // every read or write is one positional call.
    uint64_t m_position{0};
    DWORD m_access{0};
    DWORD m_share{0};
    dev_t m_device{0};
    ino_t m_inode{0};
};

// Share modes between the handles of this process.
// Registers an open of the file unless it conflicts with one already there.
bool share_acquire(dev_t device, ino_t inode, DWORD access, DWORD share);
void share_release(dev_t device, ino_t inode, DWORD access, DWORD share);
// Whether any handle of this process has the file open.
bool share_is_open(dev_t device, ino_t inode);

} // namespace olza::files_detail
