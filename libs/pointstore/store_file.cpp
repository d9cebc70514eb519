/*
 * Gives the store its file handles and decides when written bytes are flushed to disk. Each
 * successful write or truncation goes through settle, which notes the path for an open BulkWrites
 * run, else defers the flush to the end of the current StoreCall, else flushes at once. A newly
 * created file has its folder flushed as well, so that its directory entry lasts too. Handles also
 * remember how long their file is, but only within one call and until the next write by any
 * handle. Run, call and write counter are shared unlocked state, hence the single thread.
 */
#include "libs/pointstore/store_file.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include "platform/files/device_root.h"
#include "platform/files/file_ops.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace olza::pointstore {
namespace {

// The store is used from the GUI thread only.
struct Bulk {
    int depth = 0;
    uint64_t run = 0;                             // counts the outermost runs
    std::set<std::u16string> files;               // written since the outermost run began
    std::set<std::u16string> folders;             // of files created meanwhile
    std::vector<std::function<bool(bool)>> steps; // for the outermost run's end
    uint64_t flushes = 0;                         // of the files, that succeeded
};

Bulk& bulk() {
    static Bulk b;
    return b;
}

// The public call under way (StoreCall): the handles written within it, flushed at its end or
// at their close, and the first flush that failed.
struct Call {
    int depth = 0;
    // Raw pointers to live handles: take puts in the new address when a handle moves, and close
    // removes the entry, so none is left dangling.
    std::vector<StoreFile*> deferred;
    bool failed = false;
    DWORD error = NO_ERROR;
};

Call& call() {
    static Call c;
    return c;
}

// Counts every write of the store (and the end of each call): a size known at another count
// may have changed since.
uint64_t g_writes = 1;

// Keeps the error of the first failure, since later calls overwrite the last error before the call
// ends.
void note_failed_flush() {
    Call& c = call();
    if (!c.failed) {
        c.failed = true;
        c.error = GetLastError();
    }
}

// "\A\B.DAT" gives "\A"; "\B.DAT" and a bare "B.DAT" give the root "\".
std::u16string folder_of(const std::u16string& path) {
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos || slash == 0 ? std::u16string(u"\\") : path.substr(0, slash);
}

bool flush_folder(const std::u16string& folder) {
    const auto host = map_device_path(folder);
    if (!host)
        return true; // not a host folder: nothing to flush
    if (file_ops::fsync_folder(*host))
        return true;
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

} // namespace

StoreFile& StoreFile::kept_or_own(StoreFile* kept, std::u16string_view path, Mode mode, StoreFile& own) {
    if (kept) {
        // A kept handle is opened for update even when only a read is asked, so later writes can
        // share it. If that fails, a read falls through to a read-only handle in own; the other
        // modes return the closed handle, which the caller must test.
        if (!*kept)
            *kept = open(path, mode == Mode::read ? Mode::update : mode);
        if (*kept || mode != Mode::read)
            return *kept;
    }
    own = open(path, mode);
    return own;
}

StoreFile StoreFile::open(std::u16string_view path, Mode mode) {
    std::u16string name(path);
    DWORD access = GENERIC_READ;
    DWORD creation = OPEN_EXISTING;
    switch (mode) {
    case Mode::read:
        break;
    case Mode::update:
        access |= GENERIC_WRITE;
        break;
    case Mode::update_or_create:
        access |= GENERIC_WRITE;
        creation = OPEN_ALWAYS;
        break;
    case Mode::create:
        access |= GENERIC_WRITE;
        creation = CREATE_ALWAYS;
        break;
    }
    HANDLE h = CreateFile(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, creation,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return StoreFile();
    // OPEN_ALWAYS and CREATE_ALWAYS succeed on an existing file with ERROR_ALREADY_EXISTS set, so
    // the last error must be read before another call changes it.
    const bool created = creation != OPEN_EXISTING && GetLastError() != ERROR_ALREADY_EXISTS;
    return StoreFile(h, std::move(name), created);
}

bool StoreFile::settle() {
    Bulk& b = bulk();
    if (b.depth > 0) {
        // One insert per handle and run is enough. flush_so_far raises the run number, which makes
        // open handles note their path again on their next write.
        if (m_bulk_run != b.run)
            b.files.insert(m_path);
        m_bulk_run = b.run;
        if (m_created)
            b.folders.insert(folder_of(m_path));
        m_created = false;
        return true;
    }
    Call& c = call();
    if (m_defer && c.depth > 0) {
        if (!m_deferred)
            c.deferred.push_back(this);
        m_deferred = true;
        return true;
    }
    return flush_now();
}

bool StoreFile::flush_now() {
    if (!FlushFileBuffers(m_handle))
        return false;
    // m_created stays set when the folder flush fails, so the next flush tries the folder again.
    if (m_created && !flush_folder(folder_of(m_path)))
        return false;
    m_created = false;
    return true;
}

bool StoreFile::flush() {
    if (!m_handle)
        return false;
    // Leaves the deferred list first, or the end of the call would flush the same handle again.
    if (m_deferred) {
        m_deferred = false;
        std::erase(call().deferred, this);
    }
    return flush_now();
}

// Hands a failure straight to the caller, whereas settle_deferred records it for StoreCall::end to
// report.
bool StoreFile::flush_deferred() {
    if (!m_deferred)
        return true;
    m_deferred = false;
    std::erase(call().deferred, this);
    return flush_now();
}

void StoreFile::settle_deferred() {
    if (!m_deferred)
        return;
    m_deferred = false;
    std::erase(call().deferred, this);
    if (!flush_now())
        note_failed_flush();
}

StoreCall::StoreCall() {
    ++call().depth;
}

StoreCall::~StoreCall() {
    end(0);
}

// Only the outermost call flushes. A failed flush turns a good result into -1, so 5 becomes -1
// while -3 stays -3; a second end on the same object changes nothing.
int StoreCall::end(int result) {
    if (!m_open)
        return result;
    m_open = false;
    Call& c = call();
    if (--c.depth > 0)
        return result;
    while (!c.deferred.empty()) {
        StoreFile* file = c.deferred.back();
        c.deferred.pop_back();
        file->m_deferred = false;
        if (!file->flush_now())
            note_failed_flush();
    }
    ++g_writes; // what a handle learnt of its file's size holds within the call only
    if (!std::exchange(c.failed, false))
        return result;
    SetLastError(c.error);
    return result < 0 ? result : -1;
}

BulkWrites::BulkWrites() {
    if (bulk().depth++ == 0)
        ++bulk().run;
}

BulkWrites::~BulkWrites() {
    finish();
}

namespace {

// Flushes the files a run wrote since its start (or the last such flush), then their folders.
bool flush_bulk_files(Bulk& b) {
    // Files are reopened by path because the handles that wrote them may be closed by now. A
    // failure does not stop the loop: the rest is still flushed, and the first error is the one
    // reported.
    bool ok = true;
    DWORD error = NO_ERROR;
    for (const std::u16string& path : b.files) {
        HANDLE h = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            continue; // gone since (removed or replaced whole): nothing of it to flush
        if (!FlushFileBuffers(h) && ok) {
            ok = false;
            error = GetLastError();
        }
        CloseHandle(h);
    }
    for (const std::u16string& folder : b.folders)
        if (!flush_folder(folder) && ok) {
            ok = false;
            error = GetLastError();
        }
    b.files.clear();
    b.folders.clear();
    if (!ok)
        SetLastError(error);
    else
        ++b.flushes;
    return ok;
}

} // namespace

bool BulkWrites::finish() {
    if (!m_open)
        return true;
    m_open = false;
    Bulk& b = bulk();
    if (--b.depth > 0)
        return true;
    bool ok = flush_bulk_files(b);
    DWORD error = ok ? NO_ERROR : GetLastError();
    const bool flushed = ok;
    // Steps run even after a failed flush and learn of it through their argument. The list is
    // emptied first, so a step that calls at_end does not alter the one being walked. The run is
    // already over here, so writes made by a step are no longer collected.
    for (auto& step : std::exchange(b.steps, {}))
        if (!step(flushed) && ok) {
            ok = false;
            error = GetLastError();
        }
    if (!ok)
        SetLastError(error);
    return ok;
}

bool BulkWrites::active() {
    return bulk().depth > 0;
}

bool BulkWrites::flush_so_far() {
    Bulk& b = bulk();
    if (b.depth == 0)
        return true;
    // Handles note their files afresh from here on.
    ++b.run;
    return flush_bulk_files(b);
}

uint64_t BulkWrites::flushes() {
    return bulk().flushes;
}

// Steps run in the order they were added; one added while no run is open waits for the end of the
// next.
void BulkWrites::at_end(std::function<bool(bool)> step) {
    bulk().steps.push_back(std::move(step));
}

StoreFile::~StoreFile() {
    close();
}

void StoreFile::close() {
    // The flush needs the handle, so it comes before CloseHandle.
    settle_deferred();
    if (m_handle)
        CloseHandle(m_handle);
    m_handle = nullptr;
    m_extent = {};
}

// Expects this object to hold no open handle: the constructor starts empty and the assignment
// closes first.
void StoreFile::take(StoreFile& other) {
    m_handle = std::exchange(other.m_handle, nullptr);
    m_path = std::move(other.m_path);
    m_created = std::exchange(other.m_created, false);
    m_extent = std::exchange(other.m_extent, Extent{});
    m_bulk_run = other.m_bulk_run;
    m_defer = std::exchange(other.m_defer, false);
    m_deferred = std::exchange(other.m_deferred, false);
    if (m_deferred)
        std::replace(call().deferred.begin(), call().deferred.end(), &other, this);
}

StoreFile::StoreFile(StoreFile&& other) noexcept {
    take(other);
}

StoreFile& StoreFile::operator=(StoreFile&& other) noexcept {
    if (this != &other) {
        close();
        take(other);
    }
    return *this;
}

// The counter covers writes through every handle, because another handle may have changed the same
// file.
bool StoreFile::extent_current() const {
    return call().depth > 0 && m_extent.stamp == g_writes;
}

// reach is a proven lower bound of the length, size the exact length when known. With size 100, a
// write ending at 114 moves both to 114; with size unknown, only reach grows.
void StoreFile::learn(uint64_t end, std::optional<uint64_t> exact, bool was_current) {
    if (call().depth == 0)
        return;
    if (!was_current)
        m_extent = {};
    if (exact)
        m_extent.size = exact;
    else if (m_extent.size)
        m_extent.size = std::max(*m_extent.size, end);
    m_extent.reach = m_extent.size ? *m_extent.size : std::max(m_extent.reach, end);
    m_extent.stamp = g_writes;
}

bool StoreFile::seek(uint64_t offset) {
    if (!m_handle)
        return false;
    LONG high = static_cast<LONG>(offset >> 32);
    DWORD low = SetFilePointer(m_handle, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    // The invalid value is also a possible low half of a large offset, so the last error decides.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    return true;
}

bool StoreFile::read_at(uint64_t offset, void* data, size_t size, size_t* got) {
    *got = 0;
    if (size > std::numeric_limits<DWORD>::max() || !seek(offset))
        return false;
    DWORD n = 0;
    if (!ReadFile(m_handle, data, static_cast<DWORD>(size), &n, nullptr))
        return false;
    *got = n;
    // Bytes read prove that the file extends to their end. An empty read proves nothing, as the
    // offset may lie beyond the end.
    if (n > 0)
        learn(offset + n, std::nullopt, extent_current());
    return true;
}

bool StoreFile::reaches(uint64_t end) {
    if (extent_current() && m_extent.reach >= end)
        return true;
    // A reach that falls short is only a lower bound, so the real size has to settle it.
    auto length = size();
    return length && *length >= end;
}

bool StoreFile::read_exact(uint64_t offset, void* data, size_t size) {
    size_t got = 0;
    return read_at(offset, data, size, &got) && got == size;
}

bool StoreFile::write_at(uint64_t offset, const void* data, size_t size) {
    if (size > std::numeric_limits<DWORD>::max() || !seek(offset))
        return false;
    // Taken before the counter moves, since the increment makes the remembered extent look stale.
    const bool was_current = extent_current();
    DWORD n = 0;
    const bool written = WriteFile(m_handle, data, static_cast<DWORD>(size), &n, nullptr) && n == size;
    // Counted after a failed write too, which may have changed part of the file.
    ++g_writes;
    if (written)
        learn(offset + size, std::nullopt, was_current);
    return written && settle();
}

std::optional<uint64_t> StoreFile::size() {
    if (!m_handle)
        return std::nullopt;
    if (extent_current() && m_extent.size)
        return m_extent.size;
    DWORD high = 0;
    SetLastError(NO_ERROR);
    DWORD low = GetFileSize(m_handle, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return std::nullopt;
    const uint64_t length = (static_cast<uint64_t>(high) << 32) | low;
    learn(length, length, extent_current());
    return length;
}

std::optional<BY_HANDLE_FILE_INFORMATION> StoreFile::information() {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!m_handle || !GetFileInformationByHandle(m_handle, &info))
        return std::nullopt;
    return info;
}

bool StoreFile::truncate(uint64_t size) {
    if (!seek(size))
        return false;
    const bool cut = SetEndOfFile(m_handle);
    ++g_writes;
    // Earlier knowledge is dropped, because the old reach may now lie past the cut.
    if (cut)
        learn(size, size, false);
    return cut && settle();
}

bool StoreFile::replace(uint64_t offset, const void* old_bytes, const void* new_bytes, size_t size) {
    if (write_at(offset, new_bytes, size))
        return true;
    // Putting the old bytes back may change the last error, so the cause of the first failure is
    // saved around it.
    DWORD error = GetLastError();
    write_at(offset, old_bytes, size);
    SetLastError(error);
    return false;
}

std::optional<int32_t> StoreFile::append_record(const void* data, size_t record_size) {
    auto length = size();
    if (!length)
        return std::nullopt;
    // Rounds up past a torn last record: 100 bytes with records of 24 give index 5 at offset 120,
    // while 96 bytes give index 4 at offset 96.
    uint64_t index = (*length + record_size - 1) / record_size;
    if (index > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    if (!write_at(index * record_size, data, record_size)) {
        DWORD error = GetLastError();
        // Cuts off whatever part of the record was written, so the file has its former length
        // again.
        truncate(*length);
        SetLastError(error);
        return std::nullopt;
    }
    return static_cast<int32_t>(index);
}

std::optional<int32_t> StoreFile::append_bytes(const void* data, size_t count) {
    auto length = size();
    // Returns a byte offset rather than a record index, so the new end must fit in an int32 as
    // well.
    if (!length || *length + count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    if (!write_at(*length, data, count)) {
        DWORD error = GetLastError();
        truncate(*length);
        SetLastError(error);
        return std::nullopt;
    }
    return static_cast<int32_t>(*length);
}

bool flush_file_and_folder(const std::u16string& path) {
    HANDLE h = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(h);
    // Saved because CloseHandle may overwrite the error of a failed flush.
    const DWORD error = GetLastError();
    CloseHandle(h);
    SetLastError(error);
    return flushed && flush_folder(folder_of(path));
}

bool file_exists(std::u16string_view path) {
    std::u16string name(path);
    DWORD attributes = GetFileAttributes(name.c_str());
    // A directory of that name does not count as a file, and neither does a path whose attributes
    // cannot be read.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace olza::pointstore
