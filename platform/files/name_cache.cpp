#include "platform/files/name_cache.h"

#include "platform/files/folder_stamps.h"
#include "platform/files/folder_watch.h"

#include "platform/files/path_internal.h"
#include "platform/files/text_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

namespace olza::files_detail {
namespace {

constexpr size_t kMaxFolders = 256;

struct Stamp {
    int64_t mtime = 0;
    int64_t ctime = 0;
    bool operator==(const Stamp&) const = default;
};

using FolderKey = std::pair<dev_t, ino_t>;

struct Listing {
    Stamp stamp;
    int wd = -1;                                                         // watched: see Cache
    std::unordered_map<std::u16string, std::set<std::string>> by_folded; // folded name -> host names

    void add(std::string_view name) {
        if (name != "." && name != ".." && !is_hidden_name(name))
            by_folded[folded(utf8_to_utf16(name))].emplace(name);
    }
    void remove(std::string_view name) {
        auto it = by_folded.find(folded(utf8_to_utf16(name)));
        if (it != by_folded.end() && it->second.erase(std::string(name)) && it->second.empty())
            by_folded.erase(it);
    }
    std::optional<std::string> find(const std::u16string& want) const {
        auto it = by_folded.find(want);
        if (it == by_folded.end())
            return std::nullopt;
        return *it->second.begin(); // the first in byte order
    }
};

// A folder under the process's inotify watch has every name change, by any process, queued by
// the kernel before the changing call returns: its listing is kept exact by applying the queue
// before each look-up, however often and recently the folder changes, and is read once. Other
// folders (no inotify, no watch left, or in a child forked from the process that made the queue,
// which would share it) are trusted by their stamps alone.
struct Cache {
    std::mutex lock;
    std::map<FolderKey, Listing> folders;
    std::unordered_map<int, FolderKey> watched; // watch descriptor -> folder
    int watch = -2;                             // -2: not tried yet, -1: not available
};

Cache& cache() {
    static Cache c;
    return c;
}

std::atomic<unsigned> g_listings{0};

constexpr uint32_t kListingChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF;

void forget_watched(Cache& c) {
    for (const auto& [wd, key] : c.watched)
        c.folders.erase(key);
    c.watched.clear();
}

void stop_watching(Cache& c) {
    if (c.watch >= 0)
        ::close(c.watch);
    c.watch = -1;
    forget_watched(c);
}

void apply(Cache& c, const inotify_event& e) {
    if (e.mask & IN_Q_OVERFLOW) {
        forget_watched(c); // changes were lost: read the folders again
        return;
    }
    auto w = c.watched.find(e.wd);
    if (w == c.watched.end())
        return;
    auto it = c.folders.find(w->second);
    if (it == c.folders.end() || it->second.wd != e.wd) {
        c.watched.erase(w);
        return;
    }
    if (e.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
        c.folders.erase(it);
        c.watched.erase(w);
        return;
    }
    const std::string_view name(e.name, e.len ? ::strnlen(e.name, e.len) : 0);
    if (e.mask & (IN_CREATE | IN_MOVED_TO))
        it->second.add(name);
    else if (e.mask & (IN_DELETE | IN_MOVED_FROM))
        it->second.remove(name);
}

// Applies every queued change to the watched listings. Called with the lock held.
void catch_up(Cache& c) {
    if (forked_from_watcher() && c.watch >= 0)
        stop_watching(c); // the parent's queue: this process no longer reads it
    if (c.watch < 0)
        return;
    alignas(inotify_event) char events[8192];
    for (;;) {
        const ssize_t n = ::read(c.watch, events, sizeof events);
        if (n > 0) {
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                apply(c, *e);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        stop_watching(c); // the queue itself failed: trust the stamps from now on
        return;
    }
}

// A watch on the open folder dir_fd, or -1. Called with the lock held.
int watch_folder(Cache& c, int dir_fd) {
    if (c.watch == -2)
        c.watch = new_watch_queue();
    if (c.watch < 0 || forked_from_watcher())
        return -1;
    // Through the descriptor's own link, so that the folder watched is the one opened.
    const std::string link = "/proc/self/fd/" + std::to_string(dir_fd);
    return ::inotify_add_watch(c.watch, link.c_str(), kListingChanges | IN_ONLYDIR);
}

std::optional<Listing> read_listing(int dir_fd) {
    int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    g_listings.fetch_add(1);
    Listing out;
    while (const dirent* e = ::readdir(dir))
        out.add(e->d_name);
    ::closedir(dir);
    return out;
}

void make_room(Cache& c) {
    if (c.folders.size() < kMaxFolders)
        return;
    for (const auto& [wd, key] : c.watched)
        ::inotify_rm_watch(c.watch, wd);
    c.watched.clear();
    c.folders.clear();
}

} // namespace

std::optional<std::string> find_nocase(int dir_fd, std::u16string_view name) {
    struct stat before;
    if (::fstat(dir_fd, &before) != 0)
        return std::nullopt;
    FolderKey key{before.st_dev, before.st_ino};
    Stamp stamp{ns_of(before.st_mtim), ns_of(before.st_ctim)};
    std::u16string want = folded(name);
    Cache& c = cache();
    {
        std::lock_guard g(c.lock);
        catch_up(c);
        auto it = c.folders.find(key);
        if (it != c.folders.end() && (it->second.wd >= 0 || it->second.stamp == stamp))
            return it->second.find(want);
        if (it != c.folders.end())
            c.folders.erase(it);
        // Watched from before the listing is read: what changes while it is read is queued and
        // applied to it, so the listing is exact whenever the folder last changed.
        if (int wd = watch_folder(c, dir_fd); wd >= 0) {
            catch_up(c);
            auto listing = read_listing(dir_fd);
            if (!listing)
                return std::nullopt;
            make_room(c);
            listing->wd = wd;
            c.watched[wd] = key;
            c.folders.insert_or_assign(key, std::move(*listing));
            catch_up(c);
            it = c.folders.find(key);
            return it != c.folders.end() ? it->second.find(want) : std::nullopt;
        }
    }
    auto listing = read_listing(dir_fd);
    if (!listing)
        return std::nullopt;
    std::optional<std::string> found = listing->find(want);
    struct stat after;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    bool settled = ::fstat(dir_fd, &after) == 0 &&
                   Stamp{ns_of(after.st_mtim), ns_of(after.st_ctim)} == stamp &&
                   ns_of(now) - std::max(stamp.mtime, stamp.ctime) > kRacyNs;
    std::lock_guard g(c.lock);
    if (!settled) {
        c.folders.erase(key);
        return found;
    }
    make_room(c);
    listing->stamp = stamp;
    c.folders.insert_or_assign(key, std::move(*listing));
    return found;
}

unsigned folder_listings_read() {
    return g_listings.load();
}

} // namespace olza::files_detail
