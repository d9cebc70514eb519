/*
 * Turns device paths into host paths and back. A device path is split into components, matched
 * against the deepest mount that covers it, or else the root, and the components left over are
 * walked on the host. The root and mounts sit in one locked state; look-ups read a shared
 * immutable snapshot of it, so a slow walk holds no lock. Changes to the root or mounts drop the
 * snapshot, and the next look-up first runs prepare(), which fills in defaults, adds the program
 * folder's mount and makes the folders needed.
 */
#include "platform/files/device_root.h"

#include "platform/core/errors.h"
#include "platform/files/host_walk.h"
#include "platform/files/path_internal.h"
#include "platform/files/text_util.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace olza {
namespace files_detail {
namespace {

constexpr std::u16string_view kProgramFolder = u"\\Disk\\Program Files\\olza";

struct Mount {
    std::vector<std::u16string> components; // as given, for display
    fs::path host;
    bool read_only = false;
};

// Never changed once built: a look-up keeps its pointer to the end and sees one consistent set of
// mounts, even if another thread mounts something meanwhile.
struct Snapshot {
    fs::path root;
    std::vector<Mount> mounts;
};

// The lock guards every field but generation, which is atomic so that it can be read without it.
struct State {
    std::mutex lock;
    std::optional<fs::path> root;
    // False makes prepare() create the root and the mounts' parent folders again.
    bool root_prepared = false;
    std::optional<fs::path> program_host;
    // False makes prepare() put program_host into the mounts, over an earlier mount of that
    // folder.
    bool program_mounted = false;
    std::vector<Mount> mounts;
    std::atomic<uint64_t> generation{1};
    // The root and mounts as every path look-up reads them, made again only after they change:
    // a copy per look-up cost each file open several allocations.
    std::shared_ptr<const Snapshot> snapshot;
};

State& state() {
    static State s;
    return s;
}

fs::path absolute_normal(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    if (ec)
        a = p;
    a = a.lexically_normal();
    // "/srv/dev/" normalises with an empty last name, so its parent "/srv/dev" is taken; "/" has
    // no relative part and stays as it is.
    if (a.has_relative_path() && a.filename().empty())
        a = a.parent_path();
    return a;
}

std::vector<std::string> parts_of(const fs::path& p) {
    std::vector<std::string> out;
    for (const auto& part : p.relative_path()) {
        std::string s = part.string();
        if (!s.empty())
            out.push_back(std::move(s));
    }
    return out;
}

// Compares whole names, so "/srv/dev2" is not within "/srv/dev". A path is within itself, and
// everything is within "/", which has no parts.
bool is_within(const fs::path& p, const fs::path& base) {
    auto pp = parts_of(p);
    auto bp = parts_of(base);
    if (bp.size() > pp.size())
        return false;
    for (size_t i = 0; i < bp.size(); ++i)
        if (pp[i] != bp[i])
            return false;
    return true;
}

// Refuses control characters and those Windows bars from file names. Separators need no case here,
// since the path is split before its parts are tested.
bool valid_char(char16_t c) {
    if (c < 0x20)
        return false;
    switch (c) {
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'|':
    case u'?':
    case u'*':
        return false;
    default:
        return true;
    }
}

// Splits a device path at '\' and '/', drops "." and applies ".." lexically, never above "\".
bool parse_device_path(std::u16string_view path, std::vector<std::u16string>& out, DWORD& error) {
    out.clear();
    if (path.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    // One allocation for the list of a usual path, not one per name that outgrows it.
    const auto separators =
        std::count_if(path.begin(), path.end(), [](char16_t c) { return c == u'\\' || c == u'/'; });
    // "\Disk\A.DAT" has two separators and reserves three places. The cap keeps a long run of
    // separators from reserving a place for each.
    out.reserve(std::min<size_t>(1 + static_cast<size_t>(separators), 16));
    size_t i = 0;
    // The bound includes path.size() so that a trailing separator ends in one empty part, which is
    // skipped; after the last part i is size() + 1 and the loop ends.
    while (i <= path.size()) {
        size_t j = i;
        while (j < path.size() && path[j] != u'\\' && path[j] != u'/')
            ++j;
        std::u16string_view part = path.substr(i, j - i);
        if (part.empty() || part == u".") {
            // nothing
        } else if (part == u"..") {
            // At the root ".." is dropped without an error: "\A\..\..\B" gives just "B".
            if (!out.empty())
                out.pop_back();
        } else {
            for (char16_t c : part) {
                if (!valid_char(c)) {
                    error = ERROR_INVALID_NAME;
                    return false;
                }
            }
            out.emplace_back(part);
        }
        i = j + 1;
    }
    return true;
}

// A variable that is set but empty counts as unset, and the next choice is tried.
fs::path default_root() {
    if (const char* env = std::getenv("OLZA_DEVICE_ROOT"); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "olza" / "device";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "olza" / "device";
    return fs::temp_directory_path() / "olza-device";
}

fs::path default_program_host() {
    if (const char* env = std::getenv("OLZA_BIN_DIR"); env && *env)
        return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Picks the existing entry of dir whose name equals name without regard to case; the exact
// spelling wins, then the first in byte order so that the choice never depends on readdir.
std::optional<std::string> find_entry(const fs::path& dir, const std::string& name8,
                                      std::u16string_view name) {
    struct stat st;
    // A name stored exactly as given costs one call and no scan of the folder. lstat does not
    // follow links, so a dangling link counts as an existing entry too.
    if (::lstat((dir / name8).c_str(), &st) == 0)
        return name8;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::string entry = it->path().filename().string();
        // With "data" and "Data" both stored and "DATA" asked for, "Data" wins, as 'D' (0x44)
        // sorts before 'd' (0x64).
        if (equal_nocase(utf8_to_utf16(entry), name) && (!best || entry < *best))
            best = entry;
    }
    return best;
}

std::optional<fs::path> resolve_under(const fs::path& base, const std::vector<std::u16string>& comps,
                                      size_t from, size_t to) {
    // Maps the components from up to, but not including, to. After the first missing one nothing
    // below it can exist, so the rest are appended as given without look-ups. A missing component
    // is no failure; nullopt means that a name has no UTF-8 form.
    fs::path cur = base;
    bool exists = true;
    for (size_t i = from; i < to; ++i) {
        auto name8 = utf16_to_utf8(comps[i]);
        if (!name8)
            return std::nullopt;
        if (exists) {
            auto found = find_entry(cur, *name8, comps[i]);
            if (found) {
                cur /= *found;
                continue;
            }
            exists = false;
        }
        cur /= *name8;
    }
    return cur;
}

// Follows every symbolic link in an absolute path as the kernel would, a dangling last one
// too (creating through it would land at its target); nullopt on a loop.
std::optional<fs::path> real_path(const fs::path& p) {
    std::vector<std::string> todo;
    for (const auto& part : p.relative_path())
        todo.push_back(part.string());
    // Used as a stack: reversed, the next component to resolve is at the back.
    std::reverse(todo.begin(), todo.end());
    fs::path cur = "/";
    int links = 0;
    bool exists = true;
    while (!todo.empty()) {
        std::string c = std::move(todo.back());
        todo.pop_back();
        if (c.empty() || c == ".")
            continue;
        // The links in cur are already resolved, so its parent is the real one, as the kernel
        // would find it.
        if (c == "..") {
            cur = cur.parent_path();
            continue;
        }
        fs::path next = cur / c;
        if (exists) {
            struct stat st;
            if (::lstat(next.c_str(), &st) != 0) {
                exists = false;
            } else if (S_ISLNK(st.st_mode)) {
                // Links are counted over the whole path, not per component; more than 40, the
                // kernel's own limit, is taken for a loop.
                if (++links > 40)
                    return std::nullopt;
                std::error_code ec;
                fs::path target = fs::read_symlink(next, ec);
                if (ec)
                    return std::nullopt;
                // An absolute target starts again from "/"; a relative one goes on from cur, the
                // folder that holds the link.
                if (target.is_absolute())
                    cur = "/";
                std::vector<std::string> more;
                for (const auto& part : target.relative_path())
                    more.push_back(part.string());
                // Pushed in reverse so that the target's first part comes next: with "x" still to
                // do and a link to "a/b", the stack becomes x, b, a and resolves as a/b/x.
                todo.insert(todo.end(), more.rbegin(), more.rend());
                continue;
            }
        }
        cur = std::move(next);
    }
    return cur;
}

// Called with the lock held: the root folder exists, with the folders that lead to each mount.
void prepare(State& s) {
    // The defaults are read from the environment only here, at first use, so a root or program
    // folder set earlier takes their place.
    if (!s.root) {
        s.root = absolute_normal(default_root());
        s.snapshot.reset();
    }
    if (!s.program_mounted) {
        if (!s.program_host)
            s.program_host = absolute_normal(default_program_host());
        std::vector<std::u16string> comps;
        DWORD error = 0;
        parse_device_path(kProgramFolder, comps, error);
        bool replaced = false;
        for (auto& m : s.mounts) {
            // A mount already at the program folder is taken over and made read-only instead of
            // being listed twice; two mounts of equal depth would leave the choice to their order.
            if (m.components.size() == comps.size() &&
                std::equal(comps.begin(), comps.end(), m.components.begin(), equal_nocase)) {
                m.host = *s.program_host, m.read_only = true, replaced = true;
            }
        }
        if (!replaced)
            s.mounts.push_back(Mount{comps, *s.program_host, true});
        s.program_mounted = true;
        // The mount may be new, so the folders leading to it are made below in this same call.
        s.root_prepared = false;
        s.snapshot.reset();
    }
    if (s.root_prepared)
        return;
    std::error_code ec;
    fs::create_directories(*s.root, ec);
    for (const auto& m : s.mounts) {
        // A mount of one component, such as "\Card", lies directly in the root, made just above.
        if (m.components.size() < 2)
            continue;
        // Only the parent is made: for "\Disk\Program Files\olza" that is "Disk/Program Files".
        // Going through resolve_under() reuses a stored "disk" instead of making a second "Disk"
        // beside it.
        if (auto parent = resolve_under(*s.root, m.components, 0, m.components.size() - 1))
            fs::create_directories(*parent, ec);
    }
    s.root_prepared = true;
}

std::shared_ptr<const Snapshot> snapshot() {
    State& s = state();
    std::lock_guard g(s.lock);
    // Must come before the test below: it sets s.root, which is read there, and may drop the
    // snapshot.
    prepare(s);
    if (!s.snapshot)
        s.snapshot = std::make_shared<const Snapshot>(Snapshot{*s.root, s.mounts});
    return s.snapshot;
}

// Both lists must hold at least n names; callers compare the sizes first.
bool same_components(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!equal_nocase(a[i], b[i]))
            return false;
    return true;
}

} // namespace

bool is_hidden_name(std::u16string_view name) {
    constexpr std::u16string_view prefix = u".olza-";
    return name.size() >= prefix.size() && equal_nocase(name.substr(0, prefix.size()), prefix);
}

bool is_hidden_name(std::string_view host_name) {
    // The prefix is six ASCII characters, one byte each in UTF-8, so the first six bytes decide.
    return is_hidden_name(utf8_to_utf16(host_name.substr(0, 6)));
}

uint64_t device_root_generation() {
    return state().generation.load();
}

namespace {

// Maps and, when open is given, opens in the same walk.
std::optional<MappedPath> locate(std::u16string_view device_path, bool for_write, const WalkOpen* open,
                                 Walked* walked) {
    std::vector<std::u16string> comps;
    DWORD error = 0;
    if (device_path.find(u'\0') != std::u16string_view::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    if (!parse_device_path(device_path, comps, error)) {
        SetLastError(error);
        return std::nullopt;
    }
    // Tested after "." and ".." are applied, on every component and for reading as well, so
    // neither a hidden file nor anything below a hidden folder can be named.
    for (const auto& c : comps) {
        if (is_hidden_name(c)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return std::nullopt;
        }
    }
    // Held until the walk is done, because best and base point into it.
    const auto snap = snapshot();
    const Mount* best = nullptr;
    // The deepest mount wins: with mounts at "\Disk" and "\Disk\Program Files\olza", the path
    // "\Disk\Program Files\olza\A.DAT" goes to the second, from is 3 and only "A.DAT" is walked on
    // its host folder.
    for (const auto& m : snap->mounts) {
        if (m.components.size() <= comps.size() &&
            same_components(m.components, comps, m.components.size()) &&
            (!best || m.components.size() > best->components.size()))
            best = &m;
    }
    const fs::path& base = best ? best->host : snap->root;
    size_t from = best ? best->components.size() : 0;
    bool read_only = best && best->read_only;
    // Refused before the walk, so a write into a read-only mount never reaches the host's files.
    if (for_write && read_only) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    auto found = walk_host(base, comps, from, open);
    if (!found)
        return std::nullopt;
    // Nothing was left to walk: the path names the root or a mount's own folder.
    bool fixed = from == comps.size();
    // The host path goes to the mapping only: a copy for the walk would cost every open its
    // allocations, and the callers read it from the mapping.
    MappedPath out{std::move(found->host), std::move(comps), read_only, fixed};
    if (walked) {
        *walked = std::move(*found);
        // A moved-from path has an unspecified value; clearing it makes it surely empty.
        walked->host.clear();
    }
    return out;
}

} // namespace

std::optional<MappedPath> map_path(std::u16string_view device_path, bool for_write) {
    return locate(device_path, for_write, nullptr, nullptr);
}

std::optional<MappedPath> open_path(std::u16string_view device_path, bool for_write, const WalkOpen& open,
                                    Walked& walked) {
    return locate(device_path, for_write, &open, &walked);
}

// Finds the mounts lying directly in the given folder, which a listing of the host folder need not
// show. For {"Disk"} a mount at "\Disk\Card" is returned as "Card", spelled as it was mounted, but
// one at "\Disk\A\B" is not.
std::vector<std::pair<std::u16string, fs::path>> mounts_in(const std::vector<std::u16string>& components) {
    const auto snap = snapshot();
    std::vector<std::pair<std::u16string, fs::path>> out;
    for (const auto& m : snap->mounts) {
        if (m.components.size() == components.size() + 1 &&
            same_components(m.components, components, components.size()))
            out.emplace_back(m.components.back(), m.host);
    }
    return out;
}

} // namespace files_detail

using namespace files_detail;

fs::path device_root() {
    return snapshot()->root;
}

// The mounts stay; their parent folders are made under the new root at the next look-up. The
// raised generation lets holders of earlier results notice that the root has changed.
void set_device_root(const fs::path& host_dir) {
    State& s = state();
    std::lock_guard g(s.lock);
    s.root = absolute_normal(host_dir);
    s.root_prepared = false;
    s.snapshot.reset();
    s.generation.fetch_add(1);
}

std::u16string program_folder_device_path() {
    return std::u16string(kProgramFolder);
}

fs::path program_folder_host() {
    State& s = state();
    std::lock_guard g(s.lock);
    prepare(s);
    return *s.program_host;
}

void set_program_folder(const fs::path& host_dir) {
    State& s = state();
    std::lock_guard g(s.lock);
    s.program_host = absolute_normal(host_dir);
    // The next prepare() swaps the new host folder into the mount and drops the snapshot; until
    // then nothing else has to change.
    s.program_mounted = false;
}

void mount(std::u16string_view device_folder, const fs::path& host_dir, bool read_only) {
    std::vector<std::u16string> comps;
    DWORD error = 0;
    // The root itself is never a mount; a malformed folder name cannot be reached anyway.
    if (device_folder.find(u'\0') != std::u16string_view::npos ||
        !parse_device_path(device_folder, comps, error) || comps.empty())
        return;
    State& s = state();
    std::lock_guard g(s.lock);
    // Puts the program folder's mount in the list first. Without this, a mount given for that
    // folder would be overwritten when prepare() ran later.
    prepare(s);
    Mount fresh{comps, absolute_normal(host_dir), read_only};
    for (auto& m : s.mounts) {
        if (m.components.size() == comps.size() && same_components(m.components, comps, comps.size())) {
            m = std::move(fresh);
            s.root_prepared = false;
            s.snapshot.reset();
            return;
        }
    }
    s.mounts.push_back(std::move(fresh));
    s.root_prepared = false;
    s.snapshot.reset();
}

void unmount(std::u16string_view device_folder) {
    std::vector<std::u16string> comps;
    DWORD error = 0;
    if (!parse_device_path(device_folder, comps, error))
        return;
    State& s = state();
    std::lock_guard g(s.lock);
    // An empty list, from "\", matches nothing, since no mount has zero components. The program
    // folder's mount, once removed, comes back only after set_program_folder() clears
    // program_mounted.
    std::erase_if(s.mounts, [&](const Mount& m) {
        return m.components.size() == comps.size() && same_components(m.components, comps, comps.size());
    });
    s.snapshot.reset();
}

std::optional<fs::path> map_device_path(std::u16string_view device_path, bool for_write) {
    auto mapped = map_path(device_path, for_write);
    if (!mapped)
        return std::nullopt;
    return std::move(mapped->host);
}

std::optional<std::u16string> device_path_of(const fs::path& host_path) {
    const auto snap_ptr = snapshot();
    const Snapshot& snap = *snap_ptr;
    // Finds the deepest base that holds p and puts its device name in place of the base's host
    // parts. With real set, the bases have their links resolved too, to match a resolved p.
    auto attempt = [&](const fs::path& p, bool real) -> std::optional<std::u16string> {
        const std::vector<std::u16string>* best_comps = nullptr;
        static const std::vector<std::u16string> none;
        fs::path best_base;
        size_t best_len = 0;
        bool found = false;
        auto consider = [&](const fs::path& base0, const std::vector<std::u16string>& comps) {
            fs::path base = base0;
            if (real) {
                auto r = real_path(base0);
                // A base whose links cannot be resolved is passed over; the others are still
                // tried.
                if (!r)
                    return;
                base = *r;
            }
            size_t len = parts_of(base).size();
            // On equal length the first one considered stays, so the root wins over a mount of the
            // same host folder.
            if (is_within(p, base) && (!found || len > best_len)) {
                found = true, best_len = len, best_base = base, best_comps = &comps;
            }
        };
        consider(snap.root, none);
        for (const auto& m : snap.mounts)
            consider(m.host, m.components);
        if (!found)
            return std::nullopt;
        std::u16string out;
        for (const auto& c : *best_comps) {
            out.push_back(u'\\');
            out.append(c);
        }
        auto parts = parts_of(p);
        // With "\Card" mounted on "/srv/card", "/srv/card/A/B" has best_len 2: the parts from
        // index 2 on follow the mount's name, giving "\Card\A\B".
        for (size_t i = best_len; i < parts.size(); ++i) {
            out.push_back(u'\\');
            out.append(utf8_to_utf16(parts[i]));
        }
        // The root folder itself leaves no parts, and its device path is a lone "\".
        if (out.empty())
            out.assign(1, u'\\');
        return out;
    };
    fs::path p = absolute_normal(host_path);
    // The path as written is tried first, which needs no look at the disk. Only if no base holds
    // it are links resolved on both sides, as when the root was set through a link but the host
    // path is already resolved.
    if (auto r = attempt(p, false))
        return r;
    if (auto real = real_path(p))
        if (auto r = attempt(*real, true))
            return r;
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
}

} // namespace olza
