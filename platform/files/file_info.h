#pragma once
// Private to platform/files: what the device sees of a host file (attributes, size, times) and
// the error a missing name gets.

#include "platform/core/types.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace olza::files_detail {

struct FileInfo {
    DWORD attributes = 0;
    uint64_t size = 0;
    FILETIME creation{};
    FILETIME access{};
    FILETIME write{};
    dev_t device = 0;
    ino_t inode = 0;
    uint32_t links = 0;
};

// Follows symbolic links; nullopt with errno set.
std::optional<FileInfo> file_info(const std::filesystem::path& host);
std::optional<FileInfo> file_info(int fd);
// file_info(fd) of a regular file or a folder; nullopt for anything else too.
std::optional<FileInfo> plain_file_info(int fd);
// The entry name of the open folder dir, following links.
std::optional<FileInfo> file_info(int dir, const char* name);

// ERROR_FILE_NOT_FOUND when the folder that would hold host exists, else ERROR_PATH_NOT_FOUND.
DWORD missing_error(const std::filesystem::path& host);
// win32_error_from_errno, with a missing name told apart from a missing folder.
DWORD error_for(int err, const std::filesystem::path& host);

} // namespace olza::files_detail
