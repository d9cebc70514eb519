// The object-store calls: handles with their own sort order and position over the volume's
// databases (object_store_volume.h).

#include "platform/files/object_store.h"

#include "platform/core/handles.h"
#include "platform/core/local_memory.h"
#include "platform/files/object_store_record.h"
#include "platform/files/object_store_volume.h"

#include <cstring>
#include <iterator>

namespace olza::objstore {
namespace {

using Index = std::set<Key>;

// Where a handle stands. On a record: pos is its key. Off: the next step forward goes to the
// first record after pos (before the first record, pos is below every key; after the last,
// above every key; after its record was deleted, that record's old key).
struct Cursor {
    // The three fields below describe one place and have to change together: a position whose
    // generation differs from the database's may hold an iterator to an index entry that has since
    // been erased.
    bool on = false;
    Key pos{0, INT64_MIN, 0};
    uint64_t generation = ~uint64_t{0};
    Index::const_iterator it; // the record at pos when on, else the next one
};

constexpr Key kAfterEnd{2, 0, 0};
constexpr Key kBeforeFirst{0, INT64_MIN, 0};

// What a database handle refers to. Each handle has its own order and cursor, while the records,
// indexes and generation belong to the shared Database. Apart from construction details, its state
// is used with volume_lock() held.
class OpenDatabase : public KernelObject {
public:
    OpenDatabase(std::shared_ptr<Volume> volume, std::shared_ptr<Database> db, size_t order)
        : volume(std::move(volume)), db(std::move(db)), order(order) {
        // Counted so that CeDeleteDatabase can refuse while a handle is open. CeOpenDatabase
        // constructs the object with the volume lock held, which covers this increment.
        ++this->db->open_handles;
    }
    ~OpenDatabase() override {
        // The destructor takes the volume lock itself, so the last reference should be dropped
        // outside it. That is why the calls below declare their OpenDatabase pointer before the
        // lock guard: the guard is destroyed first.
        std::lock_guard g(volume_lock());
        --db->open_handles;
    }

    const Index& index() const { return db->orders[order]; }

    // Brings the cursor up to date with changes since it last moved.
    void settle() {
        // An equal generation means the index has not changed since the cursor was placed, so its
        // iterator still holds and the look-ups below are skipped.
        if (cursor.generation == db->generation)
            return;
        if (cursor.on) {
            auto r = db->records.find(cursor.pos.oid);
            if (r != db->records.end()) {
                // The record may have been rewritten with another sort value, so its key is
                // computed afresh and the cursor follows the record to its new place instead of
                // staying at the old one.
                cursor.pos = db->key_of(r->first, r->second, order);
                cursor.it = index().find(cursor.pos);
            } else {
                cursor.on = false;
            }
        }
        // Also reached when the record was found deleted just above. With keys 10, 20 and 30 and
        // the cursor on a deleted 20, upper_bound of the old key gives 30, so one step forward
        // lands on 30 and skips nothing.
        if (!cursor.on)
            cursor.it = index().upper_bound(cursor.pos);
        cursor.generation = db->generation;
    }

    // Places the cursor on an entry of the current index and returns its object id, or 0 for the
    // end. The iterator must come from index() as it is now, since the cursor is marked up to date
    // without a check.
    CEOID stand_on(Index::const_iterator it) {
        cursor.generation = db->generation;
        cursor.it = it;
        if (it == index().end()) {
            cursor.on = false;
            cursor.pos = kAfterEnd;
            return 0;
        }
        cursor.on = true;
        cursor.pos = *it;
        return it->oid;
    }

    // Leaves the cursor off any record with the first one as next, so a following step of 1 reads
    // the first record. Always returns 0, which callers pass on as "no record".
    CEOID before_first() {
        cursor.on = false;
        cursor.pos = kBeforeFirst;
        cursor.it = index().begin();
        cursor.generation = db->generation;
        return 0;
    }

    std::shared_ptr<Volume> volume;
    std::shared_ptr<Database> db;
    size_t order;
    Cursor cursor;
    std::vector<PropSpan> spans; // kept between reads
};

std::shared_ptr<OpenDatabase> open_handle(HANDLE h) {
    auto open = handle_get_as<OpenDatabase>(h);
    if (!open)
        SetLastError(ERROR_INVALID_HANDLE);
    return open;
}

// The length must stay below CEDB_MAXDBASENAMELEN, so at most 31 units, which leaves room for the
// terminating zero in the fixed name array that database_info fills.
bool valid_name(LPCWSTR name) {
    if (!name || !*name)
        return false;
    return std::char_traits<char16_t>::length(name) < CEDB_MAXDBASENAMELEN;
}

bool integer_type(WORD type) {
    return type == CEVT_I2 || type == CEVT_UI2 || type == CEVT_I4 || type == CEVT_UI4;
}

// Returns false so that a failing call can set the error and leave in one statement; calls that
// return an id or a handle follow it with a comma and their own failure value.
bool store_fail(DWORD error) {
    SetLastError(error);
    return false;
}

} // namespace
} // namespace olza::objstore

using namespace olza::objstore;

CEOID CeCreateDatabase(LPCWSTR lpszName, DWORD dwDbaseType, WORD wNumSortOrder,
                       const SORTORDERSPEC* rgSortSpecs) {
    if (!valid_name(lpszName) || wNumSortOrder > CEDB_MAXSORTORDER || (wNumSortOrder && !rgSortSpecs))
        return store_fail(ERROR_INVALID_PARAMETER), 0;
    std::vector<SORTORDERSPEC> sorts(rgSortSpecs, rgSortSpecs + wNumSortOrder);
    for (const SORTORDERSPEC& s : sorts)
        if (s.dwFlags != 0 || !integer_type(TypeFromPropID(s.propid)))
            return store_fail(ERROR_INVALID_PARAMETER), 0;
    std::lock_guard g(volume_lock());
    auto volume = Volume::current();
    if (!volume)
        return 0;
    // Picks up databases made by other processes first, so that the name check below sees them
    // too.
    volume->refresh();
    if (volume->find(std::u16string_view(lpszName)))
        return store_fail(ERROR_DUP_NAME), 0;
    auto db = volume->create(lpszName, dwDbaseType, std::move(sorts));
    return db ? db->oid : 0;
}

HANDLE CeOpenDatabase(PCEOID poid, LPCWSTR lpszName, CEPROPID propid, DWORD dwFlags, HWND) {
    if (!valid_name(lpszName) || dwFlags != 0)
        return store_fail(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
    // Declared outside the locked block so that handle_insert runs after the volume lock is
    // released, and so that an early return never destroys an OpenDatabase under the lock.
    std::shared_ptr<OpenDatabase> open;
    {
        std::lock_guard g(volume_lock());
        auto volume = Volume::current();
        if (!volume)
            return INVALID_HANDLE_VALUE;
        volume->refresh();
        auto db = volume->find(std::u16string_view(lpszName));
        if (!db)
            return store_fail(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
        // Order 0 serves a propid of 0, also in a database created without sort orders, where it
        // is the index used.
        size_t order = 0;
        if (propid != 0) {
            // The number of sort orders stands for "not found". A database without any therefore
            // refuses every nonzero propid. When a property is listed twice, the later order is
            // taken, as the loop does not stop at a match.
            order = db->sorts.size();
            for (size_t k = 0; k < db->sorts.size(); ++k)
                if (db->sorts[k].propid == propid)
                    order = k;
            if (order == db->sorts.size())
                return store_fail(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
        }
        open = std::make_shared<OpenDatabase>(volume, db, order);
        // In an empty database begin() is also the end, so the handle opens off any record and a
        // read fails until a seek finds one.
        open->stand_on(open->index().begin());
        if (poid)
            *poid = db->oid;
    }
    return olza::handle_insert(open);
}

CEOID CeSeekDatabase(HANDLE hDatabase, DWORD dwSeekType, DWORD_PTR dwValue, LPDWORD lpdwIndex) {
    auto open = open_handle(hDatabase);
    if (!open)
        return 0;
    std::lock_guard g(volume_lock());
    if (open->db->gone)
        return store_fail(ERROR_INVALID_HANDLE), 0;
    // Has to come before any use of cursor.it, because writes and deletes through any handle
    // change the index without touching this cursor.
    open->settle();
    const Index& index = open->index();
    auto count = static_cast<LONG>(index.size());
    // The low 32 bits are read as signed, so 0xFFFFFFFF is a step of -1. CEDB_SEEK_VALUEFIRSTEQUAL
    // ignores this and uses the full-width dwValue as a pointer.
    auto value = static_cast<LONG>(static_cast<DWORD>(dwValue));
    CEOID found = 0;
    switch (dwSeekType) {
    case CEDB_SEEK_BEGINNING:
        if (value < 0 || value >= count)
            return open->stand_on(index.end());
        found = open->stand_on(std::next(index.begin(), value));
        break;
    case CEDB_SEEK_END:
        if (value > 0 || -value >= count)
            return open->before_first();
        // With five records, value 0 steps back one from the end to index 4, and -2 steps back
        // three to index 2. A value of -5 was already caught above and left the cursor before the
        // first record.
        found = open->stand_on(std::prev(index.end(), 1 - value));
        break;
    case CEDB_SEEK_CURRENT: {
        if (value == 0) {
            found = open->cursor.on ? open->cursor.pos.oid : 0;
            break;
        }
        auto it = open->cursor.it;
        if (value > 0) {
            // Off a record, the cursor already points at the next one.
            for (LONG n = open->cursor.on ? value : value - 1; n > 0; --n) {
                if (it == index.end())
                    break;
                ++it;
            }
            found = open->stand_on(it);
        } else {
            // No adjustment is needed when off a record: the iterator is at the next record, so
            // one step back gives the one before the gap, or the last record when the cursor is
            // after the end.
            for (LONG n = -value; n > 0; --n) {
                if (it == index.begin())
                    return open->before_first();
                --it;
            }
            found = open->stand_on(it);
        }
        break;
    }
    case CEDB_SEEK_VALUEFIRSTEQUAL: {
        const auto* wanted = reinterpret_cast<const CEPROPVAL*>(dwValue);
        if (!wanted || open->db->sorts.empty())
            return store_fail(ERROR_INVALID_PARAMETER), 0;
        auto v = integer_value(*wanted);
        // Only the property number in the high word has to match the sort order; the integer type
        // may differ, since values are compared as 64-bit integers.
        if (!v || HIWORD(wanted->propid) != HIWORD(open->db->sorts[open->order].propid))
            return store_fail(ERROR_INVALID_PARAMETER), 0;
        // Object id 0 is no record's id, so this key sorts before every record with the value and
        // lower_bound gives the first of them. The cursor is moved only after the match is
        // confirmed.
        auto it = index.lower_bound(Key{0, *v, 0});
        if (it == index.end() || it->missing || it->value != *v)
            return store_fail(ERROR_NO_MORE_ITEMS), 0;
        found = open->stand_on(it);
        break;
    }
    default:
        return store_fail(ERROR_INVALID_PARAMETER), 0;
    }
    // Counting the distance walks the index from its start, so the cost grows with the position;
    // it is done only when the caller asks for it.
    if (found && lpdwIndex)
        *lpdwIndex = static_cast<DWORD>(std::distance(index.begin(), open->cursor.it));
    if (!found)
        SetLastError(ERROR_NO_MORE_ITEMS);
    return found;
}

CEOID CeReadRecordProps(HANDLE hDbase, DWORD dwFlags, LPWORD lpcPropID, CEPROPID* rgPropID,
                        LPBYTE* lplpBuffer, LPDWORD lpcbBuffer) {
    if (rgPropID || !lpcPropID || !lplpBuffer || !lpcbBuffer)
        return store_fail(ERROR_INVALID_PARAMETER), 0;
    auto open = open_handle(hDbase);
    if (!open)
        return 0;
    std::lock_guard g(volume_lock());
    open->settle();
    if (!open->cursor.on)
        return store_fail(ERROR_NO_MORE_ITEMS), 0;
    CEOID oid = open->cursor.pos.oid;
    const std::string& bytes = open->cursor.it->record->bytes;
    // Records were checked when they came into memory.
    std::vector<PropSpan>& props = open->spans;
    if (!parse_checked_record(bytes, props))
        return store_fail(ERROR_INVALID_DATA), 0;
    size_t size = read_buffer_size(bytes, props);
    if (!*lplpBuffer || *lpcbBuffer < size) {
        // Reports the size needed and keeps the position, so the caller can repeat the call with a
        // larger buffer.
        if (!(dwFlags & CEDB_ALLOWREALLOC)) {
            *lpcbBuffer = static_cast<DWORD>(size);
            return store_fail(ERROR_INSUFFICIENT_BUFFER), 0;
        }
        // Allocated before the old buffer is freed, so that a failure leaves the caller's pointer
        // and size as they were. Any old buffer must itself come from LocalAlloc.
        auto* buffer = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, size));
        if (!buffer)
            return 0;
        if (*lplpBuffer)
            LocalFree(*lplpBuffer);
        *lplpBuffer = buffer;
        *lpcbBuffer = static_cast<DWORD>(size);
    }
    read_into(bytes, props, *lplpBuffer);
    *lpcPropID = static_cast<WORD>(props.size());
    return oid;
}

CEOID CeWriteRecordProps(HANDLE hDbase, CEOID oidRecord, WORD cPropID, const CEPROPVAL* rgPropVal) {
    if (cPropID && !rgPropVal)
        return store_fail(ERROR_INVALID_PARAMETER), 0;
    auto open = open_handle(hDbase);
    if (!open)
        return 0;
    std::lock_guard g(volume_lock());
    Database& db = *open->db;
    if (db.gone)
        return store_fail(ERROR_INVALID_HANDLE), 0;
    if (oidRecord == 0) {
        auto bytes = merge_props({}, rgPropVal, cPropID);
        if (!bytes)
            return 0;
        return open->volume->insert(db, std::move(*bytes));
    }
    auto r = db.records.find(oidRecord);
    if (r == db.records.end())
        return store_fail(ERROR_INVALID_PARAMETER), 0;
    // Merges into a new byte string, so a rejected property leaves the stored record unchanged.
    // Cursors are not adjusted here; each handle catches up in its next settle().
    auto bytes = merge_props(r->second.bytes, rgPropVal, cPropID);
    if (!bytes)
        return 0;
    return open->volume->update(db, oidRecord, std::move(*bytes)) ? oidRecord : 0;
}

BOOL CeDeleteRecord(HANDLE hDatabase, CEOID oidRecord) {
    auto open = open_handle(hDatabase);
    if (!open)
        return FALSE;
    std::lock_guard g(volume_lock());
    if (!open->db->records.count(oidRecord))
        return store_fail(ERROR_INVALID_PARAMETER);
    return open->volume->erase(*open->db, oidRecord);
}

BOOL CeDeleteDatabase(CEOID oid) {
    std::lock_guard g(volume_lock());
    auto volume = Volume::current();
    if (!volume)
        return FALSE;
    volume->refresh();
    auto db = volume->find(oid);
    if (!db)
        return store_fail(ERROR_INVALID_PARAMETER);
    if (db->open_handles > 0)
        return store_fail(ERROR_SHARING_VIOLATION);
    return volume->remove(*db);
}

namespace {

// Shared by both info calls, whose structures differ in the name and width of the record count;
// the count is handed back separately for each to store. Nothing is written to info when the
// database is not found.
template <typename Info>
bool database_info(CEOID oid, Info& info, DWORD& count) {
    std::lock_guard g(volume_lock());
    auto volume = Volume::current();
    if (!volume)
        return false;
    volume->refresh();
    auto db = volume->find(oid);
    if (!db)
        return store_fail(ERROR_INVALID_PARAMETER);
    // The zeroes terminate the name, which is copied without its end, and clear the sort slots
    // that are not used.
    std::memset(&info, 0, sizeof info);
    std::copy(db->name.begin(), db->name.end(), info.szDbaseName);
    info.dwDbaseType = db->type;
    info.wNumSortOrder = static_cast<WORD>(db->sorts.size());
    std::copy(db->sorts.begin(), db->sorts.end(), info.rgSortSpecs);
    count = static_cast<DWORD>(db->records.size());
    return true;
}

} // namespace

BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* poidInfo) {
    if (!poidInfo)
        return store_fail(ERROR_INVALID_PARAMETER);
    DWORD count = 0;
    if (!database_info(oid, poidInfo->infDatabase, count))
        return FALSE;
    poidInfo->wObjType = OBJTYPE_DATABASE;
    // Keeps the low 16 bits only: 65537 records are reported as 1.
    poidInfo->infDatabase.wNumRecords = static_cast<WORD>(count);
    return TRUE;
}

BOOL CeFlushDBVol(PCEGUID pceguid) {
    if (pceguid)
        return store_fail(ERROR_INVALID_PARAMETER);
    std::lock_guard g(volume_lock());
    auto volume = Volume::current();
    if (!volume)
        return FALSE;
    return volume->flush() ? TRUE : store_fail(ERROR_WRITE_FAULT);
}

BOOL CeOidGetInfoEx(PCEGUID pceguid, CEOID oid, CEOIDINFOEX* poidInfo) {
    if (pceguid || !poidInfo)
        return store_fail(ERROR_INVALID_PARAMETER);
    DWORD count = 0;
    if (!database_info(oid, poidInfo->infDatabase, count))
        return FALSE;
    poidInfo->wObjType = OBJTYPE_DATABASE;
    poidInfo->infDatabase.dwNumRecords = count;
    return TRUE;
}

namespace olza {

uint64_t object_store_change_stamp(HANDLE hDatabase) {
    // Looked up directly and not through open_handle, which would set the last error for a bad
    // handle.
    auto open = handle_get_as<objstore::OpenDatabase>(hDatabase);
    if (!open)
        return 0;
    std::lock_guard g(objstore::volume_lock());
    return open->db->generation;
}

bool object_store_changes_since(HANDLE hDatabase, uint64_t stamp, std::vector<ObjectStoreChange>& out) {
    out.clear();
    auto open = handle_get_as<objstore::OpenDatabase>(hDatabase);
    if (!open)
        return false;
    std::lock_guard g(objstore::volume_lock());
    const objstore::Database& db = *open->db;
    std::vector<CEOID> oids;
    if (db.gone || !db.changed_since(stamp, oids))
        return false;
    out.reserve(oids.size());
    for (CEOID oid : oids) {
        auto r = db.records.find(oid);
        // A changed id with no record left was deleted, so it has no key to report.
        if (r == db.records.end()) {
            out.push_back({oid, true, false, 0});
            continue;
        }
        // The key is that of this handle's sort order, so two handles on one database can report
        // different keys for the same change.
        const objstore::Key k = db.key_of(oid, r->second, open->order);
        out.push_back({oid, false, k.missing == 0, k.value});
    }
    return true;
}

// The lock is held only while the transaction begins, not for its lifetime, as the store calls
// made inside it take the lock themselves. When it cannot begin, m_done is set so that commit()
// returns false and the destructor ends nothing.
ObjectStoreTransaction::ObjectStoreTransaction() {
    std::lock_guard g(objstore::volume_lock());
    m_volume = objstore::Volume::current();
    if (!m_volume || !m_volume->begin()) {
        m_volume.reset();
        m_done = true;
    }
}

ObjectStoreTransaction::~ObjectStoreTransaction() {
    if (!m_done && m_volume) {
        std::lock_guard g(objstore::volume_lock());
        m_volume->end(false);
    }
}

bool ObjectStoreTransaction::commit() {
    if (m_done)
        return false;
    // Set before the outcome is known, so that the destructor does not end the transaction a
    // second time when the commit fails.
    m_done = true;
    std::lock_guard g(objstore::volume_lock());
    return m_volume->end(true);
}

} // namespace olza
