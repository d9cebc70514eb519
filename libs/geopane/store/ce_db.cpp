/*
 * Wraps the Windows CE database calls in typed properties, records made of them, and a database
 * handle that seeks, reads and writes. A handle may defer a seek: it then joins a list linked
 * through the handles themselves, and Settle makes the real seek before the place is needed.
 * Creating, removing, writing and deleting settle all listed handles first, so that their places
 * are found before the data changes. Reading copies values out of a reused buffer into the record,
 * while writing lends the record's own storage to the system for one call. The list and the epoch
 * counter are shared by all handles and have no lock.
 */
#include "libs/geopane/store/ce_db.h"

#include "platform/core/local_memory.h"

#include <cstring>

namespace geopane {
namespace {

// Grows with each SettleAll, Open, Exists and GetRecordCount. An unchanged value means none of
// these ran in between, on any handle.
uint64_t g_epoch = 0;

// Indexed by m_type_index, so the order must match the type constants of TCeDBProp, and index_of
// must cover the same nine entries.
constexpr WORD kTypes[] = {CEVT_I2,     CEVT_UI2,  CEVT_I4,   CEVT_UI4, CEVT_FILETIME,
                           CEVT_LPWSTR, CEVT_BLOB, CEVT_BOOL, CEVT_R8};

// A type that is not in the table is treated as a 32-bit integer.
int index_of(WORD type) {
    for (int i = 0; i < 9; ++i)
        if (kTypes[i] == type)
            return i;
    return TCeDBProp::kInt32;
}

} // namespace

// A property id holds the number in its high word and the type in its low word: number 171 as
// CEVT_I4 is 0x00AB0003.
TCeDBProp::TCeDBProp(int type_index, WORD number) : m_type_index(type_index) {
    m_value.propid = PROPID_MAKE(number, kTypes[type_index]);
}

TCeDBProp TCeDBProp::Int(int32_t value, WORD number) {
    TCeDBProp p(kInt32, number);
    p.SetInt(value);
    return p;
}

TCeDBProp TCeDBProp::Real(double value, WORD number) {
    TCeDBProp p(kReal, number);
    p.SetReal(value);
    return p;
}

TCeDBProp TCeDBProp::Text(std::u16string_view text, WORD number) {
    TCeDBProp p(kText, number);
    p.SetText(text);
    return p;
}

TCeDBProp TCeDBProp::FromValue(const CEPROPVAL& value) {
    // A mere starting state: Assign replaces type, number and value.
    TCeDBProp p(kInt32, 0);
    p.Assign(value);
    return p;
}

// Takes over a system value. Text and blob bytes are copied into the property, because the source
// pointers lie in a read buffer that the next ReadRecord reuses.
void TCeDBProp::Assign(const CEPROPVAL& value) {
    m_type_index = index_of(TypeFromPropID(value.propid));
    // Built from the table rather than copied, so the type word agrees with m_type_index even for
    // an unknown type.
    m_value.propid = PROPID_MAKE(HIWORD(value.propid), kTypes[m_type_index]);
    m_value.val = {};
    m_text.clear();
    m_blob.clear();
    if (m_type_index == kText) {
        if (value.val.lpwstr)
            m_text.assign(value.val.lpwstr);
    } else if (m_type_index == kBlob) {
        m_blob.assign(value.val.blob.lpb, value.val.blob.lpb + value.val.blob.dwCount);
    } else {
        m_value.val = value.val;
    }
}

// Changes the value but not the type, unlike SetText and SetBlob, so the property must already be
// an integer.
void TCeDBProp::SetInt(int32_t value) {
    m_value.val.lVal = value;
}

void TCeDBProp::SetReal(double value) {
    m_value.val.dblVal = value;
}

void TCeDBProp::SetText(std::u16string_view text) {
    m_type_index = kText;
    m_value.propid = PROPID_MAKE(number(), CEVT_LPWSTR);
    m_text.assign(text);
}

void TCeDBProp::SetBlob(const BYTE* data, size_t size) {
    m_type_index = kBlob;
    m_value.propid = PROPID_MAKE(number(), CEVT_BLOB);
    m_blob.assign(data, data + size);
}

void TCeDBProp::SetNumber(WORD n) {
    m_value.propid = PROPID_MAKE(n, TypeFromPropID(m_value.propid));
}

// Empties the value and keeps number and type.
void TCeDBProp::Reset() {
    m_value.val = {};
    m_text.clear();
    m_blob.clear();
}

// For text and blobs the result points into this property, so it is valid only until the property
// is changed or destroyed.
CEPROPVAL TCeDBProp::value() const {
    CEPROPVAL v = m_value;
    if (m_type_index == kText)
        v.val.lpwstr = const_cast<char16_t*>(m_text.c_str());
    else if (m_type_index == kBlob) {
        v.val.blob.dwCount = static_cast<DWORD>(m_blob.size());
        v.val.blob.lpb = const_cast<BYTE*>(m_blob.data());
    }
    return v;
}

// Gives the first property with this number, or null. The pointer leads into the record's vector
// and does not outlive a change of its size.
TCeDBProp* TCeDBRecord::Find(WORD number) {
    for (TCeDBProp& p : m_values)
        if (p.number() == number)
            return &p;
    return nullptr;
}

const TCeDBProp* TCeDBRecord::Find(WORD number) const {
    return const_cast<TCeDBRecord*>(this)->Find(number);
}

void TCeDBRecord::Clear() {
    m_values.clear();
    // Without this a later WriteRecord would still aim at the record read before.
    m_oid = 0;
}

void TCeDBDatabase::BufferFree::operator()(BYTE* p) const {
    // With CEDB_ALLOWREALLOC the system allocates the buffer from the local heap, so it has to be
    // released there.
    LocalFree(p);
}

TCeDBDatabase::~TCeDBDatabase() {
    Close();
}

uint64_t TCeDBDatabase::Epoch() {
    return g_epoch;
}

uint64_t TCeDBDatabase::ChangeStamp() const {
    return olza::object_store_change_stamp(m_handle);
}

bool TCeDBDatabase::ChangesSince(uint64_t from, std::vector<olza::ObjectStoreChange>& out) const {
    return olza::object_store_changes_since(m_handle, from, out);
}

// Handles with a deferred place, linked through themselves (the store is driven by one thread;
// nothing here is destroyed at exit before the last handle).
TCeDBDatabase* TCeDBDatabase::s_first_deferred = nullptr;

// Puts the handle at the front of the list. m_deferred doubles as the mark of membership, so the
// caller must set it right afterwards, and a handle already listed is not linked twice.
void TCeDBDatabase::Link() {
    if (m_deferred != Deferred::None)
        return;
    m_next_deferred = s_first_deferred;
    if (s_first_deferred)
        s_first_deferred->m_prev_deferred = this;
    s_first_deferred = this;
    m_prev_deferred = nullptr;
}

void TCeDBDatabase::Unlink() {
    if (m_deferred == Deferred::None)
        return;
    m_deferred = Deferred::None;
    if (m_prev_deferred)
        m_prev_deferred->m_next_deferred = m_next_deferred;
    else
        s_first_deferred = m_next_deferred;
    if (m_next_deferred)
        m_next_deferred->m_prev_deferred = m_prev_deferred;
    m_prev_deferred = m_next_deferred = nullptr;
}

// Remembers a seek by key without making it. A second call before Settle just replaces the key.
void TCeDBDatabase::Defer(int32_t key, WORD number) {
    Link();
    m_deferred = Deferred::Key;
    m_deferred_key = key;
    m_deferred_number = number;
}

void TCeDBDatabase::DeferPastEnd() {
    Link();
    m_deferred = Deferred::PastEnd;
}

void TCeDBDatabase::Settle() {
    ++m_moves;
    if (m_deferred == Deferred::None)
        return;
    // Kept in a local because Unlink resets it. Unlinking comes before the seek, so the handle is
    // off the list by then.
    Deferred d = m_deferred;
    Unlink();
    if (d == Deferred::Key) {
        CEPROPVAL v{};
        v.propid = PROPID_MAKE(m_deferred_number, CEVT_I4);
        v.val.lVal = m_deferred_key;
        CeSeekDatabase(m_handle, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&v), nullptr);
    } else {
        // Beyond the last record: as a step past the end leaves it.
        CeSeekDatabase(m_handle, CEDB_SEEK_BEGINNING, 0x7FFFFFFF, nullptr);
    }
}

void TCeDBDatabase::SettleAll() {
    ++g_epoch;
    // Ends because each Settle takes the first handle off the list.
    while (s_first_deferred)
        s_first_deferred->Settle();
}

// Each sort order is over an integer property. The database is created but not opened; only its id
// is kept.
CEOID TCeDBDatabase::Create(const char16_t* name, DWORD type, const std::vector<WORD>& sort_numbers) {
    SettleAll();
    std::vector<SORTORDERSPEC> orders;
    for (WORD n : sort_numbers)
        orders.push_back({PROPID_MAKE(n, CEVT_I4), 0});
    m_oid = CeCreateDatabase(name, type, static_cast<WORD>(orders.size()), orders.data());
    return m_oid;
}

bool TCeDBDatabase::Open(const char16_t* name, WORD sort_number) {
    // A deferred place belongs to the previous handle and means nothing on the new one.
    DropDeferred();
    ++g_epoch;
    // With a zero id the system looks the database up by name and fills the id in. A sort number
    // of 0 opens it without an order.
    m_oid = 0;
    m_handle = CeOpenDatabase(&m_oid, name, sort_number ? PROPID_MAKE(sort_number, CEVT_I4) : 0, 0, nullptr);
    return IsOpen();
}

bool TCeDBDatabase::Exists(const char16_t* name) {
    ++g_epoch;
    CEOID oid = 0;
    HANDLE h = CeOpenDatabase(&oid, name, 0, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    // Any other failure to open counts as existing, so a database that is merely unavailable is
    // not taken for missing.
    return GetLastError() != ERROR_FILE_NOT_FOUND;
}

void TCeDBDatabase::DropDeferred() {
    ++m_moves;
    Unlink();
}

// Answers false if nothing was open. m_oid stays, because Remove needs it after closing.
bool TCeDBDatabase::Close() {
    DropDeferred();
    if (!IsOpen())
        return false;
    bool closed = CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
}

bool TCeDBDatabase::Remove() {
    Close();
    // Other handles may still have deferred places in this database, so they are settled before it
    // is deleted.
    SettleAll();
    bool removed = CeDeleteDatabase(m_oid);
    m_oid = 0;
    return removed;
}

DWORD TCeDBDatabase::GetRecordCount() const {
    ++g_epoch; // may pick up the file anew
    CEOIDINFOEX info{};
    // Zero also stands for a failed query, not just for an empty database.
    return CeOidGetInfoEx(nullptr, m_oid, &info) ? info.infDatabase.dwNumRecords : 0;
}

CEOID TCeDBDatabase::Seek(int32_t n, bool from_end) {
    Settle();
    return CeSeekDatabase(m_handle, from_end ? CEDB_SEEK_END : CEDB_SEEK_BEGINNING,
                          static_cast<DWORD>(from_end ? -n : n), nullptr);
}

CEOID TCeDBDatabase::SeekNext() {
    Settle();
    return CeSeekDatabase(m_handle, CEDB_SEEK_CURRENT, 1, nullptr);
}

// A step of zero records: it answers the id of the current record without moving.
CEOID TCeDBDatabase::SeekCurrent() {
    Settle();
    return CeSeekDatabase(m_handle, CEDB_SEEK_CURRENT, 0, nullptr);
}

CEOID TCeDBDatabase::SeekValue(int32_t value, WORD number) {
    Settle();
    CEPROPVAL v{};
    v.propid = PROPID_MAKE(number, CEVT_I4);
    v.val.lVal = value;
    return CeSeekDatabase(m_handle, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&v), nullptr);
}

bool TCeDBDatabase::ReadRecord(TCeDBRecord& record) {
    Settle();
    // Ownership is given up during the call, since the system may replace the buffer. It is taken
    // back before the result is tested, so a failed read does not leak it.
    BYTE* buffer = m_buffer.release();
    WORD count = 0;
    CEOID oid = CeReadRecordProps(m_handle, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &m_buffer_size);
    m_buffer.reset(buffer);
    if (!oid) {
        record.Clear();
        return false;
    }
    const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
    // Refilled in place: a record read again and again (a table walk) allocates nothing.
    if (record.m_values.size() > count)
        record.m_values.resize(count, TCeDBProp(TCeDBProp::kInt32, 0));
    for (WORD i = 0; i < count; ++i) {
        if (i < record.m_values.size())
            record.m_values[i].Assign(values[i]);
        else
            record.m_values.push_back(TCeDBProp::FromValue(values[i]));
    }
    record.m_oid = oid;
    m_last_read = oid;
    return true;
}

// An id in the record decides the target, whatever the mode. Without one, mode 1 overwrites the
// current record and any other mode adds a new one. A record without properties writes nothing and
// answers 0.
CEOID TCeDBDatabase::WriteRecord(const TCeDBRecord& record, int mode) {
    SettleAll();
    if (record.m_values.empty())
        return 0;
    CEOID target = record.m_oid;
    if (!target && mode == 1) {
        target = SeekCurrent();
        if (!target)
            return 0;
    }
    // The values point into the record's text and blob storage, which outlives the call.
    std::vector<CEPROPVAL> values;
    values.reserve(record.m_values.size());
    for (const TCeDBProp& p : record.m_values)
        values.push_back(p.value());
    return CeWriteRecordProps(m_handle, target, static_cast<WORD>(values.size()), values.data());
}

bool TCeDBDatabase::DeleteRecord(CEOID oid) {
    SettleAll();
    return CeDeleteRecord(m_handle, oid);
}

} // namespace geopane
