#pragma once
// The records the object-store change tests and their child process change: found by property
// 101 (the database's first sort order, in which the handle must be open), property 104 an R8.

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"

namespace olza::change_records {

constexpr CEPROPID kId = PROPID_MAKE(101, CEVT_I4);
constexpr CEPROPID kNumber = PROPID_MAKE(102, CEVT_I4);
constexpr CEPROPID kX = PROPID_MAKE(104, CEVT_R8);

inline CEOID seek(HANDLE h, LONG id) {
    CEPROPVAL key{};
    key.propid = kId;
    key.val.lVal = id;
    return CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&key), nullptr);
}

// Property 104 of record id becomes x.
inline bool set_x(HANDLE h, LONG id, double x) {
    const CEOID record = seek(h, id);
    CEPROPVAL v{};
    v.propid = kX;
    v.val.dblVal = x;
    return record && CeWriteRecordProps(h, record, 1, &v) == record;
}

// Calls seen(object id, properties, count) for every record through the handle in its order;
// count 0 for a record that does not read.
template <class Seen>
void each_record(HANDLE h, Seen seen) {
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    for (CEOID r = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); r;
         r = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr)) {
        WORD count = 0;
        if (CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size) != r)
            count = 0;
        seen(r, reinterpret_cast<const CEPROPVAL*>(buffer), count);
    }
    LocalFree(buffer);
}

} // namespace olza::change_records
