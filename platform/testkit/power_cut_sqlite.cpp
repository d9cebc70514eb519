/*
 * Puts a wrapping layer between SQLite and its default file layer, so that a PowerCut hears of the
 * changes SQLite makes. The constructor fills two static method tables and registers the wrapper
 * as the default; x_open then gives a file the wrapper's methods, and these hand their work to the
 * real file behind it. Write, truncate, sync and delete also report to the PowerCut, after the
 * real call and only if it succeeded; the other methods just pass through. The tables, the real
 * layer and the current PowerCut are globals shared by all open files, so one SqliteChanges may
 * live at a time.
 */
#include "platform/testkit/power_cut_sqlite.h"

#include <sqlite3.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace olza::testkit {
namespace {

// Null while no SqliteChanges lives. The reporting methods test it, so a file still open after
// that goes on working, unrecorded.
PowerCut* g_cut = nullptr;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_io_methods g_methods{};

// SQLite allocates this as raw bytes and knows it only as a sqlite3_file, so base must stay the
// first member for the casts to hold. No constructor or destructor runs on it, which is why path
// is a plain pointer, set in x_open and deleted in x_close.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* path; // null for a temporary file
    bool new_journal;  // its first sync flushes its folder too
    // The real layer's file follows this struct in the same allocation.
};

sqlite3_file* real_of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int x_close(sqlite3_file* f) {
    File* file = reinterpret_cast<File*>(f);
    // The real file has no methods if its open failed early; there is then nothing to close below.
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->path;
    file->path = nullptr;
    return rc;
}

int x_read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return real_of(f)->pMethods->xRead(real_of(f), data, amount, offset);
}

int x_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const int rc = real_of(f)->pMethods->xWrite(real_of(f), data, amount, offset);
    File* file = reinterpret_cast<File*>(f);
    // A failed write is not told. Nor is one to a file without a name, which has no path to record
    // it under.
    if (rc == SQLITE_OK && file->path && g_cut)
        g_cut->wrote(*file->path, static_cast<uint64_t>(offset),
                     std::string_view(static_cast<const char*>(data), static_cast<size_t>(amount)));
    return rc;
}

int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = real_of(f)->pMethods->xTruncate(real_of(f), size);
    File* file = reinterpret_cast<File*>(f);
    if (rc == SQLITE_OK && file->path && g_cut)
        g_cut->resized(*file->path, static_cast<uint64_t>(size));
    return rc;
}

int x_sync(sqlite3_file* f, int flags) {
    const int rc = real_of(f)->pMethods->xSync(real_of(f), flags);
    File* file = reinterpret_cast<File*>(f);
    if (rc == SQLITE_OK && file->path && g_cut) {
        // Told after the real sync returned, so the flush covers the writes reported before it. A
        // new write-ahead log gives flushed(path, true) on its first good sync and flushed(path,
        // false) from then on; a failed sync leaves the flag set for the next try.
        g_cut->flushed(*file->path, file->new_journal);
        file->new_journal = false;
    }
    return rc;
}

int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
    return real_of(f)->pMethods->xFileSize(real_of(f), size);
}
int x_lock(sqlite3_file* f, int level) {
    return real_of(f)->pMethods->xLock(real_of(f), level);
}
int x_unlock(sqlite3_file* f, int level) {
    return real_of(f)->pMethods->xUnlock(real_of(f), level);
}
int x_check_reserved_lock(sqlite3_file* f, int* out) {
    return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
    return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int x_sector_size(sqlite3_file* f) {
    return real_of(f)->pMethods->xSectorSize(real_of(f));
}
// SQLite picks its order of writes and syncs partly by these flags, so the real layer's answer
// keeps the recorded sequence the one it would use without the wrapper.
int x_device_characteristics(sqlite3_file* f) {
    return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
}
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real_of(f)->pMethods->xShmMap(real_of(f), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) {
    real_of(f)->pMethods->xShmBarrier(real_of(f));
}
int x_shm_unmap(sqlite3_file* f, int remove) {
    return real_of(f)->pMethods->xShmUnmap(real_of(f), remove);
}

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    File* file = reinterpret_cast<File*>(f);
    // The real file starts right after this struct, in the room that szOsFile asks for.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = nullptr;
    file->new_journal = false;
    const bool journal =
        (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL)) != 0;
    // Has to be asked before the real open, which creates the file: afterwards a new journal and
    // one left from an earlier run would look the same.
    const bool is_new = name && (flags & SQLITE_OPEN_CREATE) && ::access(name, F_OK) != 0;
    // The real layer must get SQLite's own name pointer, not a copy, since SQLite keeps further
    // data, such as URI parameters, beyond the end of that string.
    const int rc = g_real->xOpen(g_real, name, file->real, flags, out_flags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Following the real
    // file here gets it closed exactly when it needs to be.
    f->pMethods = file->real->pMethods ? &g_methods : nullptr;
    if (rc == SQLITE_OK && name) {
        file->path = new std::string(name);
        file->new_journal = journal && is_new;
    }
    return rc;
}

int x_delete(sqlite3_vfs*, const char* name, int sync_folder) {
    const int rc = g_real->xDelete(g_real, name, sync_folder);
    if (rc == SQLITE_OK && g_cut) {
        // The removal is told before the folder's flush, because a flush makes lasting only the
        // name changes that came before it. The other way round, the removal would count as one a
        // power cut may still undo.
        g_cut->removed(name);
        if (sync_folder)
            g_cut->flushed_folder(std::filesystem::path(name).parent_path());
    }
    return rc;
}

int x_access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int x_full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* x_dl_open(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void x_dl_error(sqlite3_vfs*, int size, char* out) {
    g_real->xDlError(g_real, size, out);
}
void (*x_dl_sym(sqlite3_vfs*, void* handle, const char* name))(void) {
    return g_real->xDlSym(g_real, handle, name);
}
void x_dl_close(sqlite3_vfs*, void* handle) {
    g_real->xDlClose(g_real, handle);
}
int x_randomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int x_sleep(sqlite3_vfs*, int micros) {
    return g_real->xSleep(g_real, micros);
}
int x_current_time(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int x_get_last_error(sqlite3_vfs*, int size, char* out) {
    // This method may be missing in a layer; 0 then stands for no error code.
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int x_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

} // namespace

SqliteChanges::SqliteChanges(PowerCut& cut) {
    sqlite3_initialize();
    // Must run before the wrapper is registered. Later the default would be the wrapper itself,
    // and its calls would go round in a circle.
    g_real = sqlite3_vfs_find(nullptr);
    g_cut = &cut;
    // Version 2 of the file methods: shared memory for the write-ahead log, no memory mapping,
    // so that every change to a database passes xWrite.
    g_methods = sqlite3_io_methods{};
    g_methods.iVersion = 2;
    g_methods.xClose = x_close;
    g_methods.xRead = x_read;
    g_methods.xWrite = x_write;
    g_methods.xTruncate = x_truncate;
    g_methods.xSync = x_sync;
    g_methods.xFileSize = x_file_size;
    g_methods.xLock = x_lock;
    g_methods.xUnlock = x_unlock;
    g_methods.xCheckReservedLock = x_check_reserved_lock;
    g_methods.xFileControl = x_file_control;
    g_methods.xSectorSize = x_sector_size;
    g_methods.xDeviceCharacteristics = x_device_characteristics;
    g_methods.xShmMap = x_shm_map;
    g_methods.xShmLock = x_shm_lock;
    g_methods.xShmBarrier = x_shm_barrier;
    g_methods.xShmUnmap = x_shm_unmap;
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: with a 32-byte File and a real layer that
    // needs 120, it is 152, and the real file begins at byte 32.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "olza-power-cut";
    g_vfs.xOpen = x_open;
    g_vfs.xDelete = x_delete;
    g_vfs.xAccess = x_access;
    g_vfs.xFullPathname = x_full_pathname;
    g_vfs.xDlOpen = x_dl_open;
    g_vfs.xDlError = x_dl_error;
    g_vfs.xDlSym = x_dl_sym;
    g_vfs.xDlClose = x_dl_close;
    g_vfs.xRandomness = x_randomness;
    g_vfs.xSleep = x_sleep;
    g_vfs.xCurrentTime = x_current_time;
    g_vfs.xGetLastError = x_get_last_error;
    g_vfs.xCurrentTimeInt64 = x_current_time_int64;
    // The 1 makes it the default, used by connections that name no layer. SQLite keeps the
    // pointer, not a copy, so g_vfs has to be static, and it must be filled in before this call.
    sqlite3_vfs_register(&g_vfs, 1);
    // The index is changed through shared memory, which x_write never sees, so its contents could
    // not be recorded.
    cut.ignore_suffix("-shm");
}

SqliteChanges::~SqliteChanges() {
    sqlite3_vfs_unregister(&g_vfs);
    // Registering the real layer again makes it the default once more, so later connections bypass
    // the wrapper. Files already open keep using g_methods and g_real, which therefore stay as
    // they are.
    sqlite3_vfs_register(g_real, 1);
    g_cut = nullptr;
}

} // namespace olza::testkit
