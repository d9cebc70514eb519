#pragma once
// The SQLite database behind the safety log (format in README.md).

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace olza::vigilanc {

struct StmtClose {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtClose>;
using Db = std::unique_ptr<sqlite3, DbClose>;

// Local time of a record, to the second.
struct Stamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t MinuteKey() const;
};

class SafetyStore {
public:
    // 0, -1 cannot open, -3 damaged: made anew, or its write-ahead log replayed only up to a
    // damaged frame (a copy of both set aside as "<file>.damaged", "-2", ... with "-wal").
    int Open(const std::filesystem::path& file);
    bool IsOpen() const { return m_db != nullptr; }
    void Close();

    // 0, -1 other failure, -2 disk full.
    int Append(int program, int work, const Stamp& at, const void* data, uint32_t size);
    void RemoveBefore(int64_t minuteKey);
    // First and last stamps of a program's records; false when it has none.
    bool Span(Stamp* first, Stamp* last);
    int StartRead(int program, int64_t from, int64_t to);
    // The next record's size (0 at the end) with its stamp and bytes.
    int ReadNext(Stamp* at, void* buffer, uint32_t capacity);

private:
    int OpenFile(const std::filesystem::path& file);
    bool Prepare(Stmt* stmt, const char* sql);

    Db m_db;
    Stmt m_insert;
    Stmt m_read;
};

} // namespace olza::vigilanc
