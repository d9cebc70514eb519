#pragma once
// The object store's volume: its SQLite file in the device root's host folder and the copy of
// its databases in memory that every read is served from. All of it is guarded by one mutex
// (volume_lock()); the functions here expect it held.

#include "platform/files/object_store.h"

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace olza::objstore {

struct Record {
    std::string bytes;
    std::array<int64_t, CEDB_MAXSORTORDER> keys{};
    uint8_t missing = 0; // bit k: no integer value for sort order k
};

// A record's place in one sort order: records with the key first, by key, then in writing
// order (object ids grow). An index entry also points at its record, so that a walk in order
// reads it without a look-up; the pointer takes no part in the order.
struct Key {
    uint8_t missing = 0;
    int64_t value = 0;
    CEOID oid = 0;
    const Record* record = nullptr;

    auto operator<=>(const Key& o) const {
        if (auto c = missing <=> o.missing; c != 0)
            return c;
        if (auto c = value <=> o.value; c != 0)
            return c;
        return oid <=> o.oid;
    }
    bool operator==(const Key& o) const { return (*this <=> o) == 0; }
};

// Process-wide, so that a value names one state of one database (a database made anew never
// repeats an old one's value).
uint64_t next_generation();

struct Database {
    CEOID oid = 0;
    std::u16string name;
    DWORD type = 0;
    std::vector<SORTORDERSPEC> sorts;
    std::unordered_map<CEOID, Record> records;
    // One ordered index per sort order (one by object id when there is none).
    std::vector<std::set<Key>> orders;
    uint64_t generation = next_generation(); // new with every change, so that cursors find their place again
    int open_handles = 0;
    bool gone = false;

    // One record's change, from one generation to the next.
    struct Change {
        uint64_t before, after;
        CEOID oid;
    };
    // The last few record changes, oldest first: what lets a reader's copy take just the
    // records changed. A generation reached otherwise (a load) is in none of them.
    std::deque<Change> changes;
    static constexpr size_t kChangesKept = 256;
    // The records changed since generation `from`, each once; false when that is not known.
    bool changed_since(uint64_t from, std::vector<CEOID>& out) const;

    Key key_of(CEOID oid, const Record& r, size_t order) const;
    // False when the bytes are not a whole record.
    // fresh: the oid is known not to be there yet (loading the file); its index entries wait
    // for index_all.
    bool put(CEOID oid, std::string bytes, bool fresh = false);
    // After fresh puts: every order built at once from its sorted keys, rather than record by
    // record.
    void index_all();
    void erase(CEOID oid);
    // The database was removed: no records, and handles open on it fail.
    void drop();

private:
    // Takes the record out of the orders and the records, without a new generation.
    bool unindex(CEOID oid);
    // A new generation, noted as a change of that record.
    void note_change(CEOID oid);
};

class Volume {
public:
    ~Volume();
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    // The volume of the current device root, opened (and loaded) on first use.
    static std::shared_ptr<Volume> current();

    // Picks up what another process committed since the last look.
    void refresh();
    std::shared_ptr<Database> find(std::u16string_view name) const;
    std::shared_ptr<Database> find(CEOID oid) const;

    std::shared_ptr<Database> create(std::u16string_view name, DWORD type, std::vector<SORTORDERSPEC> sorts);
    bool remove(Database& db);
    // A new record's object id, 0 on failure.
    CEOID insert(Database& db, std::string bytes);
    bool update(Database& db, CEOID oid, std::string bytes);
    bool erase(Database& db, CEOID oid);

    bool begin();
    bool end(bool commit);
    // What the log holds reaches the disk (a checkpoint, which syncs the log first).
    bool flush();

private:
    explicit Volume(std::string path);
    bool open_file();
    bool load();
    // Takes what another process committed from the file's change log, record by record;
    // false when the log does not cover it (too far behind, a database created or removed),
    // and a load() must read everything.
    bool follow_log();
    // A logged change of a database: one created, or removed, or (false) changed in place.
    bool follow_database(CEOID db_oid);
    bool exec(const char* sql);
    sqlite3_stmt* statement(int which, const char* sql);
    // Undoes a failed transaction in memory: the records go back to what the file holds.
    void reload_after_rollback();

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::array<sqlite3_stmt*, 12> m_statements{};
    std::unordered_map<CEOID, std::shared_ptr<Database>> m_databases;
    int64_t m_data_version = 0;
    int64_t m_logged = 0; // the last entry of the file's change log that memory holds
    int m_depth = 0;
    bool m_failed = false;
    bool m_changed = false; // something was written since the transaction began
};

std::mutex& volume_lock();

// The case-folded form that names compare in.
std::u16string fold_name(std::u16string_view name);

} // namespace olza::objstore
