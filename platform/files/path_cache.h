#pragma once
// Private to platform/files: device paths that needed the case-insensitive walk, kept with the
// host path they led to and the time stamps of every folder on the way. A kept path is used only
// while every one of those folders is still the same folder with the same stamps, so a change by
// any process (a name added, removed or renamed anywhere on the way) is seen by the very next
// call. Where the kernel can watch the folders (inotify), one look at the watch's queue stands for
// the look at every stamp on each use, and any change there forgets the watched paths; elsewhere
// the stamps are looked at on each use. Stamps too recent to tell a later change from the one they
// show are never kept (see name_cache.h).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace olza::files_detail {

struct FolderStamp {
    std::string path; // on the host, no link on the way
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t mtime = 0;
    int64_t ctime = 0;
};

// The stamp of the open folder `fd` found at `path`; nullopt when it cannot be read.
std::optional<FolderStamp> stamp_of(int fd, const std::string& path);

// The host path kept for `key`, when every folder still has its stamp.
std::optional<std::filesystem::path> kept_path(const std::string& key);
// Keeps a walk's result, unless a stamp is too recent to trust.
void keep_path(std::string key, std::filesystem::path host, std::vector<FolderStamp> folders);

// For tests: how many paths have been kept since the process started.
unsigned paths_kept();

} // namespace olza::files_detail
