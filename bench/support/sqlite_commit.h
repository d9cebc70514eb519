#pragma once
// The reference for the store: one row committed to SQLite with the durability the store gives
// each call, in WAL mode with a sync of the log at every commit (synchronous FULL), in a
// database in the same folder (so on the same disk) as the benchmark's store.

#include "bench/support/reference.h"

#include <cstddef>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace olza::bench {

class SqliteCommit : public Reference {
public:
    // Rows of `row_bytes` bytes, keyed by a number.
    SqliteCommit(const std::filesystem::path& folder, size_t row_bytes);
    ~SqliteCommit() override;
    SqliteCommit(const SqliteCommit&) = delete;
    SqliteCommit& operator=(const SqliteCommit&) = delete;

    const char* name() const override { return "sqlite"; }
    std::string missing() const override { return m_why; }
    double run(Clock clock) override;

private:
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    std::string m_row;
    long long m_key = 0;
    std::string m_why;
};

} // namespace olza::bench
