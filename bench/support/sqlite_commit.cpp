/*
 * Times the insertion of one row, committed on its own, into a database made for the purpose. The
 * constructor creates the table and prepares one statement, which run() reuses with a new key. A
 * failure there stays in m_why, which missing() returns and which makes run() give -1.
 */
#include "bench/support/sqlite_commit.h"

#include <sqlite3.h>
#include <unistd.h>

#include <system_error>

namespace olza::bench {

SqliteCommit::SqliteCommit(const std::filesystem::path& folder, size_t row_bytes)
    : m_file(folder / ("olza-sqlite-reference-" + std::to_string(::getpid()) + ".db")),
      m_row(row_bytes, 'p') {
    std::error_code ec;
    // A file left under the same process id would make CREATE TABLE fail.
    std::filesystem::remove(m_file, ec);
    if (sqlite3_open(m_file.c_str(), &m_db) != SQLITE_OK ||
        sqlite3_exec(m_db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE points(no INTEGER PRIMARY KEY, record BLOB NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(m_db, "INSERT INTO points VALUES(?, ?)", -1, &m_insert, nullptr) != SQLITE_OK)
        m_why = std::string("SQLite: ") + (m_db ? sqlite3_errmsg(m_db) : "cannot open") + " in " +
                m_file.string();
}

SqliteCommit::~SqliteCommit() {
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // open. Both calls accept null.
    sqlite3_finalize(m_insert);
    sqlite3_close(m_db);
    std::error_code ec;
    for (const char* end : {"", "-wal", "-shm"})
        std::filesystem::remove(m_file.string() + end, ec);
}

// Each run is its own transaction: the row written and the log synced before it returns.
double SqliteCommit::run(Clock clock) {
    if (!m_why.empty())
        return -1;
    bool ok = false;
    const double seconds = time_of(clock, [&] {
        sqlite3_bind_int64(m_insert, 1, ++m_key);
        // SQLITE_STATIC makes SQLite read m_row in place, so it must stay unchanged while bound.
        sqlite3_bind_blob(m_insert, 2, m_row.data(), static_cast<int>(m_row.size()), SQLITE_STATIC);
        ok = sqlite3_step(m_insert) == SQLITE_DONE;
        // Without the reset the next run could not bind new values.
        sqlite3_reset(m_insert);
    });
    return ok ? seconds : -1;
}

} // namespace olza::bench
