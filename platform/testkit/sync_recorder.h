#pragma once
// Power-loss checks: fsync and fdatasync interposed for the whole test process (the store's files,
// the safety log's database, the registry), each call recorded with the file's bytes at the
// moment it reached the disk. durable_since() then names every file under a folder whose content
// now differs from what the last sync of it made durable: what a power loss would take.
//
// Include this header in exactly one source of a test executable that exports its symbols
// (ENABLE_EXPORTS), so that libraries loaded by name reach these definitions too.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace olza::testkit {

class SyncRecorder {
public:
    struct Sync {
        std::string path;
        bool folder = false;
        std::string bytes; // of a file, at the sync
    };

    static SyncRecorder& get() {
        static SyncRecorder r;
        return r;
    }

    // Starts recording (forgetting earlier calls); the state of the files under `folder` now is
    // what the disk is taken to hold.
    void start(const std::filesystem::path& folder) {
        std::lock_guard g(m_lock);
        m_syncs.clear();
        m_before = snapshot(folder);
        m_on = true;
    }
    void stop() {
        std::lock_guard g(m_lock);
        m_on = false;
    }
    std::vector<Sync> syncs() {
        std::lock_guard g(m_lock);
        return m_syncs;
    }
    // Whether a file whose path holds `part` was synced (the safety log's, say).
    bool synced_file_with(std::string_view part) {
        std::lock_guard g(m_lock);
        return std::any_of(m_syncs.begin(), m_syncs.end(),
                           [&](const Sync& s) { return s.path.find(part) != std::string::npos; });
    }

    // Files under folder changed since start() whose current bytes no sync recorded, and new or
    // replaced files whose folder was not synced after one of theirs: each with the reason. SQLite's
    // shared-memory index ("-shm") is left out: it is rebuilt after a crash.
    std::vector<std::string> not_durable(const std::filesystem::path& folder) {
        std::lock_guard g(m_lock);
        std::vector<std::string> out;
        const auto now = snapshot(folder);
        for (const auto& [path, state] : now) {
            if (path.ends_with("-shm"))
                continue;
            const auto was = m_before.find(path);
            if (was != m_before.end() && was->second.bytes == state.bytes && was->second.inode == state.inode)
                continue;
            bool content = false;
            bool seen = false; // a sync of the file (by its name or its bytes) came
            bool entry = was != m_before.end() && was->second.inode == state.inode;
            for (const Sync& s : m_syncs) {
                if (!s.folder && (s.path == path || s.bytes == state.bytes))
                    seen = true;
                if (!s.folder && s.bytes == state.bytes)
                    content = true;
                else if (s.folder && seen && std::filesystem::path(path).parent_path() == s.path)
                    entry = true;
            }
            if (!content)
                out.push_back(path + ": its bytes were not synced");
            else if (!entry)
                out.push_back(path + ": new, its folder was not synced after");
        }
        return out;
    }

    // The C library's own function of that name.
    static int (*next(const char* name))(int) {
        void* found = ::dlsym(RTLD_NEXT, name);
        int (*f)(int) = nullptr;
        std::memcpy(&f, &found, sizeof f);
        return f;
    }

    // Called by the interposed functions before the real call.
    void record(int fd) {
        std::lock_guard g(m_lock);
        if (!m_on)
            return;
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        std::error_code ec;
        const auto path = std::filesystem::read_symlink(link, ec);
        if (ec)
            return;
        Sync s;
        s.path = path.string();
        s.folder = std::filesystem::is_directory(path, ec);
        if (!s.folder)
            s.bytes = read_all(path);
        m_syncs.push_back(std::move(s));
    }

private:
    struct State {
        ino_t inode = 0;
        std::string bytes;
    };
    static std::string read_all(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::map<std::string, State> snapshot(const std::filesystem::path& folder) {
        std::map<std::string, State> out;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            struct stat st {};
            if (!it->is_regular_file() || ::stat(it->path().c_str(), &st) != 0)
                continue;
            out[it->path().string()] = {st.st_ino, read_all(it->path())};
        }
        return out;
    }

    std::mutex m_lock;
    bool m_on = false;
    std::vector<Sync> m_syncs;
    std::map<std::string, State> m_before;
};

} // namespace olza::testkit

extern "C" int fsync(int fd) {
    olza::testkit::SyncRecorder::get().record(fd);
    static auto real = olza::testkit::SyncRecorder::next("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    olza::testkit::SyncRecorder::get().record(fd);
    static auto real = olza::testkit::SyncRecorder::next("fdatasync");
    return real(fd);
}
