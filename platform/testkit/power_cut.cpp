/*
 * Records the changes that calls make to files below one folder, then lays out in that folder the
 * states a power cut might leave and hands them to a check. file_ops reports changes to
 * Model::record, and writers that bypass it use wrote, resized, flushed and removed; both ways end
 * in one list of events under the model's lock. each_state ends the recording, finds for each
 * point in the list the changes no flush had covered, and builds files from the first snapshot,
 * the durable changes and a choice of the others. The changes have to be made inside call().
 */
#include "platform/testkit/power_cut.h"

#include "platform/files/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace olza::testkit {
namespace {

// One recorded change. Data changes name an object, an index into Model::base, so they stay with
// the file through later renames; name changes carry paths. The two sorts become durable in
// different ways: data() ones by a flush of the file, name() ones by a flush of a folder.
struct Event {
    enum class Kind { write, resize, flush, flush_folder, create, rename, remove, make_folder };
    Kind kind = Kind::write;
    int object = -1;     // write, resize, flush, create
    uint64_t offset = 0; // write: where; resize: the new size
    std::string bytes;   // write
    bool grows = false;  // a write past the size the file had
    std::string path;    // create, remove, rename's source, flush_folder, make_folder: relative
    std::string to;      // rename
    bool folder = false; // a rename or removal of a folder

    bool data() const { return kind == Kind::write || kind == Kind::resize; }
    bool name() const {
        return kind == Kind::create || kind == Kind::rename || kind == Kind::remove ||
               kind == Kind::make_folder;
    }
};

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The root is the empty string, as in the events for a folder flush: "a/b" gives "a", and "a"
// gives "".
std::string parent_of(const std::string& rel) {
    const size_t slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

bool under(const std::string& rel, const std::string& folder) {
    return rel.size() > folder.size() && rel.compare(0, folder.size(), folder) == 0 &&
           rel[folder.size()] == '/';
}

// Fills a gap before the write with zeros. With size_only the file grows but the new bytes do not
// arrive: "abc" with "XY" written at 4 becomes "abc", a zero and "XY", or else "abc" and three
// zeros.
void apply_write(std::string& content, uint64_t offset, const std::string& bytes, bool size_only) {
    const uint64_t end = offset + bytes.size();
    if (content.size() < end)
        content.resize(end, '\0');
    if (!size_only)
        content.replace(offset, bytes.size(), bytes);
}

// One state to lay out: for each unflushed data change 0 (missing), 1 (made) or 2 (the size
// only), and how many of the unflushed name changes were kept.
struct Choice {
    // data runs parallel to the list of pending data changes. names keeps the oldest of the
    // pending name changes: 2 of 5 means that the first two happened and the last three are lost,
    // so a later name change is not kept without the earlier ones.
    std::vector<uint8_t> data;
    size_t names = 0;
};

using Bytes = std::shared_ptr<const std::string>;

struct Laid {
    Bytes bytes;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// An object is a file's content apart from its names: an index into both base and size_now, which
// grow together. The name maps tie paths to objects, base_names as at the first call and names_now
// as of the last event. record and told take the lock themselves; push, object_at and object_of
// expect it to be held.
struct PowerCut::Model {
    fs::path root;
    std::mutex lock;
    bool started = false;
    bool recording = false;
    bool in_call = false;
    size_t outside_calls = 0;       // changes made between calls
    std::vector<Bytes> base;        // each object's bytes when the first call began
    std::vector<uint64_t> size_now; // each object's size after every change so far
    std::map<std::pair<dev_t, ino_t>, int> by_inode;
    std::map<std::string, int> base_names;
    std::set<std::string> base_folders;
    std::map<std::string, int> names_now;
    std::vector<Event> events;
    // For each returned call, the number of events so far: {3, 3, 7} means that the second call
    // changed nothing and the third made four changes.
    std::vector<size_t> call_ends;
    std::vector<std::string> ignored;
    std::map<std::string, Laid> laid;
    std::map<const std::string*, size_t> base_hashes;

    // The hash of a file's bytes, kept for the recording's own.
    size_t hash_of(const Bytes& bytes) {
        // The cache goes by address, which suits only strings that base keeps alive. Bytes built
        // for one state may be freed and their address used again, so their hash is computed each
        // time.
        const bool shared = std::any_of(base.begin(), base.end(), [&](const Bytes& b) { return b == bytes; });
        if (!shared)
            return std::hash<std::string>{}(*bytes);
        auto [it, fresh] = base_hashes.emplace(bytes.get(), 0);
        if (fresh)
            it->second = std::hash<std::string>{}(*bytes);
        return it->second;
    }

    std::optional<std::string> relative(const fs::path& p) const {
        // Compares text and follows no links, so p has to be spelled from the resolved root. There
        // is no result for the root itself, for a path outside it or for an ignored suffix.
        const fs::path rel = p.lexically_normal().lexically_relative(root);
        const std::string s = rel.generic_string();
        if (s.empty() || s == "." || s.starts_with(".."))
            return std::nullopt;
        for (const auto& suffix : ignored)
            if (s.ends_with(suffix))
                return std::nullopt;
        return s;
    }

    static std::optional<fs::path> fd_path(int fd) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        std::error_code ec;
        fs::path p = fs::read_symlink(link, ec);
        if (ec)
            return std::nullopt;
        return p;
    }

    static std::optional<fs::path> at_path(int dir, const char* name) {
        if (!name)
            return std::nullopt;
        if (dir == AT_FDCWD || name[0] == '/')
            return fs::absolute(name);
        auto folder = fd_path(dir);
        if (!folder)
            return std::nullopt;
        return *folder / name;
    }

    int new_object(std::string bytes) {
        base.push_back(std::make_shared<const std::string>(std::move(bytes)));
        size_now.push_back(base.back()->size());
        return static_cast<int>(base.size()) - 1;
    }

    // Appends an event and keeps size_now and names_now in step, since later events are judged by
    // them. An event outside call() is still appended but also counted, and each_state then
    // reports a failure.
    void push(Event e) {
        if (!in_call)
            ++outside_calls;
        if (e.kind == Event::Kind::write) {
            uint64_t& size = size_now[static_cast<size_t>(e.object)];
            // Worked out before size moves: in a file of 10 bytes, 4 bytes written at 8 end at 12,
            // so the write grows the file, and each_state may also try it as size without bytes.
            e.grows = e.offset + e.bytes.size() > size;
            size = std::max<uint64_t>(size, e.offset + e.bytes.size());
        } else if (e.kind == Event::Kind::resize) {
            size_now[static_cast<size_t>(e.object)] = e.offset;
        } else if (e.kind == Event::Kind::create) {
            names_now[e.path] = e.object;
        } else if (e.kind == Event::Kind::remove) {
            names_now.erase(e.path);
        } else if (e.kind == Event::Kind::rename) {
            move_names(names_now, e);
        }
        events.push_back(std::move(e));
    }

    static void move_names(std::map<std::string, int>& names, const Event& e) {
        if (!e.folder) {
            auto it = names.find(e.path);
            if (it == names.end())
                return;
            const int object = it->second;
            names.erase(it);
            names[e.to] = object;
            return;
        }
        // A folder move swaps the front of the names under it: with "a" moved to "b", "a/x"
        // becomes "b/x". They are gathered apart and put back after the walk, so that the walk
        // does not come upon names it has already moved.
        std::map<std::string, int> moved;
        for (auto it = names.begin(); it != names.end();) {
            if (under(it->first, e.path)) {
                moved[e.to + it->first.substr(e.path.size())] = it->second;
                it = names.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [name, object] : moved)
            names[name] = object;
    }

    // The object a path names now, made (as created here) when it names none.
    int object_at(const std::string& rel) {
        if (auto it = names_now.find(rel); it != names_now.end())
            return it->second;
        // The creation is an event of its own, before the change that led here, so a cut can fall
        // between the two.
        Event e;
        e.kind = Event::Kind::create;
        e.object = new_object({});
        e.path = rel;
        push(e);
        return e.object;
    }

    // The object behind a descriptor; a file under the folder that no change made yet counts
    // as created now. -1 for a file outside the folder.
    int object_of(int fd, bool fresh) {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return -1;
        const auto key = std::make_pair(st.st_dev, st.st_ino);
        // A new file may be given the inode number of a removed one, so for a creation the map is
        // not asked. Its entry is replaced below, and later descriptors then lead to the new
        // object.
        if (!fresh)
            if (auto it = by_inode.find(key); it != by_inode.end())
                return it->second;
        auto path = fd_path(fd);
        auto rel = path ? relative(*path) : std::nullopt;
        if (!rel)
            return -1;
        Event e;
        e.kind = Event::Kind::create;
        e.object = new_object({});
        e.path = *rel;
        by_inode[key] = e.object;
        push(e);
        return e.object;
    }

    // A change of a file told by path (a writer past the seam), while recording.
    void told(const fs::path& file, Event e) {
        std::lock_guard g(lock);
        auto rel = relative(file);
        if (!recording || !rel)
            return;
        e.object = object_at(*rel);
        push(std::move(e));
    }

    void record(const file_ops::Change& c) {
        std::lock_guard g(lock);
        if (!recording)
            return;
        using K = file_ops::Change::Kind;
        switch (c.kind) {
        case K::write:
        case K::resize: {
            const int object = object_of(c.fd, false);
            if (object < 0)
                return;
            Event e;
            e.kind = c.kind == K::write ? Event::Kind::write : Event::Kind::resize;
            e.object = object;
            e.offset = c.offset;
            if (c.kind == K::write)
                e.bytes.assign(static_cast<const char*>(c.data), c.size);
            push(std::move(e));
            return;
        }
        case K::flush: {
            struct stat st;
            if (::fstat(c.fd, &st) != 0)
                return;
            if (S_ISDIR(st.st_mode)) {
                auto path = fd_path(c.fd);
                if (!path)
                    return;
                // relative() turns the root away, but a flush of the root itself counts here, as
                // the empty path.
                const fs::path rel = path->lexically_normal().lexically_relative(root);
                if (rel.empty() || rel.generic_string().starts_with(".."))
                    return;
                Event e;
                e.kind = Event::Kind::flush_folder;
                e.path = rel == "." ? std::string() : rel.generic_string();
                push(std::move(e));
                return;
            }
            const int object = object_of(c.fd, false);
            if (object < 0)
                return;
            Event e;
            e.kind = Event::Kind::flush;
            e.object = object;
            push(std::move(e));
            return;
        }
        case K::create:
            object_of(c.fd, true);
            return;
        case K::rename: {
            auto from = at_path(c.dir, c.name);
            auto to = at_path(c.to_dir, c.to);
            auto rel_from = from ? relative(*from) : std::nullopt;
            auto rel_to = to ? relative(*to) : std::nullopt;
            if (!rel_from || !rel_to)
                return;
            Event e;
            e.kind = Event::Kind::rename;
            e.path = *rel_from;
            e.to = *rel_to;
            std::error_code ec;
            // The disk is asked at the new name, so this relies on the rename having happened
            // already.
            e.folder = fs::is_directory(*to, ec);
            push(std::move(e));
            return;
        }
        case K::make_folder:
        case K::remove: {
            auto path = at_path(c.dir, c.name);
            auto rel = path ? relative(*path) : std::nullopt;
            if (!rel)
                return;
            Event e;
            e.kind = c.kind == K::remove ? Event::Kind::remove : Event::Kind::make_folder;
            e.path = *rel;
            // names_now holds files only, so a removed name it does not have is taken for a
            // folder.
            e.folder = c.kind == K::remove && names_now.count(*rel) == 0;
            push(std::move(e));
            return;
        }
        }
    }

    void snapshot() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            auto rel = relative(it->path());
            if (!rel)
                continue;
            if (it->is_directory()) {
                base_folders.insert(*rel);
                continue;
            }
            struct stat st;
            if (!it->is_regular_file() || ::stat(it->path().c_str(), &st) != 0)
                continue;
            const int object = new_object(read_all(it->path()));
            by_inode[{st.st_dev, st.st_ino}] = object;
            base_names[*rel] = object;
        }
        names_now = base_names;
    }

    // The files of one state: the changes before `cut`, the durable ones all, the others as
    // chosen. A file no kept change touched shares its bytes with the recording.
    std::map<std::string, Bytes> state(size_t cut, const std::vector<size_t>& pending_data,
                                       const std::vector<size_t>& pending_names, const Choice& choice,
                                       std::set<std::string>* folders) const {
        // Everything before the cut starts as made; only pending changes take their value from the
        // choice, where 2 means a write of which the size alone arrived. Names are settled first,
        // and contents are then built just for objects that still have a name.
        std::vector<uint8_t> take(cut, 1);
        for (size_t i = 0; i < pending_data.size(); ++i)
            take[pending_data[i]] = choice.data[i];
        for (size_t i = 0; i < pending_names.size(); ++i)
            take[pending_names[i]] = i < choice.names ? 1 : 0;
        std::map<std::string, int> names = base_names;
        *folders = base_folders;
        std::vector<std::string> lost; // folders made and not kept, and so all made in them
        for (size_t i = 0; i < cut; ++i) {
            const Event& e = events[i];
            if (e.kind == Event::Kind::make_folder) {
                if (take[i])
                    folders->insert(e.path);
                else
                    lost.push_back(e.path);
                continue;
            }
            if (!take[i] || e.data())
                continue;
            if (e.kind == Event::Kind::create) {
                names[e.path] = e.object;
            } else if (e.kind == Event::Kind::remove) {
                names.erase(e.path);
                if (e.folder)
                    folders->erase(e.path);
            } else if (e.kind == Event::Kind::rename) {
                move_names(names, e);
                if (e.folder) {
                    std::set<std::string> moved;
                    for (auto it = folders->begin(); it != folders->end();) {
                        if (*it == e.path || under(*it, e.path)) {
                            moved.insert(e.to + it->substr(e.path.size()));
                            it = folders->erase(it);
                        } else {
                            ++it;
                        }
                    }
                    folders->insert(moved.begin(), moved.end());
                }
            }
        }
        // Done after the walk, because things made inside a lost folder have events of their own
        // that may be marked as kept: with "d" lost, a kept "d/x" goes too.
        for (const std::string& folder : lost) {
            std::erase_if(names, [&](const auto& n) { return under(n.first, folder); });
            std::erase_if(*folders, [&](const std::string& f) { return f == folder || under(f, folder); });
        }
        // The bytes of each named file that a kept change touched; the others share the recording's.
        std::map<int, std::optional<std::string>> changed;
        for (const auto& [name, object] : names)
            changed.emplace(object, std::nullopt);
        for (size_t i = 0; i < cut; ++i) {
            const Event& e = events[i];
            auto it = take[i] && e.data() ? changed.find(e.object) : changed.end();
            if (it == changed.end())
                continue;
            if (!it->second)
                it->second = *base[static_cast<size_t>(e.object)];
            if (e.kind == Event::Kind::write)
                apply_write(*it->second, e.offset, e.bytes, take[i] == 2);
            else
                it->second->resize(e.offset, '\0');
        }
        std::map<int, Bytes> contents;
        std::map<std::string, Bytes> files;
        for (const auto& [name, object] : names) {
            Bytes& c = contents[object];
            if (!c) {
                auto& touched = changed[object];
                c = touched ? std::make_shared<const std::string>(std::move(*touched))
                            : base[static_cast<size_t>(object)];
            }
            files[name] = c;
        }
        return files;
    }

    void lay_out(const std::map<std::string, Bytes>& files, std::set<std::string> folders) {
        for (const auto& [name, bytes] : files)
            for (std::string p = parent_of(name); !p.empty(); p = parent_of(p))
                folders.insert(p);
        std::vector<fs::path> present_folders;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string rel = it->path().lexically_relative(root).generic_string();
            if (it->is_directory()) {
                present_folders.push_back(it->path());
                continue;
            }
            // Names are not filtered here, so files with an ignored suffix are deleted too. The
            // final copy in each_state is also unfiltered and brings them back.
            if (!files.count(rel)) {
                fs::remove(it->path(), ec);
                laid.erase(rel);
            }
        }
        for (const auto& folder : folders)
            fs::create_directories(root / folder, ec);
        for (const auto& [name, bytes] : files) {
            const fs::path p = root / name;
            struct stat st;
            auto was = laid.find(name);
            // The check may have changed the files, so one is left alone only if its inode, size
            // and both times are as they were after the last write here and the wanted bytes are
            // the same. Comparing the pointers first spares a byte comparison for shared strings.
            if (was != laid.end() && ::stat(p.c_str(), &st) == 0 && st.st_ino == was->second.inode &&
                st.st_size == was->second.size && same_time(st.st_mtim, was->second.modified) &&
                same_time(st.st_ctim, was->second.changed) &&
                (was->second.bytes == bytes || *was->second.bytes == *bytes))
                continue;
            {
                // The block closes the stream before the stat below. Otherwise the size and times
                // could be read before the last bytes reach the file, and the next state would
                // find them different.
                std::ofstream out(p, std::ios::binary | std::ios::trunc);
                out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
            }
            Laid l;
            l.bytes = bytes;
            if (::stat(p.c_str(), &st) == 0) {
                l.inode = st.st_ino;
                l.size = st.st_size;
                l.modified = st.st_mtim;
                l.changed = st.st_ctim;
            }
            laid[name] = std::move(l);
        }
        // Folders the state does not have, deepest first (their files are gone already).
        std::sort(present_folders.begin(), present_folders.end(),
                  [](const fs::path& a, const fs::path& b) { return a.string().size() > b.string().size(); });
        // A folder's path is longer than its parent's, so children go first; fs::remove fails on a
        // folder that still holds something.
        for (const auto& f : present_folders)
            if (!folders.count(f.lexically_relative(root).generic_string()))
                fs::remove(f, ec);
    }
};

PowerCut::PowerCut(fs::path folder) : m(std::make_unique<Model>()) {
    // Paths read from /proc/self/fd have their links resolved, and relative() compares text only,
    // so the root has to be resolved as well.
    m->root = fs::weakly_canonical(folder);
    file_ops::record_changes([model = m.get()](const file_ops::Change& c) { model->record(c); });
}

PowerCut::~PowerCut() {
    // The callback holds a bare pointer to the model, which is destroyed after this body, so it
    // has to be taken back first.
    file_ops::record_changes({});
}

void PowerCut::call(const std::function<void()>& body) {
    {
        std::lock_guard g(m->lock);
        if (!m->started) {
            // What the folder holds at the first call counts as already on the disk; changes
            // reported before it are dropped.
            m->snapshot();
            m->started = true;
            m->recording = true;
        }
        m->in_call = true;
    }
    // Runs without the lock: the changes it makes come back through record() or wrote() and the
    // like, which take it and would deadlock.
    body();
    std::lock_guard g(m->lock);
    m->in_call = false;
    m->call_ends.push_back(m->events.size());
}

size_t PowerCut::changes() const {
    std::lock_guard g(m->lock);
    return m->events.size();
}

void PowerCut::ignore_suffix(std::string suffix) {
    std::lock_guard g(m->lock);
    m->ignored.push_back(std::move(suffix));
}

void PowerCut::wrote(const fs::path& file, uint64_t offset, std::string_view bytes) {
    Event e;
    e.kind = Event::Kind::write;
    e.offset = offset;
    e.bytes = bytes;
    m->told(file, std::move(e));
}

void PowerCut::resized(const fs::path& file, uint64_t size) {
    Event e;
    e.kind = Event::Kind::resize;
    e.offset = size;
    m->told(file, std::move(e));
}

void PowerCut::flushed(const fs::path& file, bool with_folder) {
    Event e;
    e.kind = Event::Kind::flush;
    // Two events, so a cut can fall between the flush of the file and that of its folder. told has
    // let the lock go before flushed_folder takes it.
    m->told(file, std::move(e));
    if (with_folder)
        flushed_folder(file.parent_path());
}

void PowerCut::removed(const fs::path& file) {
    std::lock_guard g(m->lock);
    auto rel = m->relative(file);
    // Unlike told, this makes no object for an unknown name: removing a file that the recording
    // does not know adds no event.
    if (!m->recording || !rel || !m->names_now.count(*rel))
        return;
    Event e;
    e.kind = Event::Kind::remove;
    e.path = *rel;
    m->push(std::move(e));
}

void PowerCut::flushed_folder(const fs::path& folder) {
    std::lock_guard g(m->lock);
    if (!m->recording)
        return;
    const fs::path rel = fs::weakly_canonical(folder).lexically_relative(m->root);
    if (rel.empty() || rel.generic_string().starts_with(".."))
        return;
    Event e;
    e.kind = Event::Kind::flush_folder;
    e.path = rel == "." ? std::string() : rel.generic_string();
    m->push(std::move(e));
}

size_t PowerCut::each_state(const std::function<void(const Cut&)>& check, size_t per_cut) {
    std::map<std::string, Bytes> final_files;
    std::set<std::string> final_folders;
    {
        std::lock_guard g(m->lock);
        // Keeps the changes of lay_out and of the check out of the list. It holds for good: call()
        // turns recording on at its first run only, so later calls add no events.
        m->recording = false;
        if (m->outside_calls > 0)
            ADD_FAILURE() << m->outside_calls
                          << " changes were made between the calls: the states cannot place them";
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m->root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string rel = it->path().lexically_relative(m->root).generic_string();
            if (it->is_directory())
                final_folders.insert(rel);
            else if (it->is_regular_file())
                final_files[rel] = std::make_shared<const std::string>(read_all(it->path()));
        }
    }
    // The lock is free from here on, because the check may change files through file_ops, and
    // record() takes the lock before it sees that recording is off.
    Model& model = *m;
    const auto& events = model.events;
    const size_t total = events.size();
    // A folder made is on the disk once its parent was flushed after it: where that happened.
    std::vector<size_t> parent_flushed(total, total + 1);
    // Holds the index of the first such flush, or total + 1, above any cut, when there is none. A
    // folder made at 2 whose parent was flushed at 5 may be missing at cuts 3 to 5 and is certain
    // from cut 6 on.
    for (size_t i = 0; i < total; ++i)
        if (events[i].kind == Event::Kind::make_folder)
            for (size_t j = i + 1; j < total && parent_flushed[i] > total; ++j)
                if (events[j].kind == Event::Kind::flush_folder &&
                    events[j].path == parent_of(events[i].path))
                    parent_flushed[i] = j;
    // The call position is part of the key: the same files are checked again once another call has
    // returned, since the check may then expect more of them.
    std::set<std::tuple<size_t, int, bool>> seen;
    size_t checked = 0;
    for (size_t cut = 0; cut <= total; ++cut) {
        Cut where;
        where.changes = cut;
        for (size_t end : model.call_ends)
            if (end <= cut)
                ++where.returned;
        // With call_ends {3, 5}, cut 3 has one call returned and is not inside the next, while cut
        // 4 has one returned and is inside the second. A call whose last change was made counts as
        // returned.
        const size_t began =
            where.returned == 0 ? 0 : model.call_ends[static_cast<size_t>(where.returned) - 1];
        where.inside = static_cast<size_t>(where.returned) < model.call_ends.size() && cut > began;
        // Data changes after the last flush of their file; name changes after the last one that
        // a flush of its folder made durable.
        std::map<int, size_t> flushed_at;
        // Name changes become durable in their order, across folders: flushing a folder covers all
        // up to the last one in that folder. With a/x made at 0, b/y at 1 and a/z at 2, a flush of
        // "a" at 3 gives 3 and covers b/y too; without a/z it gives 1 and b/y stays pending. A
        // rename belongs to the folder of its new name.
        size_t names_durable = 0;
        for (size_t i = 0; i < cut; ++i) {
            const Event& e = events[i];
            if (e.kind == Event::Kind::flush)
                flushed_at[e.object] = i;
            if (e.kind == Event::Kind::flush_folder)
                for (size_t j = names_durable; j < i; ++j)
                    if (events[j].name() &&
                        parent_of(events[j].kind == Event::Kind::rename ? events[j].to : events[j].path) ==
                            e.path)
                        names_durable = j + 1;
        }
        std::vector<size_t> pending_data, pending_names;
        std::vector<uint8_t> variants;
        for (size_t i = 0; i < cut; ++i) {
            const Event& e = events[i];
            if (e.data()) {
                auto f = flushed_at.find(e.object);
                // A flush covers the changes recorded before it and none after. A growing write
                // has three outcomes (missing, made, size only); other data changes have two.
                if (f == flushed_at.end() || f->second < i) {
                    pending_data.push_back(i);
                    variants.push_back(e.kind == Event::Kind::write && e.grows ? 3 : 2);
                }
            } else if (e.kind == Event::Kind::make_folder ? parent_flushed[i] >= cut
                                                          : e.name() && i >= names_durable) {
                pending_names.push_back(i);
            }
        }
        // Every choice, or a fixed sample of them.
        std::vector<Choice> choices;
        // A double, since the product can pass the range of an integer when many changes are
        // pending. Two pending names, a growing write and a resize give 3 * 3 * 2 = 18 choices.
        double count = static_cast<double>(pending_names.size() + 1);
        for (uint8_t v : variants)
            count *= v;
        const size_t n = pending_data.size();
        where.sampled = count > static_cast<double>(per_cut);
        if (!where.sampled) {
            Choice c;
            c.data.assign(n, 0);
            for (;;) {
                for (size_t names = 0; names <= pending_names.size(); ++names) {
                    c.names = names;
                    choices.push_back(c);
                }
                // Counts like an odometer with the first place fastest: variants {3, 2} give 00,
                // 10, 20, 01, 11, 21. When every place has wrapped, i reaches n and the loop ends;
                // with no data changes that is after the first round.
                size_t i = 0;
                while (i < n && ++c.data[i] == variants[i])
                    c.data[i++] = 0;
                if (i == n)
                    break;
            }
        } else {
            // The sample starts with nothing kept and everything kept, whatever per_cut is. Then
            // come single changes alone and single changes left out, followed by shorter runs of
            // names with all data made, until about half of per_cut is used; random choices fill
            // the rest.
            Choice none{std::vector<uint8_t>(n, 0), 0};
            Choice all{std::vector<uint8_t>(n, 1), pending_names.size()};
            choices.push_back(none);
            choices.push_back(all);
            for (size_t i = 0; i < n && choices.size() < per_cut / 2; ++i) {
                Choice one = none;
                one.data[i] = 1;
                choices.push_back(one);
                Choice but = all;
                but.data[i] = 0;
                choices.push_back(but);
                if (variants[i] == 3) {
                    but.data[i] = 2;
                    choices.push_back(but);
                }
            }
            for (size_t k = 0; k < pending_names.size() && choices.size() < per_cut / 2; ++k) {
                Choice c = all;
                c.names = k;
                choices.push_back(c);
            }
            // The seed depends only on the cut and the number of events, so the same recording
            // draws the same sample and a failing state comes up again.
            std::mt19937 draw(static_cast<uint32_t>(cut * 7919 + total));
            while (choices.size() < per_cut) {
                Choice c;
                c.data.resize(n);
                for (size_t i = 0; i < n; ++i)
                    c.data[i] = static_cast<uint8_t>(draw() % variants[i]);
                c.names = draw() % (pending_names.size() + 1);
                choices.push_back(c);
            }
        }
        for (const Choice& c : choices) {
            std::set<std::string> folders;
            auto files = model.state(cut, pending_data, pending_names, c, &folders);
            size_t hash = std::hash<std::string>{}(std::to_string(folders.size()));
            for (const auto& [name, bytes] : files)
                hash = hash * 1000003u ^ std::hash<std::string>{}(name) ^ (model.hash_of(bytes) << 1);
            if (!seen.insert({hash, where.returned, where.inside}).second)
                continue;
            // One character per pending data change: 0 missing, + made, ~ size only. "+0~ names
            // 1/2" also says that the first of two pending name changes was kept.
            std::ostringstream kept;
            for (size_t i = 0; i < n; ++i)
                kept << "0+~"[c.data[i]];
            if (!pending_names.empty())
                kept << " names " << c.names << "/" << pending_names.size();
            where.kept = kept.str();
            where.files = hash;
            model.lay_out(files, folders);
            check(where);
            ++checked;
        }
    }
    // Puts the folder back as the calls left it, so a test can go on using its files after the
    // checks.
    model.lay_out(final_files, final_folders);
    return checked;
}

} // namespace olza::testkit
