#include "platform/files/name_cache.h"

#include "platform/files/folder_stamps.h"

#include "platform/files/path_internal.h"
#include "platform/files/text_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <map>
#include <mutex>
#include <unordered_map>

namespace olza::files_detail {
namespace {

constexpr size_t kMaxFolders = 256;

struct Stamp {
    int64_t mtime = 0;
    int64_t ctime = 0;
    bool operator==(const Stamp&) const = default;
};

struct Listing {
    Stamp stamp;
    std::unordered_map<std::u16string, std::string> by_folded; // folded name -> host name
};

struct Cache {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, Listing> folders;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::atomic<unsigned> g_listings{0};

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
    while (const dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == ".." || is_hidden_name(name))
            continue;
        auto [it, fresh] = out.by_folded.try_emplace(folded(utf8_to_utf16(name)), name);
        if (!fresh && name < it->second)
            it->second = name;
    }
    ::closedir(dir);
    return out;
}

} // namespace

std::optional<std::string> find_nocase(int dir_fd, std::u16string_view name) {
    struct stat before;
    if (::fstat(dir_fd, &before) != 0)
        return std::nullopt;
    std::pair key{before.st_dev, before.st_ino};
    Stamp stamp{ns_of(before.st_mtim), ns_of(before.st_ctim)};
    std::u16string want = folded(name);
    Cache& c = cache();
    {
        std::lock_guard g(c.lock);
        auto it = c.folders.find(key);
        if (it != c.folders.end() && it->second.stamp == stamp) {
            auto hit = it->second.by_folded.find(want);
            if (hit == it->second.by_folded.end())
                return std::nullopt;
            return hit->second;
        }
    }
    auto listing = read_listing(dir_fd);
    if (!listing)
        return std::nullopt;
    std::optional<std::string> found;
    if (auto hit = listing->by_folded.find(want); hit != listing->by_folded.end())
        found = hit->second;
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
    if (c.folders.size() >= kMaxFolders)
        c.folders.clear();
    listing->stamp = stamp;
    c.folders.insert_or_assign(key, std::move(*listing));
    return found;
}

unsigned folder_listings_read() {
    return g_listings.load();
}

} // namespace olza::files_detail
