#include "platform/files/host_walk.h"

#include "platform/core/errors.h"
#include "platform/files/name_cache.h"
#include "platform/files/path_cache.h"
#include "platform/files/path_internal.h"
#include "platform/files/text_util.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace fs = std::filesystem;

namespace olza::files_detail {

void HostFd::reset() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

namespace {

constexpr int kMaxLinks = 40;

std::atomic<unsigned> g_walks{0};

struct Item {
    std::string name;
    bool device = false; // a name of the device path (not of a link's target): it makes the host path
};

std::nullopt_t refuse(DWORD error) {
    SetLastError(error);
    return std::nullopt;
}

std::optional<std::string> link_target(int dir, const std::string& name) {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t n = ::readlinkat(dir, name.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return buffer;
        }
        if (buffer.size() >= 65536)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

bool is_special(int fd) {
    struct stat st;
    return ::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

class Walker {
public:
    Walker(const fs::path& base, const WalkOpen* open) : m_base(base), m_open(open) {}

    std::optional<Walked> run(const std::vector<std::u16string>& names, size_t from) {
        g_walks.fetch_add(1, std::memory_order_relaxed);
        for (size_t i = names.size(); i > from; --i) {
            auto name8 = utf16_to_utf8(names[i - 1]);
            if (!name8)
                return refuse(ERROR_INVALID_NAME);
            m_todo.push_back(Item{std::move(*name8), true});
        }
        m_out.host = m_base;
        HostFd base(::open(m_base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!base) {
            mark_missing(errno);
            return std::move(m_out);
        }
        m_dirs.push_back(std::move(base));
        if (m_todo.empty())
            return finish_base();
        while (!m_todo.empty()) {
            Item item = std::move(m_todo.back());
            m_todo.pop_back();
            if (item.name.empty() || item.name == ".")
                continue;
            if (item.name == "..") {
                // Only a link's target can hold "..": device paths come normalised.
                if (m_dirs.size() == 1)
                    return refuse(ERROR_ACCESS_DENIED);
                m_dirs.pop_back();
                continue;
            }
            if (is_hidden_name(std::string_view(item.name)))
                return refuse(ERROR_ACCESS_DENIED);
            auto step = m_todo.empty() ? last(item) : middle(item);
            if (step != Step::go_on)
                return step == Step::done ? std::optional<Walked>(std::move(m_out)) : std::nullopt;
        }
        return std::move(m_out);
    }

    // Only the last name, in its folder opened already (at host, no link on the way), as the walk
    // takes it; nullopt when the walk from the base must decide (the name is a link, or refused).
    std::optional<Walked> run_last(HostFd folder, fs::path host, const std::u16string& name) {
        auto name8 = utf16_to_utf8(name);
        if (!name8 || name8->empty() || *name8 == "." || *name8 == ".." ||
            is_hidden_name(std::string_view(*name8)))
            return std::nullopt;
        m_keepable = false;
        m_out.host = std::move(host);
        m_dirs.push_back(std::move(folder));
        if (last(Item{std::move(*name8), true}) != Step::done)
            return std::nullopt;
        return std::move(m_out);
    }

    // The folders the walk went through, when its result can be kept.
    std::optional<std::vector<FolderStamp>> folders() {
        if (!m_keepable)
            return std::nullopt;
        return std::move(m_folders);
    }

private:
    enum class Step { go_on, done, refused };

    static Step refused(DWORD error) {
        SetLastError(error);
        return Step::refused;
    }

    int dir() const { return m_dirs.back().get(); }

    // The folder's own entry for a name: the exact spelling, else one equal without regard to case.
    std::string spelling(const Item& item, bool exact_exists) const {
        if (exact_exists)
            return item.name;
        auto other = find_nocase(dir(), utf8_to_utf16(item.name));
        return other ? *other : item.name;
    }

    // The rest of the device names do not exist: they keep the spelling given.
    void mark_missing(int err) {
        m_out.exists = false;
        m_out.error = err;
        for (auto it = m_todo.rbegin(); it != m_todo.rend(); ++it)
            if (it->device)
                m_out.host /= it->name;
        m_todo.clear();
    }

    std::optional<Walked> finish_base() {
        m_out.exists = true;
        if (m_open) {
            m_out.fd = HostFd(::openat(dir(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!m_out.fd)
                m_out.error = errno;
        }
        return std::move(m_out);
    }

    Step missing_step(const Item& item, const std::string& name, int err) {
        if (item.device)
            m_out.host /= name;
        mark_missing(err);
        return Step::done;
    }

    // Queues a link's target in place of the link.
    Step follow(const std::string& name) {
        m_keepable = false; // the kept path must have no link on the way
        if (++m_links > kMaxLinks)
            return refused(ERROR_PATH_NOT_FOUND);
        auto target = link_target(dir(), name);
        if (!target)
            return refused(ERROR_ACCESS_DENIED);
        fs::path t(*target);
        if (t.is_absolute()) {
            // Absolute targets are fine only while they stay under the base's real folder.
            std::error_code ec;
            fs::path real_base = fs::canonical(m_base, ec);
            if (ec)
                return refused(ERROR_ACCESS_DENIED);
            fs::path rel = t.lexically_normal().lexically_relative(real_base);
            if (rel.empty() || *rel.begin() == "..")
                return refused(ERROR_ACCESS_DENIED);
            while (m_dirs.size() > 1)
                m_dirs.pop_back();
            t = rel;
        }
        std::vector<Item> more;
        for (const auto& part : t)
            more.push_back(Item{part.string(), false});
        m_todo.insert(m_todo.end(), more.rbegin(), more.rend());
        return Step::go_on;
    }

    // The folder about to decide a name's spelling, stamped before it does.
    void stamp_folder() {
        if (!m_keepable)
            return;
        auto stamp = stamp_of(dir(), m_out.host.string());
        if (stamp)
            m_folders.push_back(std::move(*stamp));
        else
            m_keepable = false;
    }

    Step middle(const Item& item) {
        stamp_folder();
        constexpr int flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(dir(), item.name.c_str(), flags);
        std::string name = item.name;
        if (fd < 0 && errno == ENOENT) {
            name = spelling(item, false);
            fd = name == item.name ? -1 : ::openat(dir(), name.c_str(), flags);
            if (fd < 0 && name == item.name)
                errno = ENOENT;
        }
        if (fd >= 0) {
            if (item.device)
                m_out.host /= name;
            m_dirs.emplace_back(fd);
            return Step::go_on;
        }
        int err = errno;
        if (err == ENOTDIR || err == ELOOP) {
            struct stat st;
            if (::fstatat(dir(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
                if (item.device)
                    m_out.host /= name;
                return follow(name);
            }
        }
        return missing_step(item, name, err);
    }

    Step last(const Item& item) {
        stamp_folder();
        if (!m_open)
            return look(item);
        int base_flags = m_open->flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        // Never create before the case-insensitive look-up: "A.TXT" may be there as "a.txt".
        int fd = ::openat(dir(), item.name.c_str(), base_flags & ~(O_CREAT | O_EXCL));
        std::string name = item.name;
        if (fd < 0 && errno == ENOENT) {
            name = spelling(item, false);
            fd = ::openat(dir(), name.c_str(), base_flags, m_open->mode);
        } else if (fd >= 0 && (m_open->flags & O_CREAT) && (m_open->flags & O_EXCL)) {
            ::close(fd);
            fd = -1;
            errno = EEXIST;
        }
        if (fd < 0) {
            int err = errno;
            if (err == ELOOP || err == EEXIST) {
                struct stat st;
                if (::fstatat(dir(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
                    if (item.device)
                        m_out.host /= name;
                    return follow(name);
                }
            }
            if (err == ENXIO) // a pipe nobody reads, a device: the device has only files and folders
                return refused(ERROR_ACCESS_DENIED);
            if (item.device)
                m_out.host /= name;
            m_out.exists = err != ENOENT;
            m_out.error = err;
            return Step::done;
        }
        HostFd opened(fd);
        if (is_special(fd))
            return refused(ERROR_ACCESS_DENIED);
        int status = ::fcntl(fd, F_GETFL);
        if (status >= 0)
            ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
        if (item.device)
            m_out.host /= name;
        m_out.exists = true;
        m_out.fd = std::move(opened);
        return Step::done;
    }

    Step look(const Item& item) {
        struct stat st;
        std::string name = item.name;
        int rc = ::fstatat(dir(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
        if (rc != 0 && errno == ENOENT) {
            name = spelling(item, false);
            rc = name == item.name ? -1 : ::fstatat(dir(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
            if (rc != 0 && name == item.name)
                errno = ENOENT;
        }
        int err = errno;
        if (item.device)
            m_out.host /= name;
        if (rc == 0 && S_ISLNK(st.st_mode))
            return follow(name);
        m_out.exists = rc == 0;
        if (rc != 0)
            m_out.error = err;
        return Step::done;
    }

    fs::path m_base;
    const WalkOpen* m_open;
    bool m_keepable = true;
    std::vector<FolderStamp> m_folders;
    Walked m_out;
    std::vector<Item> m_todo;
    std::vector<HostFd> m_dirs;
    int m_links = 0;
};

} // namespace

namespace {

std::atomic<bool> g_no_openat2{false};

// Opens a host path that has no link on the way: the kernel refuses any link (and with it every
// way out of the base), so what opens is the object the names lead to. nullopt where that fails.
std::optional<Walked> open_host(fs::path host, const WalkOpen* open) {
    if (g_no_openat2.load(std::memory_order_relaxed))
        return std::nullopt;
    Walked out;
    out.host = std::move(host);
    open_how how{};
    how.flags = open ? static_cast<uint64_t>(open->flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)
                     : static_cast<uint64_t>(O_PATH | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = ::syscall(SYS_openat2, AT_FDCWD, out.host.c_str(), &how, sizeof how);
    if (fd < 0) {
        if (errno == ENOSYS || errno == EPERM)
            g_no_openat2.store(true, std::memory_order_relaxed);
        return std::nullopt;
    }
    HostFd opened(static_cast<int>(fd));
    // One look serves both the check and the caller, who would look again at once.
    std::optional<FileInfo> info = plain_file_info(opened.get());
    if (!info)
        return std::nullopt; // the walk refuses it with the proper error
    out.exists = true;
    if (open) {
        out.fd = std::move(opened); // O_NONBLOCK means nothing to a regular file or a folder
        out.info = info;
    }
    return out;
}

// The common case in one call: every name as given, no link anywhere on the host path; anything
// else (another case, a link, a missing name) takes the kept paths or the walk.
std::optional<Walked> direct(const fs::path& base, const std::vector<std::u16string>& names, size_t from,
                             const WalkOpen* open) {
    // Joined as text and made a path once: each append to a path would split it again.
    std::string host = base.native();
    for (size_t i = from; i < names.size(); ++i) {
        auto name8 = utf16_to_utf8(names[i]);
        if (!name8)
            return std::nullopt;
        if (!host.empty() && host.back() != '/')
            host += '/';
        host += *name8;
    }
    return open_host(fs::path(std::move(host)), open);
}

// Opens a host folder that has no link on the way, as open_host does; -1 where that fails.
HostFd open_host_folder(const fs::path& host) {
    if (g_no_openat2.load(std::memory_order_relaxed))
        return HostFd();
    open_how how{};
    how.flags = static_cast<uint64_t>(O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = ::syscall(SYS_openat2, AT_FDCWD, host.c_str(), &how, sizeof how);
    return HostFd(fd < 0 ? -1 : static_cast<int>(fd));
}

// What a kept path is kept under: the base and the names as given.
std::string path_key(const fs::path& base, const std::vector<std::u16string>& names, size_t from) {
    size_t length = base.native().size();
    for (size_t i = from; i < names.size(); ++i)
        length += 1 + names[i].size() * sizeof(char16_t);
    std::string key;
    key.reserve(length);
    key = base.native();
    for (size_t i = from; i < names.size(); ++i) {
        key += '\0';
        key.append(reinterpret_cast<const char*>(names[i].data()), names[i].size() * sizeof(char16_t));
    }
    return key;
}

// The last name's step of the walk in its folder, the folder opened by its kept path or as
// given in one call; nullopt where the walk from the base must decide (the folder is the base, or
// does not open so, or the name is a link).
std::optional<Walked> in_folder(const fs::path& base, const std::vector<std::u16string>& names, size_t from,
                                const WalkOpen* open) {
    if (names.size() <= from + 1)
        return std::nullopt;
    const std::vector<std::u16string> folder_names(names.begin(), names.end() - 1);
    HostFd folder;
    fs::path host;
    if (auto kept = kept_path(path_key(base, folder_names, from))) {
        host = std::move(*kept);
        folder = open_host_folder(host);
    }
    if (!folder) {
        host = base;
        for (size_t i = from; i + 1 < names.size(); ++i) {
            auto name8 = utf16_to_utf8(names[i]);
            if (!name8)
                return std::nullopt;
            host /= *name8;
        }
        folder = open_host_folder(host);
    }
    if (!folder)
        return std::nullopt;
    return Walker(base, open).run_last(std::move(folder), std::move(host), names.back());
}

} // namespace

std::optional<Walked> walk_host(const fs::path& base, const std::vector<std::u16string>& names, size_t from,
                                const WalkOpen* open) {
    // Creating opens never take the direct open: it would create before the case-insensitive look-up.
    const bool creates = open && (open->flags & O_CREAT);
    std::string key;
    if (!creates) {
        // A kept path first: a name in another case would only fail the direct open.
        key = path_key(base, names, from);
        if (auto host = kept_path(key))
            if (auto quick = open_host(std::move(*host), open))
                return quick;
        if (auto quick = direct(base, names, from, open))
            return quick;
    }
    // A name made or missing in a folder that opens in one call. A name found there in another
    // case takes the walk, which keeps its path for the next call.
    if (auto quick = in_folder(base, names, from, open); quick && (creates || !quick->exists))
        return quick;
    Walker walker(base, open);
    auto out = walker.run(names, from);
    if (!creates && out && out->exists)
        if (auto folders = walker.folders())
            keep_path(std::move(key), out->host, std::move(*folders));
    return out;
}

unsigned walks_from_base() {
    return g_walks.load();
}

} // namespace olza::files_detail
