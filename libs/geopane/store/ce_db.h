#pragma once
// A small object layer over the object-store calls: one database (TCeDBDatabase), one typed
// property value (TCeDBProp) and the values of one record (TCeDBRecord).

#include "platform/files/object_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace geopane {

class TCeDBProp {
public:
    // Value types by index: 0 int16, 1 uint16, 2 int32, 3 uint32, 4 file time, 5 text, 6 blob,
    // 7 boolean, 8 f64.
    enum : int { kInt16, kUInt16, kInt32, kUInt32, kFileTime, kText, kBlob, kBool, kReal };

    TCeDBProp(int type_index, WORD number);
    static TCeDBProp Int(int32_t value, WORD number);
    static TCeDBProp Real(double value, WORD number);
    static TCeDBProp Text(std::u16string_view text, WORD number);
    // A value as a read gave it.
    static TCeDBProp FromValue(const CEPROPVAL& value);
    // Becomes a value as a read gave it, keeping its own room.
    void Assign(const CEPROPVAL& value);

    void SetInt(int32_t value);
    void SetReal(double value);
    void SetText(std::u16string_view text);
    void SetBlob(const BYTE* data, size_t size);
    void SetNumber(WORD number); // keeps the type
    void Reset();                // zero value, same property

    int type_index() const { return m_type_index; }
    WORD number() const { return HIWORD(m_value.propid); }
    CEPROPID propid() const { return m_value.propid; }
    bool is_text() const { return m_type_index == kText; }
    int32_t GetInt() const { return m_value.val.lVal; }
    double GetReal() const { return m_value.val.dblVal; }
    const std::u16string& GetText() const { return m_text; }
    // The value to write; texts and blobs point into this object.
    CEPROPVAL value() const;

private:
    int m_type_index;
    CEPROPVAL m_value{};
    std::u16string m_text;
    std::vector<BYTE> m_blob;
};

class TCeDBRecord {
public:
    void Append(TCeDBProp value) { m_values.push_back(std::move(value)); }
    // The first value with that property number, null when there is none.
    TCeDBProp* Find(WORD number);
    const TCeDBProp* Find(WORD number) const;
    void Clear();

    const std::vector<TCeDBProp>& values() const { return m_values; }
    CEOID oid() const { return m_oid; }

private:
    friend class TCeDBDatabase;
    std::vector<TCeDBProp> m_values;
    CEOID m_oid = 0;
};

class TCeDBDatabase {
public:
    TCeDBDatabase() = default;
    ~TCeDBDatabase();
    TCeDBDatabase(const TCeDBDatabase&) = delete;
    TCeDBDatabase& operator=(const TCeDBDatabase&) = delete;

    // Creates the database with one ascending int32 sort order per property number.
    CEOID Create(const char16_t* name, DWORD type, const std::vector<WORD>& sort_numbers);
    // Opens in the sort order of that property number (0: the first sort order).
    bool Open(const char16_t* name, WORD sort_number);
    // True unless opening fails with error 2 (no such database).
    static bool Exists(const char16_t* name);
    bool Close();
    bool Remove();
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    DWORD GetRecordCount() const;

    // A value that changes with every change of the database (object_store_change_stamp).
    uint64_t ChangeStamp() const;

    // The records changed since stamp `from`, through any handle or by another process, each
    // with where it stands now in the handle's sort order; false when the store cannot tell
    // (object_store_changes_since).
    bool ChangesSince(uint64_t from, std::vector<olza::ObjectStoreChange>& out) const;
    // The object id of the record read last.
    CEOID LastReadOid() const { return m_last_read; }

    // A walk served from a copy of the records moves without the handle: the handle takes the
    // place it would have (the record with that value of the open sort order's unique key, or
    // past the end) before its next call, and before any database of the store changes.
    void Defer(int32_t key, WORD number);
    void DeferPastEnd();
    // Grows with every call that may move or read through the handle.
    uint64_t Moves() const { return m_moves; }
    // Grows with every change, open or look at the file in this process, any database.
    static uint64_t Epoch();

    CEOID Seek(int32_t n, bool from_end);
    CEOID SeekNext();
    CEOID SeekCurrent();
    CEOID SeekValue(int32_t value, WORD number);
    bool ReadRecord(TCeDBRecord& record);
    // Back to the record it was read from; else mode 0 a new record, mode 1 the current one.
    CEOID WriteRecord(const TCeDBRecord& record, int mode);
    bool DeleteRecord(CEOID oid);

private:
    // Takes a deferred place; counts a move.
    void Settle();
    // A new handle or none: the deferred place goes.
    void DropDeferred();
    void Link();
    void Unlink();
    static TCeDBDatabase* s_first_deferred;
    // Before a change: every deferred handle takes its place first.
    static void SettleAll();

    struct BufferFree {
        void operator()(BYTE* p) const;
    };
    CEOID m_oid = 0;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::unique_ptr<BYTE, BufferFree> m_buffer;
    DWORD m_buffer_size = 0;
    uint64_t m_moves = 0;
    enum class Deferred { None, Key, PastEnd } m_deferred = Deferred::None;
    int32_t m_deferred_key = 0;
    WORD m_deferred_number = 0;
    TCeDBDatabase* m_prev_deferred = nullptr;
    TCeDBDatabase* m_next_deferred = nullptr;
    CEOID m_last_read = 0;
};

} // namespace geopane
