#pragma once
// One store file opened for the duration of one call. Closed when the object goes.
// Every file goes through the platform's file calls: the fault seam sees every write, and
// every open checks the object it opens, so a name swapped for a link out of the device between
// two calls is refused.
//
// What a store call reported written survives a power loss: a write (or a cut) is flushed to the
// disk before it reports success, and a file the open created has its folder flushed too. A
// handle told to defer its flushes within a StoreCall (a call that writes one file several times)
// is flushed once, by flush_deferred() where the call decides it succeeded (undoing its writes when
// that fails), or else when it is closed or at the call's end. Inside a BulkWrites the flushes wait
// for the run's end.

#include "platform/core/types.h"
#include "platform/files/file_api.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace olza::pointstore {

class StoreFile {
public:
    enum class Mode {
        read,             // existing file, read only
        update,           // existing file, read and write
        update_or_create, // read and write, created when missing
        create,           // created anew (emptied when it exists)
    };

    StoreFile() = default;
    static StoreFile open(std::u16string_view path, Mode mode);
    // The file one step of a call works on. Without a hold (`kept` null) it is opened for the
    // step, in `own`. While a hold lives it is the kept one, opened at its first use to read and
    // write (created by a step that may create it) and used by the calls that follow; a step that
    // only reads a file that cannot be opened so opens its own, as without the hold.
    static StoreFile& kept_or_own(StoreFile* kept, std::u16string_view path, Mode mode, StoreFile& own);
    ~StoreFile();
    StoreFile(StoreFile&& other) noexcept;
    StoreFile& operator=(StoreFile&& other) noexcept;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }

    // Within a StoreCall this handle's writes wait for flush_deferred() (or the close, or the
    // call's end) instead of being flushed one by one.
    void defer_flushes(bool defer = true) { m_defer = defer; }
    // Flushes what this handle wrote since its last flush; false with the last error set.
    bool flush_deferred();
    // Flushes the file now, whatever the call or a bulk run would defer.
    bool flush();

    // Reads up to size bytes at offset; *got says how many arrived (fewer at the end of the
    // file). false on an I/O error.
    bool read_at(uint64_t offset, void* data, size_t size, size_t* got);
    // true only when all size bytes arrived.
    bool read_exact(uint64_t offset, void* data, size_t size);
    bool write_at(uint64_t offset, const void* data, size_t size);
    // Within a StoreCall the size is asked of the file once and then follows this handle's own
    // writes, until any other handle of the store writes.
    std::optional<uint64_t> size();
    // Whether the file is at least end bytes long: known without a look at the file when this
    // handle read or wrote that far within the call (on the same terms as the size).
    bool reaches(uint64_t end);
    bool truncate(uint64_t size);
    // Size, times and links of the open file, in one look.
    std::optional<BY_HANDLE_FILE_INFORMATION> information();

    // Rewrites a record in place; when the write fails the old bytes are put back, so that a
    // failed call leaves the old record rather than a mix.
    bool replace(uint64_t offset, const void* old_bytes, const void* new_bytes, size_t size);
    // Appends a record of record_size bytes at the next whole record position and returns its
    // index; a failed append is cut off again. A torn tail left by an earlier failure is
    // skipped, so every record keeps starting at index times its size.
    std::optional<int32_t> append_record(const void* data, size_t record_size);
    // Appends raw bytes at the end; returns their offset.
    std::optional<int32_t> append_bytes(const void* data, size_t size);

private:
    friend class StoreCall;
    StoreFile(HANDLE handle, std::u16string path, bool created)
        : m_handle(handle), m_path(std::move(path)), m_created(created) {}
    bool seek(uint64_t offset);
    // Flushes what was just written, or notes the file for the call's or the bulk run's end.
    bool settle();
    bool flush_now();
    // Flushes a write the call deferred, before the handle goes.
    void settle_deferred();
    void close();
    void take(StoreFile& other);
    // What the file's length is known to be: exactly, or at least `reach`.
    struct Extent {
        std::optional<uint64_t> size;
        uint64_t reach = 0;
        uint64_t stamp = 0; // the store's write count when known
    };
    bool extent_current() const;
    // After this handle's own read, write or cut: the file reaches `end`, or is exactly `exact`.
    void learn(uint64_t end, std::optional<uint64_t> exact, bool was_current);
    HANDLE m_handle = nullptr;
    std::u16string m_path;
    bool m_created = false;  // its folder still to be flushed
    bool m_defer = false;    // flushes wait within a call
    bool m_deferred = false; // written within the call, not yet flushed
    Extent m_extent;
    uint64_t m_bulk_run = 0; // the bulk run that has this file noted for its end
};

// One public store call. While an object lives, a handle that defers its flushes is flushed
// once (see above), and what a handle learns of its file's size holds. Nested calls end with the
// outermost.
class StoreCall {
public:
    StoreCall();
    ~StoreCall();
    StoreCall(const StoreCall&) = delete;
    StoreCall& operator=(const StoreCall&) = delete;
    // result when everything written meanwhile reached the disk; else -1 (or result, when it
    // already says the call failed), with the last error set.
    int end(int result);

private:
    bool m_open = true;
};

// Runs body as one store call.
template <typename Body>
int store_call(Body body) {
    StoreCall call;
    return call.end(body());
}

// A run of many writes that the user sees as one (an import, a receive, a recovery): while an
// object lives the store's writes are not flushed one by one; finish() (or the end of the
// object) flushes every file written meanwhile and their folders, once. Nested runs flush at the
// end of the outermost.
class BulkWrites {
public:
    BulkWrites();
    ~BulkWrites();
    BulkWrites(const BulkWrites&) = delete;
    BulkWrites& operator=(const BulkWrites&) = delete;
    // false with the last error set when a file could not be flushed; later calls do nothing.
    bool finish();

    // Whether a run is under way.
    static bool active();
    // Within a run: flushes every file it has written so far and their folders, as its end does;
    // false with the last error set when one could not be flushed.
    static bool flush_so_far();
    // Counts the flushes of the runs' files (flush_so_far and the ends) that succeeded: what a run
    // wrote before the count last changed is on the disk.
    static uint64_t flushes();
    // A step for the outermost run's end, once every file the run wrote has been flushed: the
    // writes that make the run's data visible, which must not reach the disk before it. It is
    // told whether the flush succeeded, and answers false (the last error set) when it failed.
    static void at_end(std::function<bool(bool flushed)> step);

private:
    bool m_open = true;
};

// Flushes a file written by other means than a StoreFile (a copy), and its folder: false with the
// last error set when either cannot be flushed.
bool flush_file_and_folder(const std::u16string& path);

// Whether a file (not a folder) exists at the device path.
bool file_exists(std::u16string_view path);

} // namespace olza::pointstore
