#pragma once
// The file-operations seam: every write, flush and rename of the platform's files (disk files,
// the registry, and later the data store and the settings files) passes through here, so that
// a test can make the Nth one fail and then check that what is on disk is whole.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace olza {

// Reads are counted apart: FileOp::any neither counts nor fails them.
enum class FileOp { write, flush, rename, any, read };

// One armed fault: the nth operation of the kind (counted from when it was armed, 1 = the
// next) fails with error. A failing write still puts `partial` bytes into the file first,
// which is how a short write looks; a failing read likewise gives `partial` bytes first.
struct FileFault {
    FileOp op = FileOp::any;
    unsigned nth = 1;
    int error = EIO;
    size_t partial = 0;
};

namespace file_ops {

// Writes all of data, continuing after short writes of the kernel. false with errno set when a
// write fails; *written (when given) says how many bytes reached the file either way.
bool write(int fd, const void* data, size_t size, size_t* written = nullptr);
bool pwrite(int fd, const void* data, size_t size, off_t offset, size_t* written = nullptr);
bool fsync(int fd);
// Before a read of a device file (DiskFile): the armed read fault when this read is the one it
// hits. Only the tests' fault; the read itself is the caller's.
std::optional<FileFault> read_fault();
bool fsync_folder(const std::filesystem::path& folder);
// Cuts or extends an open file to size (not a fault point: only the recorder below sees it).
bool truncate(int fd, off_t size);
// Removes the name of the open folder dir (flags as unlinkat's; not a fault point).
bool unlink_at(int dir, const char* name, int flags = 0);
// Makes the folder `name` in the open folder dir (as mkdirat, errno set on failure; not a fault
// point). The new folder's name is on the disk only once dir has been flushed after it.
bool make_folder(int dir, const char* name, mode_t mode = 0777);
// Tells the recorder below that fd is a file the caller has just created.
void created(int fd);
// Makes the new file `name` in the open folder dir (never an existing one: EEXIST), with the
// permission bits `mode` when given (else as the umask leaves them), writes all of bytes and
// flushes it. 0, or the errno of the step that failed, after which nothing of the new file is left.
int write_new_file(int dir, const char* name, std::string_view bytes,
                   std::optional<mode_t> mode = std::nullopt);
// With replace false the rename fails with EEXIST when `to` exists, atomically.
bool rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace = true);
// The same for a name of the open folder from_dir and one of to_dir.
bool rename_at(int from_dir, const char* from, int to_dir, const char* to, bool replace = true);

// Process-wide, for tests: arm one fault (replacing any armed one) and restart the counts;
// reset() disarms and zeroes the counts. A test that runs a program instead starts it with
// OLZA_DISK_FULL_FLAG naming a host file: while that file exists, every write of the program
// fails with ENOSPC, as on a full disk.
void inject(const FileFault& fault);
void reset();
// Operations of the kind since the last inject() or reset(); FileOp::any counts all.
unsigned count(FileOp op);

// What one operation changed, told to the recorder once it is done: the power-cut tests replay
// every state of the files that a cut between such changes can leave. Descriptors are those of
// the call (a folder's for a flush of a folder); dir and to_dir may be AT_FDCWD.
struct Change {
    enum class Kind { write, resize, flush, create, rename, remove, make_folder };
    Kind kind = Kind::write;
    int fd = -1;                // write, resize, flush, create
    uint64_t offset = 0;        // write: where the bytes went; resize: the new size
    const void* data = nullptr; // write: the bytes that reached the file
    size_t size = 0;
    int dir = -1; // rename, remove, make_folder: the folder of name
    const char* name = nullptr;
    int to_dir = -1; // rename: the folder of to
    const char* to = nullptr;
};
// Process-wide, for tests: every change made through this seam from now on goes to recorder,
// on the thread that made it; an empty function stops the recording.
void record_changes(std::function<void(const Change&)> recorder);

} // namespace file_ops

// Replaces a host file's content as a whole: a temporary file beside it (named ".olza-tmp-…",
// hidden from the device), write, fsync, rename over the file, fsync of the folder. On failure
// returns false with the last error set and the old content in place — except when only the
// final folder flush failed: then the new content is in place but may not survive a power loss.
// A file marked read-only is not replaced: false with ERROR_ACCESS_DENIED.
bool write_file_atomically(const std::filesystem::path& host_path, std::string_view bytes);
// The same for a device path (see device_root.h), with the same errors as the file calls. The
// folder is opened by the checked walk of the path and the temporary, the rename and the flush
// are made relative to it, so a link swapped into the path after the check can take the write
// neither out of the device nor onto the platform's hidden files.
bool write_device_file_atomically(std::u16string_view device_path, std::string_view bytes);
// Removes the temporaries the two calls above left beside a device file when the process that
// wrote them was killed before the rename (".olza-tmp-PID-N" of a process no longer running).
// The number removed.
int remove_stale_temporaries(std::u16string_view device_path);

} // namespace olza
