/*
 * Keeps the blocks that programs log in one SQLite table and gives them back by program and minute
 * range, in insertion order. Open comes first: it looks at the write-ahead log before SQLite can
 * replay it, then OpenFile sets up the connection, the schema and the insert statement. Append
 * reuses that one statement, while StartRead leaves a select in m_read for ReadNext to step to its
 * end.
 */
#include "outside/VIGILANC/safety_store.h"

#include "outside/VIGILANC/hot_log.h"

#include <cstdio>
#include <cstring>
#include <system_error>

namespace olza::vigilanc {

namespace {

// AUTOINCREMENT does not hand out the number of a deleted row again, so ordering by seq is writing
// order even after RemoveBefore or a clock set back.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS safety ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " program INTEGER NOT NULL, work INTEGER NOT NULL,"
    " written TEXT NOT NULL, minute INTEGER NOT NULL,"
    " size INTEGER NOT NULL, data BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS safety_program_minute ON safety(program, minute, seq);"
    "PRAGMA user_version = 1;";

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Text(const Stamp& s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", s.year, s.month, s.day, s.hour,
                  s.minute, s.second);
    return buffer;
}

// Null text leaves the stamp all zero, as do fields sscanf does not reach.
Stamp Parse(const unsigned char* text) {
    Stamp s;
    if (text != nullptr)
        std::sscanf(reinterpret_cast<const char*>(text), "%d-%d-%d %d:%d:%d", &s.year, &s.month, &s.day,
                    &s.hour, &s.minute, &s.second);
    return s;
}

} // namespace

int64_t Stamp::MinuteKey() const {
    // Two decimal digits per field below the year make keys compare as times do: 2026-12-13 05:10
    // gives 202612130510. That exceeds 32 bits, hence the cast before the first product. The
    // difference of two keys is not a duration.
    return (((static_cast<int64_t>(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute;
}

bool SafetyStore::Prepare(Stmt* stmt, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    bool ok = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr) == SQLITE_OK;
    // On failure raw is null, so the old statement is finalized and *stmt left empty, which is
    // what Append and ReadNext test for.
    stmt->reset(raw);
    return ok;
}

// 0 usable, -1 cannot open, -3 opened but not a usable safety log.
int SafetyStore::OpenFile(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite may return a handle even when the open fails, so it is owned before rc is looked at.
    m_db.reset(raw);
    if (rc != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(m_db.get(), 2000);
    // With synchronous=FULL each commit syncs the log before it returns, so a 0 from Append means
    // more than a buffered write. sqlite3_open_v2 does not read the file, so one that is no
    // database fails only here.
    if (!Exec(m_db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") || !Exec(m_db.get(), kSchema))
        return -3;
    Stmt check;
    if (!Prepare(&check, "PRAGMA quick_check") || sqlite3_step(check.get()) != SQLITE_ROW ||
        std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)), "ok") != 0)
        return -3;
    check.reset();
    if (!Prepare(&m_insert,
                 "INSERT INTO safety(program, work, written, minute, size, data) VALUES(?,?,?,?,?,?)"))
        return -3;
    return 0;
}

int SafetyStore::Open(const std::filesystem::path& file) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path wal = file;
    wal += "-wal";
    // The replay keeps the records before a damaged frame and drops the rest: keep the log as it
    // was, with its database, and say so.
    bool damagedLog = HotLog(file) && LogDamaged(wal);
    // Must come before OpenFile, whose first access replays the log.
    if (damagedLog) {
        std::filesystem::path aside = AsideName(file);
        std::filesystem::path asideWal = aside;
        asideWal += "-wal";
        std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing, ec);
        std::filesystem::copy_file(wal, asideWal, std::filesystem::copy_options::overwrite_existing, ec);
    }
    int rc = OpenFile(file);
    if (rc == 0)
        return damagedLog ? -3 : 0;
    if (rc != -3) {
        Close();
        return rc;
    }
    // Not readable as a safety log: keep it aside (each one, under a name of its own) for
    // inspection and start a new one.
    Close();
    // Asked for again, so a copy made above keeps its name and this file takes the next free one.
    std::filesystem::path aside = AsideName(file);
    std::filesystem::rename(file, aside, ec);
    std::filesystem::path asideWal = aside;
    asideWal += "-wal";
    std::filesystem::rename(wal, asideWal, ec);
    std::filesystem::path shm = file;
    shm += "-shm";
    // This index describes the log just moved away and must not meet the new one.
    std::filesystem::remove(shm, ec);
    if (OpenFile(file) != 0) {
        Close();
        return -1;
    }
    return -3;
}

void SafetyStore::Close() {
    // Statements go before the connection: sqlite3_close_v2 would otherwise keep it alive until
    // the last one is finalized.
    m_read.reset();
    m_insert.reset();
    m_db.reset();
}

int SafetyStore::Append(int program, int work, const Stamp& at, const void* data, uint32_t size) {
    if (!m_insert)
        return -1;
    sqlite3_stmt* s = m_insert.get();
    sqlite3_reset(s);
    std::string written = Text(at);
    sqlite3_bind_int(s, 1, program);
    sqlite3_bind_int(s, 2, work);
    sqlite3_bind_text(s, 3, written.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 4, at.MinuteKey());
    sqlite3_bind_int(s, 5, static_cast<int>(size));
    sqlite3_bind_blob(s, 6, data, static_cast<int>(size), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc == SQLITE_DONE)
        return 0;
    return rc == SQLITE_FULL || rc == SQLITE_IOERR ? -2 : -1;
}

void SafetyStore::RemoveBefore(int64_t minuteKey) {
    Stmt del;
    if (!Prepare(&del, "DELETE FROM safety WHERE minute < ?"))
        return;
    sqlite3_bind_int64(del.get(), 1, minuteKey);
    sqlite3_step(del.get());
}

bool SafetyStore::Span(Stamp* first, Stamp* last) {
    Stmt q;
    // The two subselects give one row even for an empty table, with nulls in it, so emptiness
    // shows in the column type. The range covers all programs, by writing order.
    if (!m_db || !Prepare(&q, "SELECT (SELECT written FROM safety ORDER BY seq LIMIT 1),"
                              " (SELECT written FROM safety ORDER BY seq DESC LIMIT 1)"))
        return false;
    if (sqlite3_step(q.get()) != SQLITE_ROW || sqlite3_column_type(q.get(), 0) == SQLITE_NULL)
        return false;
    *first = Parse(sqlite3_column_text(q.get(), 0));
    *last = Parse(sqlite3_column_text(q.get(), 1));
    return true;
}

int SafetyStore::StartRead(int program, int64_t from, int64_t to) {
    // Preparing into m_read drops a read still under way. BETWEEN includes both end minutes.
    if (!m_db ||
        !Prepare(&m_read,
                 "SELECT written, size, data FROM safety WHERE program = ? AND minute BETWEEN ? AND ?"
                 " ORDER BY seq"))
        return -1;
    sqlite3_bind_int(m_read.get(), 1, program);
    sqlite3_bind_int64(m_read.get(), 2, from);
    sqlite3_bind_int64(m_read.get(), 3, to);
    return 0;
}

int SafetyStore::ReadNext(Stamp* at, void* buffer, uint32_t capacity) {
    while (m_read && sqlite3_step(m_read.get()) == SQLITE_ROW) {
        int size = sqlite3_column_bytes(m_read.get(), 2);
        if (size <= 0 || static_cast<uint32_t>(size) > capacity)
            continue; // never written by us: skip rather than overrun the reader's buffer
        *at = Parse(sqlite3_column_text(m_read.get(), 0));
        std::memcpy(buffer, sqlite3_column_blob(m_read.get(), 2), static_cast<size_t>(size));
        return size;
    }
    // Finalizing ends the read transaction, which could hold back checkpoints of the log; further
    // calls then return 0.
    m_read.reset();
    return 0;
}

} // namespace olza::vigilanc
