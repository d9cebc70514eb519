#include "platform/files/path_cache.h"

#include "platform/files/folder_stamps.h"
#include "platform/files/folder_watch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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
    bool watched = false; // every folder is watched: no look at their stamps is needed
};

// A change of names in any watched folder, by any process, is queued on `watch` by the kernel
// before the changing call returns; one read that finds the queue empty then stands for a look
// at every stamp. Without the watch (no inotify, no watch left for a folder, or in a child forked
// from the process that made it, which would share its queue) the stamps are looked at.
struct PathCache {
    std::mutex lock;
    std::unordered_map<std::string, Kept> paths;
    int watch = -2; // -2: not tried yet, -1: not available
};

constexpr uint32_t kNameChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

void forget_watched(PathCache& c) {
    std::erase_if(c.paths, [](const auto& entry) { return entry.second.watched; });
}

// Whether nothing has changed in a watched folder since the last look; a change forgets every
// path kept under the watch. Called with the lock held.
bool watched_folders_unchanged(PathCache& c) {
    if (forked_from_watcher() && c.watch >= 0) {
        ::close(c.watch); // the parent's queue: this process no longer reads it
        c.watch = -1;
        forget_watched(c);
    }
    if (c.watch < 0)
        return false;
    alignas(inotify_event) char events[4096];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(c.watch, events, sizeof events);
        if (n > 0) {
            changed = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // The watch itself failed: trust the stamps from now on.
        ::close(c.watch);
        c.watch = -1;
        changed = true;
        break;
    }
    if (changed)
        forget_watched(c);
    return !changed;
}

// Watches every folder of a path about to be kept; false when one cannot be watched.
bool watch_folders(PathCache& c, const std::vector<FolderStamp>& folders) {
    if (c.watch == -2)
        c.watch = new_watch_queue();
    if (c.watch < 0 || forked_from_watcher())
        return false;
    for (const FolderStamp& folder : folders)
        if (::inotify_add_watch(c.watch, folder.path.c_str(), kNameChanges | IN_ONLYDIR | IN_DONT_FOLLOW) < 0)
            return false;
    return true;
}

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
        if (it->second.watched) {
            if (!watched_folders_unchanged(c))
                return std::nullopt;
            return it->second.host;
        }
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
    // Under the watch from here on: what it queued so far came before the stamps looked at now,
    // and a change between the walk and the watch shows in those stamps.
    bool watched = watch_folders(c, folders);
    if (watched) {
        watched_folders_unchanged(c);
        watched =
            c.watch >= 0 && std::all_of(folders.begin(), folders.end(), [](const FolderStamp& f) {
                struct stat st;
                return ::fstatat(AT_FDCWD, f.path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && same(f, st);
            });
    }
    c.paths.insert_or_assign(std::move(key), Kept{std::move(host), std::move(folders), watched});
    g_kept.fetch_add(1);
}

unsigned paths_kept() {
    return g_kept.load();
}

} // namespace olza::files_detail
