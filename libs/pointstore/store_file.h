#pragma once
// One store file opened for the duration of one call. Closed when the object goes.
//
// Files opened for writing go through the platform's file calls, so that the fault seam sees
// every write. Files opened only for reading are opened on the host file that the device path
// maps to, with the mapping kept between calls: the platform resolves every component of a
// path on every open (some twenty lstat calls here), which alone would cost more than a whole
// record read may take. A mapping whose file has gone is looked up again.

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olza::pointstore {

class StoreFile {
public:
    enum class Mode {
        read,             // existing file, read only (see below)
        update,           // existing file, read and write
        update_or_create, // read and write, created when missing
        create,           // created anew (emptied when it exists)
    };

    StoreFile() = default;
    static StoreFile open(std::u16string_view path, Mode mode);
    ~StoreFile();
    StoreFile(StoreFile&& other) noexcept;
    StoreFile& operator=(StoreFile&& other) noexcept;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    explicit operator bool() const { return m_handle != nullptr || m_fd >= 0; }

    // Reads up to size bytes at offset; *got says how many arrived (fewer at the end of the
    // file). false on an I/O error.
    bool read_at(uint64_t offset, void* data, size_t size, size_t* got);
    // true only when all size bytes arrived.
    bool read_exact(uint64_t offset, void* data, size_t size);
    bool write_at(uint64_t offset, const void* data, size_t size);
    std::optional<uint64_t> size();
    bool truncate(uint64_t size);

    // Rewrites a record in place; when the write fails the old bytes are put back, so that a
    // failed call leaves the old record rather than a mix.
    bool replace(uint64_t offset, const void* old_bytes, const void* new_bytes, size_t size);
    // Appends a record of record_size bytes at the next whole record position and returns its
    // index; a failed append is cut off again. A torn tail left by an earlier failure is
    // skipped, so every record keeps starting at index times its size.
    std::optional<int32_t> append_record(const void* data, size_t record_size);
    // Appends raw bytes at the end; returns their offset.
    std::optional<int32_t> append_bytes(const void* data, size_t size);

private:
    explicit StoreFile(HANDLE handle) : m_handle(handle) {}
    explicit StoreFile(int fd) : m_fd(fd) {}
    static StoreFile open_for_reading(std::u16string_view path);
    bool seek(uint64_t offset);
    HANDLE m_handle = nullptr; // written files
    int m_fd = -1;             // files only read
};

// Whether a file (not a folder) exists at the device path.
bool file_exists(std::u16string_view path);

} // namespace olza::pointstore
