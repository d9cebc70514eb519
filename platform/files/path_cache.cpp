#include "platform/files/path_cache.h"

#include "platform/files/folder_stamps.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <unordered_map>

namespace olza::files_detail {
namespace {

constexpr size_t kMaxPaths = 512;

struct Kept {
    std::filesystem::path host;
    std::vector<FolderStamp> folders;
};

struct PathCache {
    std::mutex lock;
    std::unordered_map<std::string, Kept> paths;
};

PathCache& path_cache() {
    static PathCache c;
    return c;
}

std::atomic<unsigned> g_kept{0};

bool same(const FolderStamp& kept, const struct stat& now) {
    return kept.dev == now.st_dev && kept.ino == now.st_ino && kept.mtime == ns_of(now.st_mtim) &&
           kept.ctime == ns_of(now.st_ctim);
}

} // namespace

std::optional<FolderStamp> stamp_of(int fd, const std::string& path) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return FolderStamp{path, st.st_dev, st.st_ino, ns_of(st.st_mtim), ns_of(st.st_ctim)};
}

std::optional<std::filesystem::path> kept_path(const std::string& key) {
    Kept kept;
    {
        PathCache& c = path_cache();
        std::lock_guard g(c.lock);
        auto it = c.paths.find(key);
        if (it == c.paths.end())
            return std::nullopt;
        kept = it->second;
    }
    for (const FolderStamp& folder : kept.folders) {
        struct stat st;
        if (::fstatat(AT_FDCWD, folder.path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !same(folder, st))
            return std::nullopt;
    }
    return kept.host;
}

void keep_path(std::string key, std::filesystem::path host, std::vector<FolderStamp> folders) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool settled = std::all_of(folders.begin(), folders.end(), [&](const FolderStamp& f) {
        return ns_of(now) - std::max(f.mtime, f.ctime) > kRacyNs;
    });
    if (!settled || folders.empty())
        return;
    PathCache& c = path_cache();
    std::lock_guard g(c.lock);
    if (c.paths.size() >= kMaxPaths)
        c.paths.clear();
    c.paths.insert_or_assign(std::move(key), Kept{std::move(host), std::move(folders)});
    g_kept.fetch_add(1);
}

unsigned paths_kept() {
    return g_kept.load();
}

} // namespace olza::files_detail
