/*
 * Carries out writes, flushes, resizes, renames and name changes on the host, with two hooks that
 * tests can set: an armed fault that makes a chosen operation fail, and a recorder that is told of
 * changes that took effect. Each hook is process-wide state under its own mutex. On top of these
 * calls sits whole-file replacement: a new temporary file is written and flushed, renamed over the
 * target, and the folder flushed last. Temporaries left by processes that have ended are found by
 * the process id in their names.
 */
#include "platform/files/file_ops.h"

#include "platform/core/errors.h"
#include "platform/files/path_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace olza {
namespace {

struct Faults {
    std::mutex lock;
    std::optional<FileFault> armed;
    // Indexed by the value of FileOp, so the array must grow if that enum does.
    unsigned counts[5] = {0, 0, 0, 0, 0};
};

Faults& faults() {
    static Faults f;
    return f;
}

// Counts the operation and says whether the armed fault hits it.
std::optional<FileFault> step(FileOp op) {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    unsigned n = ++f.counts[static_cast<int>(op)];
    // Reads have their own counter and do not advance the combined one, so a fault armed for any
    // operation counts only writes, flushes and renames.
    unsigned any = op == FileOp::read ? 0 : ++f.counts[static_cast<int>(FileOp::any)];
    if (!f.armed)
        return std::nullopt;
    // Picks the counter the fault was armed on. With a fault on the second write, the first write
    // sees 1 and passes, a flush sees 0, and the next write sees 2 and is hit.
    unsigned seen = f.armed->op == FileOp::any ? any : f.armed->op == op ? n : 0;
    if (seen != f.armed->nth)
        return std::nullopt;
    FileFault hit = *f.armed;
    // A fault strikes once; disarming it lets the operations after it, such as a retry, go
    // through.
    f.armed.reset();
    return hit;
}

struct Recording {
    std::mutex lock;
    // Lets code skip the mutex when nobody records, which is the usual case for each write.
    std::atomic<bool> on{false};
    std::shared_ptr<const std::function<void(const file_ops::Change&)>> recorder;
};

Recording& recording() {
    static Recording r;
    return r;
}

void tell(const file_ops::Change& change) {
    Recording& r = recording();
    if (!r.on.load(std::memory_order_relaxed))
        return;
    // The shared pointer is copied under the lock and called outside it. The recorder may
    // therefore call record_changes itself without deadlock, and a replaced recorder lives until
    // its running call ends.
    std::shared_ptr<const std::function<void(const file_ops::Change&)>> recorder;
    {
        std::lock_guard g(r.lock);
        recorder = r.recorder;
    }
    if (recorder)
        (*recorder)(change);
}

// Where a write without an offset goes: the end for a file opened to append, else its position.
std::optional<off_t> position_of(int fd) {
    // Without a recorder the offset is not needed, so the system calls below are spared.
    if (!recording().on.load(std::memory_order_relaxed))
        return std::nullopt;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND)) {
        struct stat st;
        return ::fstat(fd, &st) == 0 ? std::optional<off_t>(st.st_size) : std::nullopt;
    }
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 ? std::nullopt : std::optional<off_t>(at);
}

void tell_write(int fd, std::optional<off_t> at, const char* p, size_t size) {
    if (!at || size == 0)
        return;
    file_ops::Change c;
    c.kind = file_ops::Change::Kind::write;
    c.fd = fd;
    c.offset = static_cast<uint64_t>(*at);
    c.data = p;
    c.size = size;
    tell(c);
}

// For a whole process under test (an end-to-end script run, which cannot arm a fault in it):
// while the host file that OLZA_DISK_FULL_FLAG names exists, every write fails as on a full disk.
bool disk_full_flagged() {
    // The variable is read once, at the first call, but the file is looked for at each write, so a
    // script can fill and free the disk while the process runs.
    static const char* const flag = std::getenv("OLZA_DISK_FULL_FLAG");
    return flag != nullptr && *flag != '\0' && ::access(flag, F_OK) == 0;
}

// For a kill test's writer (a whole program run by script, or a child half): the process is
// killed (SIGKILL) at the first rename onto a host path that ends with what OLZA_KILL_AT_RENAME
// names ("00/INP/001.DAT"), before the rename is made.
void kill_at_named_rename(int to_dir, const char* to) {
    const char* named = std::getenv("OLZA_KILL_AT_RENAME");
    if (named == nullptr || *named == '\0')
        return;
    std::string target = to;
    if (to_dir != AT_FDCWD && !target.starts_with("/")) {
        // A name relative to a folder descriptor is completed through the descriptor's link in
        // /proc, so the folders in the wanted ending can match. If the link cannot be read, the
        // bare name is compared.
        std::error_code ec;
        const auto folder = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(to_dir), ec);
        target = (folder / to).string();
    }
    if (target.ends_with(named))
        ::raise(SIGKILL);
}

bool write_loop(int fd, const char* p, size_t size, std::optional<off_t> offset, size_t* written) {
    size_t done = 0;
    // Must be found before the first write, which moves the file's position or its end.
    const std::optional<off_t> at = offset ? offset : position_of(fd);
    // Whatever reached the file is told, a short write's bytes too.
    struct Tell {
        int fd;
        std::optional<off_t> at;
        const char* p;
        // A reference, so the destructor sees the final count on whichever return is taken.
        const size_t& done;
        ~Tell() { tell_write(fd, at, p, done); }
    } told{fd, at, p, done};
    auto fault = step(FileOp::write);
    // An armed fault goes first. The flag file acts like a fault with no partial bytes: nothing is
    // written and errno is ENOSPC.
    if (!fault && disk_full_flagged())
        fault = FileFault{FileOp::write, 1, ENOSPC, 0};
    // With 100 bytes and a fault whose partial is 30, the loop really writes 30, then the call
    // fails with the fault's error and reports 30.
    size_t limit = fault ? std::min(fault->partial, size) : size;
    while (done < limit) {
        ssize_t n = offset ? ::pwrite(fd, p + done, limit - done, *offset + static_cast<off_t>(done))
                           : ::write(fd, p + done, limit - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (written)
                *written = done;
            return false;
        }
        // A write that makes no progress would repeat for ever, so it is reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            if (written)
                *written = done;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (written)
        *written = done;
    if (fault) {
        errno = fault->error;
        return false;
    }
    return true;
}

// Shared by all threads, so two replacements running at once in this process do not pick the same
// temporary name.
std::atomic<unsigned> g_temp_counter{0};

} // namespace

namespace file_ops {

bool write(int fd, const void* data, size_t size, size_t* written) {
    return write_loop(fd, static_cast<const char*>(data), size, std::nullopt, written);
}

bool pwrite(int fd, const void* data, size_t size, off_t offset, size_t* written) {
    return write_loop(fd, static_cast<const char*>(data), size, offset, written);
}

std::optional<FileFault> read_fault() {
    return step(FileOp::read);
}

bool fsync(int fd) {
    // A hit skips the real fsync, and the recorder hears nothing: it is told of a flush only once
    // the data has reached the disk.
    if (auto fault = step(FileOp::flush)) {
        errno = fault->error;
        return false;
    }
    if (::fsync(fd) != 0)
        return false;
    Change c;
    c.kind = Change::Kind::flush;
    c.fd = fd;
    tell(c);
    return true;
}

// Not counted as an operation, so an armed fault cannot hit it; only the recorder learns of it.
bool truncate(int fd, off_t size) {
    if (::ftruncate(fd, size) != 0)
        return false;
    Change c;
    c.kind = Change::Kind::resize;
    c.fd = fd;
    c.offset = static_cast<uint64_t>(size);
    tell(c);
    return true;
}

namespace {

// Tells the recorder of a name of dir removed or made, when it was.
bool told_name(bool done, Change::Kind kind, int dir, const char* name) {
    if (!done)
        return false;
    Change c;
    c.kind = kind;
    c.dir = dir;
    c.name = name;
    tell(c);
    return true;
}

} // namespace

bool unlink_at(int dir, const char* name, int flags) {
    return told_name(::unlinkat(dir, name, flags) == 0, Change::Kind::remove, dir, name);
}

bool make_folder(int dir, const char* name, mode_t mode) {
    return told_name(::mkdirat(dir, name, mode) == 0, Change::Kind::make_folder, dir, name);
}

void created(int fd) {
    Change c;
    c.kind = Change::Kind::create;
    c.fd = fd;
    tell(c);
}

namespace {

bool told_rename(bool done, int from_dir, const char* from, int to_dir, const char* to) {
    if (!done)
        return false;
    Change c;
    c.kind = Change::Kind::rename;
    c.dir = from_dir;
    c.name = from;
    c.to_dir = to_dir;
    c.to = to;
    tell(c);
    return true;
}

} // namespace

bool fsync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = file_ops::fsync(fd);
    // close may change errno, and the caller needs the one from the flush.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
    // Comes before the fault step and the rename, so a killed process leaves the old name in place
    // and the target as it was.
    kill_at_named_rename(AT_FDCWD, to.c_str());
    if (auto fault = step(FileOp::rename)) {
        errno = fault->error;
        return false;
    }
    // Without replace, RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST in
    // the same step, leaving no gap between a check and the rename.
    const bool done = replace
                          ? ::rename(from.c_str(), to.c_str()) == 0
                          : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    return told_rename(done, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

bool rename_at(int from_dir, const char* from, int to_dir, const char* to, bool replace) {
    kill_at_named_rename(to_dir, to);
    if (auto fault = step(FileOp::rename)) {
        errno = fault->error;
        return false;
    }
    return told_rename(::renameat2(from_dir, from, to_dir, to, replace ? 0 : RENAME_NOREPLACE) == 0, from_dir,
                       from, to_dir, to);
}

void inject(const FileFault& fault) {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    // Replaces a fault still waiting, and clears the counters so that nth is counted from this
    // moment.
    f.armed = fault;
    for (auto& c : f.counts)
        c = 0;
}

void reset() {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    f.armed.reset();
    for (auto& c : f.counts)
        c = 0;
}

void record_changes(std::function<void(const Change&)> recorder) {
    Recording& r = recording();
    std::lock_guard g(r.lock);
    // Set under the same lock as the pointer. An empty function turns recording off, though a call
    // already under way may still finish with the old recorder.
    r.on = static_cast<bool>(recorder);
    r.recorder =
        recorder ? std::make_shared<const std::function<void(const Change&)>>(std::move(recorder)) : nullptr;
}

// Counts since the last inject or reset, including operations that a fault made fail.
unsigned count(FileOp op) {
    Faults& f = faults();
    std::lock_guard g(f.lock);
    return f.counts[static_cast<int>(op)];
}

// Returns 0 or the errno of the first failure. If the name is already taken the result is EEXIST
// and that file is left alone.
int write_new_file(int dir, const char* name, std::string_view bytes, std::optional<mode_t> mode) {
    const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    created(fd);
    // Set through the descriptor, so the umask does not narrow it; a mode without write permission
    // does not stop the writes that follow on this open descriptor.
    if (mode)
        ::fchmod(fd, *mode);
    bool ok = write(fd, bytes.data(), bytes.size()) && fsync(fd);
    int err = errno;
    // A failed close counts too, but it must not hide an earlier error, so it is looked at only
    // when the rest went well.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok)
        return 0;
    // Reached only for a file this call made, so the removal cannot hit somebody else's.
    unlink_at(dir, name);
    return err;
}

} // namespace file_ops

namespace {

// Replaces `name` of the open folder dir as a whole (see write_file_atomically); on failure the
// last error is set.
bool replace_in_folder(int dir, const std::string& name, std::string_view bytes) {
    // A file marked read-only (no write permission) is not replaced, as the device refuses to.
    struct stat old;
    bool had_old = ::fstatat(dir, name.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode);
    if (had_old && (old.st_mode & 0222) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::string temp;
    int err = EEXIST;
    // Only a taken name is worth another try, with the next counter value. It can be taken when an
    // ended process with the same id left its file behind; other errors end the loop at once.
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = ".olza-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_temp_counter++);
        // The new file keeps the permissions of the one it replaces.
        err = file_ops::write_new_file(dir, temp.c_str(), bytes,
                                       had_old ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt);
    }
    if (err == 0 && !file_ops::rename_at(dir, temp.c_str(), dir, name.c_str())) {
        err = errno;
        file_ops::unlink_at(dir, temp.c_str());
    }
    if (err != 0) {
        SetLastError(win32_error_from_errno(err));
        return false;
    }
    // Makes the rename itself durable. If this fails the function returns false, although the new
    // contents already stand under the name.
    if (!file_ops::fsync(dir)) {
        SetLastError(win32_error_from_errno(errno));
        return false;
    }
    return true;
}

} // namespace

bool write_file_atomically(const std::filesystem::path& host_path, std::string_view bytes) {
    std::filesystem::path folder = host_path.parent_path();
    // A bare file name has no folder part, and the current folder is meant.
    if (folder.empty())
        folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        SetLastError(win32_error_from_errno(errno));
        return false;
    }
    bool ok = replace_in_folder(dir, host_path.filename().string(), bytes);
    // Kept across the close, so the caller sees the error of the replacement.
    DWORD error = GetLastError();
    ::close(dir);
    SetLastError(error);
    return ok;
}

int remove_stale_temporaries(std::u16string_view device_path) {
    auto parent = files_detail::open_parent(device_path, false);
    if (!parent)
        return 0;
    // fdopendir takes over the descriptor and closedir closes it; the duplicate leaves the
    // parent's own open for the unlinkat calls below.
    int dup = ::dup(parent->dir.get());
    DIR* dir = dup >= 0 ? ::fdopendir(dup) : nullptr;
    if (!dir) {
        if (dup >= 0)
            ::close(dup);
        return 0;
    }
    // Names are collected first and removed after the scan, so the folder does not change while it
    // is being read.
    std::vector<std::string> stale;
    constexpr std::string_view kPrefix = ".olza-tmp-";
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (!name.starts_with(kPrefix))
            continue;
        long pid = 0;
        const auto r = std::from_chars(name.data() + kPrefix.size(), name.data() + name.size(), pid);
        // Accepts only a positive number followed by a dash: .olza-tmp-1234-7 gives process 1234,
        // while .olza-tmp-1234 and .olza-tmp-x-7 are left alone.
        if (r.ec != std::errc() || r.ptr == name.data() + name.size() || *r.ptr != '-' || pid <= 0)
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH proves it
        // gone; EPERM means it runs under another user, and its file may still be in use.
        if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            stale.emplace_back(name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : stale)
        removed += ::unlinkat(parent->dir.get(), name.c_str(), 0) == 0 ? 1 : 0;
    return removed;
}

bool write_device_file_atomically(std::u16string_view device_path, std::string_view bytes) {
    auto parent = files_detail::open_parent(device_path, true);
    if (!parent)
        return false;
    struct stat st;
    // A folder under that name is refused before a temporary is written. If the name does not
    // exist yet, the look fails and the file is simply created.
    if (::fstatat(parent->dir.get(), parent->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return replace_in_folder(parent->dir.get(), parent->name, bytes);
}

} // namespace olza
