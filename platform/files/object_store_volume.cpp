/*
 * Keeps the object store in an SQLite file and mirrors it in memory, with each database's records
 * indexed by its sort orders. A change is written to the file first and applied to the mirror once
 * the statement succeeds; when the outermost transaction fails, the mirror is loaded again from
 * the file. Commits by other connections are noticed in refresh(), which replays the change log
 * and falls back on a full load when the log does not suffice. Databases are shared objects
 * updated in place, so their holders see the new state, and generation numbers tell them whether
 * anything moved.
 */
#include "platform/files/object_store_volume.h"

#include "platform/core/text.h"
#include "platform/files/device_root.h"
#include "platform/files/object_store_faults.h"
#include "platform/files/object_store_record.h"
#include "platform/files/path_internal.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

namespace olza::objstore {
namespace {

// Set in the object id of a database and cleared to get its row id: row 5 is object 0x80000005.
constexpr CEOID kDatabaseOidBit = 0x80000000u;

// Slots of the prepared statements kept by a volume. statement() looks only at the number once a
// slot is filled, so each number must go with one SQL text.
enum Statement {
    kInsert,
    kUpdate,
    kDelete,
    kDataVersion,
    kCreateDb,
    kDeleteDbRecords,
    kDeleteDb,
    kLastLogged,
    kLoggedSince,
    kRecordByOid,
    kDatabaseById
};

// The change log: every change of a record or a database, by any writer of the file, noted in
// the same transaction by triggers kept in the file itself (so a writer that knows nothing of
// the log still fills it). An entry with oid 0 is a database created, changed or removed. Only
// the last 1024 to 1280 entries are kept; seq never repeats.
constexpr const char* kChangeLogSchema =
    "CREATE TABLE IF NOT EXISTS changes ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, db INTEGER NOT NULL, oid INTEGER NOT NULL);"
    "CREATE TRIGGER IF NOT EXISTS record_added AFTER INSERT ON records"
    " BEGIN INSERT INTO changes (db, oid) VALUES (new.db, new.oid); END;"
    "CREATE TRIGGER IF NOT EXISTS record_changed AFTER UPDATE ON records"
    " BEGIN INSERT INTO changes (db, oid) VALUES (new.db, new.oid); END;"
    "CREATE TRIGGER IF NOT EXISTS record_moved AFTER UPDATE OF oid, db ON records"
    " WHEN old.oid IS NOT new.oid OR old.db IS NOT new.db"
    " BEGIN INSERT INTO changes (db, oid) VALUES (old.db, 0); END;"
    "CREATE TRIGGER IF NOT EXISTS record_removed AFTER DELETE ON records"
    " BEGIN INSERT INTO changes (db, oid) VALUES (old.db, old.oid); END;"
    "CREATE TRIGGER IF NOT EXISTS database_added AFTER INSERT ON databases"
    " BEGIN INSERT INTO changes (db, oid) VALUES (new.id, 0); END;"
    "CREATE TRIGGER IF NOT EXISTS database_changed AFTER UPDATE ON databases"
    " BEGIN INSERT INTO changes (db, oid) VALUES (old.id, 0); END;"
    "CREATE TRIGGER IF NOT EXISTS database_removed AFTER DELETE ON databases"
    " BEGIN INSERT INTO changes (db, oid) VALUES (old.id, 0); END;"
    "CREATE TRIGGER IF NOT EXISTS changes_trimmed AFTER INSERT ON changes WHEN new.seq % 256 = 0"
    " BEGIN DELETE FROM changes WHERE seq <= new.seq - 1024; END;";

// More entries than this since the last look: reading everything is as quick.
constexpr size_t kMostFollowed = 1280;

// The open volume and the device root generation it was opened under; current() opens anew when
// the two no longer match.
struct Current {
    std::shared_ptr<Volume> volume;
    uint64_t root_generation = 0;
};

Current& current_state() {
    static Current* c = new Current; // lives to the end, past static destructors
    return *c;
}

// Low byte first, which is the order utf16_from() puts back together.
std::string utf16_bytes(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// A statement that changes the file; a change the tests refuse fails as on a full disk.
int step_change(sqlite3_stmt* s, StoreOp op) {
    return object_store_faults::refused(op) ? SQLITE_FULL : sqlite3_step(s);
}

std::u16string utf16_from(const void* data, int size) {
    std::u16string out;
    const auto* b = static_cast<const unsigned char*>(data);
    for (int i = 0; i + 1 < size; i += 2)
        out.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
    return out;
}

// A database's name, type and sort orders from the columns name, type, sorts from `first` on.
void read_definition(sqlite3_stmt* q, int first, Database& db) {
    db.name = utf16_from(sqlite3_column_blob(q, first), sqlite3_column_bytes(q, first));
    db.type = static_cast<DWORD>(sqlite3_column_int64(q, first + 1));
    db.sorts.clear();
    const auto* sorts = static_cast<const unsigned char*>(sqlite3_column_blob(q, first + 2));
    // Each sort order takes 8 bytes. A blob of 20 bytes gives 2 orders, and the 4 bytes left over
    // are ignored.
    int n = sqlite3_column_bytes(q, first + 2) / 8;
    for (int i = 0; i < n && i < CEDB_MAXSORTORDER; ++i) {
        SORTORDERSPEC order{};
        std::memcpy(&order, sorts + 8 * i, 8);
        db.sorts.push_back(order);
    }
}

} // namespace

std::mutex& volume_lock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

// Folds unit by unit, so the length stays the same. The file's unique column and find() both rely
// on this one folding; changing it would leave stored folded names that no longer agree with it.
std::u16string fold_name(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out)
        c = towlower(c);
    return out;
}

// The first number given out is 1, which leaves 0 free to mean that no generation is known, as
// changed_since() takes it.
uint64_t next_generation() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Without sort orders the id itself serves as the value, so there is still one order, by object
// id. Otherwise the missing bit comes first: with missing = 2, order 0 gets 0 and order 1 gets 1.
// The key holds the record's address, so r must be the record inside the map and not a temporary.
Key Database::key_of(CEOID id, const Record& r, size_t order) const {
    if (sorts.empty())
        return Key{0, id, id, &r};
    return Key{static_cast<uint8_t>((r.missing >> order) & 1), r.keys[order], id, &r};
}

// Bytes that do not parse change nothing and give false. With fresh, the record is neither indexed
// nor noted as a change, so index_all() has to follow once all are in; the id must not be present
// yet.
bool Database::put(CEOID id, std::string bytes, bool fresh) {
    auto props = parse_record(bytes);
    if (!props)
        return false;
    Record r;
    for (size_t k = 0; k < sorts.size(); ++k) {
        auto v = integer_prop(bytes, *props, HIWORD(sorts[k].propid));
        if (v)
            r.keys[k] = *v;
        else
            r.missing |= static_cast<uint8_t>(1u << k);
    }
    r.bytes = std::move(bytes);
    if (fresh) {
        records.emplace(id, std::move(r));
        return true;
    }
    // The old entries can be found only through the old values, so they must go before the new
    // record takes its place.
    unindex(id);
    const Record& kept = records.emplace(id, std::move(r)).first->second;
    for (size_t k = 0; k < orders.size(); ++k)
        orders[k].insert(key_of(id, kept, k));
    note_change(id);
    return true;
}

// Each entry links the generation before the change to the one after it. changed_since() follows
// these links, so a change made without a note shows up as a break in the chain.
void Database::note_change(CEOID id) {
    const uint64_t before = generation;
    generation = next_generation();
    if (changes.size() == kChangesKept)
        changes.pop_front();
    changes.push_back({before, generation, id});
}

// Gives the ids changed after from, sorted and each once, or false when the kept entries do not
// tell the whole story. With entries 5 to 7, 7 to 9 and 9 to 12 and from = 7, the first is skipped
// and the other two lead to 12. If only 9 to 12 were left, its start would not match 7 and the
// answer would be false.
bool Database::changed_since(uint64_t from, std::vector<CEOID>& out) const {
    out.clear();
    if (from == 0)
        return false;
    // Generations only grow: the entries after `from` must lead from it, one to the next, to
    // the database's generation now.
    uint64_t at = from;
    for (const Change& c : changes) {
        if (c.after <= from)
            continue;
        if (c.before != at)
            return false;
        out.push_back(c.oid);
        at = c.after;
    }
    // Catches a generation that moved without an entry, as index_all() and drop() do; out may
    // already be partly filled then.
    if (at != generation)
        return false;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

void Database::index_all() {
    std::vector<Key> keys;
    keys.reserve(records.size());
    for (size_t k = 0; k < orders.size(); ++k) {
        keys.clear();
        for (const auto& [id, r] : records)
            keys.push_back(key_of(id, r, k));
        std::sort(keys.begin(), keys.end());
        // In order, each entry goes in at the end: no search.
        std::set<Key> order;
        for (const Key& key : keys)
            order.emplace_hint(order.end(), key);
        orders[k] = std::move(order);
    }
    // No entry is noted for this step, so anyone holding an earlier generation gets false from
    // changed_since() and must read everything.
    generation = next_generation();
}

// The object may outlive its place in the volume, since others can share it; gone and the new
// generation tell them that it is empty for good.
void Database::drop() {
    gone = true;
    records.clear();
    for (auto& o : orders)
        o.clear();
    generation = next_generation();
}

bool Database::unindex(CEOID id) {
    auto it = records.find(id);
    if (it == records.end())
        return false;
    // The keys are worked out from the record, so it can be removed only after its index entries.
    for (size_t k = 0; k < orders.size(); ++k)
        orders[k].erase(key_of(id, it->second, k));
    records.erase(it);
    return true;
}

// An id that is not there leaves the generation alone, so nobody sees a change that did not
// happen.
void Database::erase(CEOID id) {
    if (unindex(id))
        note_change(id);
}

Volume::Volume(std::string path) : m_path(std::move(path)) {}

Volume::~Volume() {
    // sqlite3_close() refuses to close a connection that still has unfinalized statements, so
    // these go first; finalizing an empty slot does nothing.
    for (sqlite3_stmt* s : m_statements)
        sqlite3_finalize(s);
    sqlite3_close(m_db);
}

// Returns the volume already open as long as the device root has not changed. A failed open is not
// remembered, so the next call tries again.
std::shared_ptr<Volume> Volume::current() {
    Current& c = current_state();
    uint64_t generation = files_detail::device_root_generation();
    if (c.volume && c.root_generation == generation)
        return c.volume;
    std::string path = (device_root() / ".olza-objectstore").string();
    std::shared_ptr<Volume> v(new Volume(path));
    if (!v->open_file()) {
        // A file that cannot be read is set aside, never overwritten, and the store starts anew.
        v.reset(new Volume(path));
        // The connection that failed is closed by now, before its file is moved. The -wal file
        // goes along because it can hold commits that are not in the main file yet, and it keeps
        // the name SQLite expects beside the renamed one. A side file that does not exist only
        // sets ec, which is not looked at.
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::rename(path + suffix, path + ".broken" + suffix, ec);
        if (!v->open_file()) {
            SetLastError(ERROR_GEN_FAILURE);
            return nullptr;
        }
    }
    c.volume = v;
    c.root_generation = generation;
    return v;
}

bool Volume::exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Prepares on first use and hands out the same statement from then on. It is reset and its
// bindings cleared each time, so asking for a number again ends any read still running on it and
// invalidates column pointers taken from it.
sqlite3_stmt* Volume::statement(int which, const char* sql) {
    sqlite3_stmt*& s = m_statements[static_cast<size_t>(which)];
    if (!s && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
}

bool Volume::open_file() {
    // SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so callers must not use
    // it from two threads at once.
    if (sqlite3_open_v2(m_path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    // Set before the first statement, so that the setup below also waits up to 5 seconds for
    // another connection's lock.
    sqlite3_busy_timeout(m_db, 5000);
    // Each commit reaches the log before the call returns; only checkpoints flush the disk.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL"))
        return false;
    // Everything is created only if absent, so this also runs on an existing file. The tables come
    // before the change log, whose triggers name them.
    if (!exec("CREATE TABLE IF NOT EXISTS databases ("
              " id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL, folded BLOB NOT NULL UNIQUE,"
              " type INTEGER NOT NULL, sorts BLOB NOT NULL);"
              "CREATE TABLE IF NOT EXISTS records ("
              " oid INTEGER PRIMARY KEY AUTOINCREMENT, db INTEGER NOT NULL, props BLOB NOT NULL);"
              "CREATE INDEX IF NOT EXISTS records_db ON records(db);"
              "PRAGMA user_version=1;") ||
        !exec(kChangeLogSchema))
        return false;
    return load();
}

// Builds a new map of databases and puts it in place only at the end. Databases already known are
// reused and refilled, so a failure partway can leave their contents changed although the map is
// still the old one.
bool Volume::load() {
    sqlite3_stmt* s = statement(kDataVersion, "PRAGMA data_version");
    if (!s || sqlite3_step(s) != SQLITE_ROW)
        return false;
    m_data_version = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    // Before the records: an entry committed while they are read is taken again next time.
    s = statement(kLastLogged, "SELECT coalesce(max(seq), 0) FROM changes");
    if (!s || sqlite3_step(s) != SQLITE_ROW)
        return false;
    m_logged = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);

    std::unordered_map<CEOID, std::shared_ptr<Database>> loaded;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT id, name, type, sorts FROM databases", -1, &q, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        CEOID oid = kDatabaseOidBit | static_cast<CEOID>(sqlite3_column_int64(q, 0));
        auto old = m_databases.find(oid);
        // Handles open on a database keep it: its records are replaced in place.
        auto db = old != m_databases.end() ? old->second : std::make_shared<Database>();
        db->oid = oid;
        read_definition(q, 1, *db);
        db->records.clear();
        // One order exists even without sort specifications; key_of() then sorts it by object id.
        db->orders.assign(std::max<size_t>(1, db->sorts.size()), {});
        db->generation = next_generation();
        loaded.emplace(oid, db);
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE)
        return false;
    // Room for every record at once, rather than growing table by table.
    if (sqlite3_prepare_v2(m_db, "SELECT db, count(*) FROM records GROUP BY db", -1, &q, nullptr) !=
        SQLITE_OK)
        return false;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        auto db = loaded.find(kDatabaseOidBit | static_cast<CEOID>(sqlite3_column_int64(q, 0)));
        if (db != loaded.end())
            db->second->records.reserve(static_cast<size_t>(sqlite3_column_int64(q, 1)));
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE)
        return false;
    if (sqlite3_prepare_v2(m_db, "SELECT oid, db, props FROM records", -1, &q, nullptr) != SQLITE_OK)
        return false;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        auto db = loaded.find(kDatabaseOidBit | static_cast<CEOID>(sqlite3_column_int64(q, 1)));
        if (db == loaded.end())
            continue;
        // SQLite gives a null pointer for an empty blob, and a string cannot be built from that.
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(q, 2));
        std::string record(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(q, 2)));
        // A damaged record is left out rather than failing the whole store.
        // Object ids are the file's keys: each comes once, so there is nothing to replace.
        db->second->put(static_cast<CEOID>(sqlite3_column_int64(q, 0)), std::move(record), true);
    }
    sqlite3_finalize(q);
    // Before anything can fail: a database kept for its open handles has its records indexed.
    for (auto& [oid, db] : loaded)
        db->index_all();
    if (rc != SQLITE_DONE)
        return false;
    // Databases that are no longer in the file are emptied for those who still hold them, before
    // the map lets go of them.
    for (auto& [oid, db] : m_databases)
        if (!loaded.count(oid)) {
            db->drop();
        }
    m_databases = std::move(loaded);
    return true;
}

// Brings memory up to date with commits of other connections. Inside a transaction there is
// nothing to look for, since this connection then holds the write lock. The data version does not
// move for this connection's own commits, so the usual call ends after one cheap query.
void Volume::refresh() {
    if (m_depth > 0)
        return;
    sqlite3_stmt* s = statement(kDataVersion, "PRAGMA data_version");
    if (!s || sqlite3_step(s) != SQLITE_ROW)
        return;
    int64_t version = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    if (version == m_data_version)
        return;
    // Read before the log: a commit after this look is found by the next one.
    m_data_version = version;
    // Whatever follow_log() applied before giving up does no harm, as the load reads everything
    // again.
    if (!follow_log())
        load();
}

// Replays the log entries after m_logged. With m_logged at 40, rows 41, 42 and 43 leave expected
// at 44 and m_logged becomes 43; if the first row were 45, the result would be false. m_logged
// moves only when everything has been applied.
bool Volume::follow_log() {
    sqlite3_stmt* s = statement(kLoggedSince, "SELECT seq, db, oid FROM changes WHERE seq > ?1 ORDER BY seq");
    if (!s)
        return false;
    sqlite3_bind_int64(s, 1, m_logged);
    std::vector<std::pair<int64_t, int64_t>> changed; // (database, record; 0 the database itself)
    int64_t expected = m_logged + 1;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // A gap is an overrun log (or entries taken out): what fell out is not known.
        if (sqlite3_column_int64(s, 0) != expected++ || changed.size() == kMostFollowed)
            break;
        // Leaving the loop by the break keeps rc at SQLITE_ROW, which is how the check after the
        // loop tells a gap or an overlong log from a complete read.
        changed.emplace_back(sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2));
    }
    sqlite3_reset(s);
    // Nothing logged: the change is not one the log knows of.
    if (rc != SQLITE_DONE || changed.empty())
        return false;
    // Each database before its records.
    std::sort(changed.begin(), changed.end());
    // Several changes of one record become one. That loses nothing, because the record is read
    // below as the file holds it now, not as each entry left it.
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const auto& [db_id, oid] : changed) {
        const CEOID db_oid = kDatabaseOidBit | static_cast<CEOID>(db_id);
        auto known = m_databases.find(db_oid);
        if (oid == 0) {
            if (!follow_database(db_oid))
                return false;
            continue;
        }
        sqlite3_stmt* q = statement(kRecordByOid, "SELECT db, props FROM records WHERE oid = ?1");
        if (!q)
            return false;
        sqlite3_bind_int64(q, 1, oid);
        rc = sqlite3_step(q);
        const auto id = static_cast<CEOID>(oid);
        if (rc == SQLITE_ROW) {
            // The record now belongs to another database than the entry says, or its database is
            // not known here; only a full load sorts that out.
            if (known == m_databases.end() || sqlite3_column_int64(q, 0) != db_id) {
                sqlite3_reset(q);
                return false;
            }
            const char* bytes = static_cast<const char*>(sqlite3_column_blob(q, 1));
            std::string record(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(q, 1)));
            sqlite3_reset(q);
            // A record that is already so (this process's own change) is no change; a damaged one
            // is left out, as a load leaves it.
            Database& db = *known->second;
            // Skipping equal bytes also keeps the generation still, so holders of the database are
            // not told of a change.
            auto now = db.records.find(id);
            if (now != db.records.end() && now->second.bytes == record)
                continue;
            if (!db.put(id, std::move(record)))
                db.erase(id);
        } else {
            sqlite3_reset(q);
            if (rc != SQLITE_DONE)
                return false;
            // The row is gone from the file; erase() does nothing if memory has dropped it
            // already.
            if (known != m_databases.end())
                known->second->erase(id);
        }
    }
    m_logged = expected - 1;
    return true;
}

// Brings one database in line with its row: removes it, adds it empty, or confirms that it is
// unchanged. A changed definition gives false, which makes refresh() load everything, since the
// orders would have to be rebuilt.
bool Volume::follow_database(CEOID db_oid) {
    sqlite3_stmt* q = statement(kDatabaseById, "SELECT name, type, sorts FROM databases WHERE id = ?1");
    if (!q)
        return false;
    sqlite3_bind_int64(q, 1, db_oid & ~kDatabaseOidBit);
    const int rc = sqlite3_step(q);
    auto known = m_databases.find(db_oid);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(q);
        if (rc != SQLITE_DONE)
            return false;
        if (known != m_databases.end()) {
            known->second->drop();
            m_databases.erase(known);
        }
        return true;
    }
    Database now;
    read_definition(q, 0, now);
    sqlite3_reset(q);
    if (known == m_databases.end()) {
        // New: its records, if any, are logged after it.
        auto db = std::make_shared<Database>();
        db->oid = db_oid;
        db->name = std::move(now.name);
        db->type = now.type;
        db->sorts = std::move(now.sorts);
        db->orders.assign(std::max<size_t>(1, db->sorts.size()), {});
        m_databases.emplace(db_oid, db);
        return true;
    }
    // Changed in place (not by this store): read whole.
    const Database& db = *known->second;
    return db.name == now.name && db.type == now.type && db.sorts.size() == now.sorts.size() &&
           std::equal(db.sorts.begin(), db.sorts.end(), now.sorts.begin(), [](const auto& x, const auto& y) {
               return x.propid == y.propid && x.dwFlags == y.dwFlags;
           });
}

// Databases that are in the file again keep their objects, so those holding one see its contents
// go back in place.
void Volume::reload_after_rollback() {
    load();
}

// Folds both sides and looks at the databases one by one; nullptr when none matches.
std::shared_ptr<Database> Volume::find(std::u16string_view name) const {
    std::u16string folded = fold_name(name);
    for (const auto& [oid, db] : m_databases)
        if (fold_name(db->name) == folded)
            return db;
    return nullptr;
}

std::shared_ptr<Database> Volume::find(CEOID oid) const {
    auto it = m_databases.find(oid);
    return it == m_databases.end() ? nullptr : it->second;
}

// Adds the database to the file, then to the map. It opens no transaction itself, so within one it
// is undone with the rest.
std::shared_ptr<Database> Volume::create(std::u16string_view name, DWORD type,
                                         std::vector<SORTORDERSPEC> sorts) {
    sqlite3_stmt* s =
        statement(kCreateDb, "INSERT INTO databases (name, folded, type, sorts) VALUES (?1, ?2, ?3, ?4)");
    if (!s)
        return nullptr;
    std::string n = utf16_bytes(name), f = utf16_bytes(fold_name(name));
    std::string sort_bytes(sorts.size() * 8, '\0');
    if (!sorts.empty())
        std::memcpy(sort_bytes.data(), sorts.data(), sort_bytes.size());
    // SQLITE_STATIC makes SQLite read straight from these strings, so they must stay unchanged
    // until the statement has run.
    sqlite3_bind_blob(s, 1, n.data(), static_cast<int>(n.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, f.data(), static_cast<int>(f.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, type);
    sqlite3_bind_blob(s, 4, sort_bytes.data(), static_cast<int>(sort_bytes.size()), SQLITE_STATIC);
    int rc = step_change(s, StoreOp::database);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        // The one constraint a caller can run into here is the unique folded name, so names that
        // differ only in case count as duplicates.
        SetLastError(rc == SQLITE_CONSTRAINT ? ERROR_DUP_NAME : ERROR_GEN_FAILURE);
        return nullptr;
    }
    auto db = std::make_shared<Database>();
    db->oid = kDatabaseOidBit | static_cast<CEOID>(sqlite3_last_insert_rowid(m_db));
    db->name = name;
    db->type = type;
    db->sorts = std::move(sorts);
    db->orders.assign(std::max<size_t>(1, db->sorts.size()), {});
    m_databases.emplace(db->oid, db);
    m_changed = true;
    return db;
}

// Deletes the records and the database row in one transaction of its own, or within the one
// already open. Memory is touched only after end() has succeeded, so a failure leaves db usable.
bool Volume::remove(Database& db) {
    if (!begin())
        return false;
    bool ok = false;
    if (sqlite3_stmt* s = statement(kDeleteDbRecords, "DELETE FROM records WHERE db = ?1")) {
        sqlite3_bind_int64(s, 1, db.oid & ~kDatabaseOidBit);
        ok = step_change(s, StoreOp::database) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    if (sqlite3_stmt* s = ok ? statement(kDeleteDb, "DELETE FROM databases WHERE id = ?1") : nullptr) {
        sqlite3_bind_int64(s, 1, db.oid & ~kDatabaseOidBit);
        // Stepped directly rather than through step_change(), so that removing a database counts
        // as one change and not two.
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    if (!end(ok) || !ok) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    db.drop();
    m_databases.erase(db.oid);
    m_changed = true;
    return true;
}

// Returns the new object id, or 0 on failure; the ids SQLite assigns in this table start at 1.
CEOID Volume::insert(Database& db, std::string bytes) {
    sqlite3_stmt* s = statement(kInsert, "INSERT INTO records (db, props) VALUES (?1, ?2)");
    if (!s)
        return 0;
    sqlite3_bind_int64(s, 1, db.oid & ~kDatabaseOidBit);
    sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    int rc = step_change(s, StoreOp::record);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        SetLastError(rc == SQLITE_FULL ? ERROR_DISK_FULL : ERROR_GEN_FAILURE);
        return 0;
    }
    // The trigger inserts into the change log too, but SQLite restores this value when a trigger
    // ends, so it is the record's id and not the log entry's.
    auto oid = static_cast<CEOID>(sqlite3_last_insert_rowid(m_db));
    // The statement was bound to the memory of bytes, so the string can be moved away only now
    // that it has run.
    db.put(oid, std::move(bytes));
    m_changed = true;
    return oid;
}

// Replaces the whole record. The statement matches by oid alone and succeeds even when no row
// matches, so oid must be an existing record of db.
bool Volume::update(Database& db, CEOID oid, std::string bytes) {
    sqlite3_stmt* s = statement(kUpdate, "UPDATE records SET props = ?2 WHERE oid = ?1");
    if (!s)
        return false;
    sqlite3_bind_int64(s, 1, oid);
    sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    int rc = step_change(s, StoreOp::record);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        SetLastError(rc == SQLITE_FULL ? ERROR_DISK_FULL : ERROR_GEN_FAILURE);
        return false;
    }
    db.put(oid, std::move(bytes));
    m_changed = true;
    return true;
}

// As with update(), oid must belong to db, because the statement does not check the database.
bool Volume::erase(Database& db, CEOID oid) {
    sqlite3_stmt* s = statement(kDelete, "DELETE FROM records WHERE oid = ?1");
    if (!s)
        return false;
    sqlite3_bind_int64(s, 1, oid);
    int rc = step_change(s, StoreOp::record);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
    db.erase(oid);
    m_changed = true;
    return true;
}

// Transactions nest by counting: only the first begin() reaches SQLite, and each successful one
// needs its own end(). IMMEDIATE takes the write lock at once, so a busy file is reported here and
// not at the first change.
bool Volume::begin() {
    if (m_depth == 0) {
        if (object_store_faults::refusing() || !exec("BEGIN IMMEDIATE"))
            return false;
        // Both flags cover the whole outermost transaction, so an inner begin() must not clear
        // them.
        m_failed = false;
        m_changed = false;
    }
    ++m_depth;
    return true;
}

// A passive checkpoint waits for nobody: it copies what it can from the log into the main file, so
// success does not mean that all of it was copied.
bool Volume::flush() {
    return sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

// One failed level fails them all. After two begin() calls, end(false) returns false and sets
// m_failed; the outer end(true) then rolls back and returns false as well.
bool Volume::end(bool commit) {
    if (m_depth == 0)
        return false;
    if (!commit)
        m_failed = true;
    if (--m_depth > 0)
        return !m_failed;
    // The order of the tests matters: a transaction that has already failed is not counted as a
    // commit, and a refused commit never reaches SQLite.
    if (!m_failed && !object_store_faults::refused(StoreOp::commit) && exec("COMMIT"))
        return true;
    // A COMMIT that fails can leave the transaction open, so it is rolled back in that case too.
    // It has to come before the reload, which would otherwise read the uncommitted changes.
    exec("ROLLBACK");
    // Memory goes back to what the file holds; nothing to undo when nothing was written.
    if (m_changed)
        reload_after_rollback();
    return false;
}

} // namespace olza::objstore
