#pragma once
// The object-store databases: named databases with a type and up to four sort orders on
// integer properties, records of typed properties kept in the order they were written, and a
// current position per open handle. They live in one SQLite file in the device root's host
// folder (".olza-objectstore") and outlive the process: a call that changes a record returns
// only once the change is committed to the file's write-ahead log, so a killed process loses
// nothing it was told had succeeded (no disk flush per write). Reads are served from a copy of
// the records in memory.
//
// Records in memory belong to the process that loaded them; another process's changes are
// picked up when a database is created, opened, deleted or asked about: record by record from
// the file's change log when it covers them, else by reading the file whole. Two processes
// writing the same database at the same time are not supported.

#include "platform/core/errors.h"
#include "platform/core/handles.h" // CloseHandle ends an open database
#include "platform/core/types.h"

#include <cstddef>
#include <memory>
#include <vector>

using CEOID = DWORD;
using PCEOID = CEOID*;
using CEPROPID = DWORD;
using PCEPROPID = CEPROPID*;
using LPWORD = WORD*;

// A property id carries the property's number in the high word and its value type in the low.
#define PROPID_MAKE(id, type) ((static_cast<DWORD>(id) << 16) | static_cast<DWORD>(type))
#define TypeFromPropID(propid) LOWORD(propid)

#define CEVT_I2 2
#define CEVT_I4 3
#define CEVT_R8 5
#define CEVT_BOOL 11
#define CEVT_UI2 18
#define CEVT_UI4 19
#define CEVT_LPWSTR 31
#define CEVT_FILETIME 64
#define CEVT_BLOB 65

#define CEDB_MAXSORTORDER 4
#define CEDB_MAXDBASENAMELEN 32
#define CEDB_MAXPROPDATASIZE 0xFFFF

// CeReadRecordProps: the call may (re)allocate the buffer with LocalAlloc; the caller frees
// it with LocalFree.
#define CEDB_ALLOWREALLOC 0x00000001

#define CEDB_SEEK_BEGINNING 0x00000002
#define CEDB_SEEK_END 0x00000004
#define CEDB_SEEK_CURRENT 0x00000008
#define CEDB_SEEK_VALUEFIRSTEQUAL 0x00000020

#define OBJTYPE_DATABASE 2

#ifndef ERROR_DUP_NAME
#define ERROR_DUP_NAME 52L
#endif

struct CEBLOB {
    DWORD dwCount;
    LPBYTE lpb;
};

union CEVALUNION {
    SHORT iVal;
    USHORT uiVal;
    LONG lVal;
    ULONG ulVal;
    FILETIME filetime;
    LPWSTR lpwstr;
    CEBLOB blob;
    BOOL boolVal;
    double dblVal;
};

struct CEPROPVAL {
    CEPROPID propid;
    WORD wLenData;
    WORD wFlags;
    CEVALUNION val;
};
static_assert(sizeof(CEBLOB) == 16);
static_assert(sizeof(CEVALUNION) == 16);
static_assert(sizeof(CEPROPVAL) == 24);
static_assert(offsetof(CEPROPVAL, wLenData) == 4);
static_assert(offsetof(CEPROPVAL, wFlags) == 6);
static_assert(offsetof(CEPROPVAL, val) == 8);

// A sort order: ascending on one integer property (CEVT_I2, CEVT_UI2, CEVT_I4, CEVT_UI4); flags
// must be 0. Records without the property sort after the others; equal keys in writing order.
struct SORTORDERSPEC {
    CEPROPID propid;
    DWORD dwFlags;
};
static_assert(sizeof(SORTORDERSPEC) == 8);

struct CEDBASEINFO {
    WCHAR szDbaseName[CEDB_MAXDBASENAMELEN];
    DWORD dwDbaseType;
    WORD wNumRecords; // 16 bits: wraps above 65535 (CeOidGetInfoEx counts in 32)
    WORD wNumSortOrder;
    SORTORDERSPEC rgSortSpecs[CEDB_MAXSORTORDER];
};
static_assert(sizeof(CEDBASEINFO) == 104);
static_assert(offsetof(CEDBASEINFO, dwDbaseType) == 64);
static_assert(offsetof(CEDBASEINFO, wNumRecords) == 68);
static_assert(offsetof(CEDBASEINFO, rgSortSpecs) == 72);

struct CEOIDINFO {
    WORD wObjType;
    WORD wPad;
    CEDBASEINFO infDatabase;
};
static_assert(sizeof(CEOIDINFO) == 108);

struct CEDBASEINFOEX {
    WCHAR szDbaseName[CEDB_MAXDBASENAMELEN];
    DWORD dwDbaseType;
    DWORD dwNumRecords;
    WORD wNumSortOrder;
    WORD wPad;
    SORTORDERSPEC rgSortSpecs[CEDB_MAXSORTORDER];
};
static_assert(sizeof(CEDBASEINFOEX) == 108);
static_assert(offsetof(CEDBASEINFOEX, dwNumRecords) == 68);

struct CEOIDINFOEX {
    WORD wObjType;
    WORD wPad;
    CEDBASEINFOEX infDatabase;
};
static_assert(sizeof(CEOIDINFOEX) == 112);

// The object store's volume; only the device's own (a null pointer) exists here.
struct CEGUID {
    DWORD Data1;
    DWORD Data2;
    DWORD Data3;
    DWORD Data4;
};
using PCEGUID = CEGUID*;

// A new, empty database; 0 and the last error (ERROR_DUP_NAME when the name is taken,
// ERROR_INVALID_PARAMETER for a bad name or sort order) on failure.
CEOID CeCreateDatabase(LPCWSTR lpszName, DWORD dwDbaseType, WORD wNumSortOrder,
                       const SORTORDERSPEC* rgSortSpecs);
// Opens a database by name (names compare without case) in the sort order of propid (0: the
// first one given at creation), positioned on its first record; fills *poid. Flags must be 0.
// INVALID_HANDLE_VALUE and ERROR_FILE_NOT_FOUND (2) when there is no such database.
HANDLE CeOpenDatabase(PCEOID poid, LPCWSTR lpszName, CEPROPID propid, DWORD dwFlags, HWND hwndNotify);
// Moves the handle's position and returns the record now current, or 0 when there is none.
// CEDB_SEEK_BEGINNING: the (value)-th record (0 = first); CEDB_SEEK_END: value 0 or -n, the
// last or the n-th before it; CEDB_SEEK_CURRENT: value records on (1 = next, 0 = stay), a step
// past either end leaves no current record, so a following read fails;
// CEDB_SEEK_VALUEFIRSTEQUAL: value is a const CEPROPVAL*, the first record whose key in the open
// sort order equals it (a failed value seek leaves the position as it was). lpdwIndex, when
// given, receives the record's index in the sort order.
CEOID CeSeekDatabase(HANDLE hDatabase, DWORD dwSeekType, DWORD_PTR dwValue, LPDWORD lpdwIndex);
// Reads every property of the current record, in writing order, without moving the position.
// rgPropID must be null. The buffer holds *lpcPropID CEPROPVALs followed by their texts and
// blobs; with CEDB_ALLOWREALLOC a missing or short buffer is replaced by one from LocalAlloc.
CEOID CeReadRecordProps(HANDLE hDbase, DWORD dwFlags, LPWORD lpcPropID, CEPROPID* rgPropID,
                        LPBYTE* lplpBuffer, LPDWORD lpcbBuffer);
// Writes the properties into the record oidRecord (0: a new record), replacing those with the
// same property id and appending the others; returns the record's object id, 0 on failure.
CEOID CeWriteRecordProps(HANDLE hDbase, CEOID oidRecord, WORD cPropID, const CEPROPVAL* rgPropVal);
BOOL CeDeleteRecord(HANDLE hDatabase, CEOID oidRecord);
// Removes a database with its records; fails with ERROR_SHARING_VIOLATION while this process
// has it open.
BOOL CeDeleteDatabase(CEOID oid);
BOOL CeOidGetInfo(CEOID oid, CEOIDINFO* poidInfo);
// As CeOidGetInfo with a 32-bit record count; pceguid must be null (the device's volume).
BOOL CeOidGetInfoEx(PCEGUID pceguid, CEOID oid, CEOIDINFOEX* poidInfo);
// Writes every change made so far through to the disk, so that a power loss keeps it (changes
// otherwise survive a killed process only); pceguid must be null (the device's volume).
BOOL CeFlushDBVol(PCEGUID pceguid);

namespace olza {

// A value that changes with every change of the handle's database, by this process or picked
// up from the file, and never comes back (0 for a bad handle): what a reader's own copy of the
// records checks before it is trusted.
uint64_t object_store_change_stamp(HANDLE hDatabase);

// A record changed since a stamp, as it stands now.
struct ObjectStoreChange {
    CEOID oid;
    bool gone;   // deleted
    bool keyed;  // has a value of the property of the handle's sort order
    int64_t key; // that value (the object id in a database without sort orders)
};
// The records of the handle's database that changed after it stood at `stamp` (a value
// object_store_change_stamp gave), through any handle or picked up from another process's
// changes in the file, each once, in object id order; false when the store cannot tell (the
// stamp is more than the last few hundred changes behind, or the database was read whole again
// since), and the reader must read it whole.
bool object_store_changes_since(HANDLE hDatabase, uint64_t stamp, std::vector<ObjectStoreChange>& out);

namespace objstore {
class Volume;
}

// Makes the object-store changes of its lifetime one change: they reach the file together
// when commit() is called, and none of them when the transaction ends without it (the
// records in memory go back to what the file holds). Transactions nest; only the outermost
// commits, and a failed inner one makes the whole one fail. One thread at a time.
class ObjectStoreTransaction {
public:
    ObjectStoreTransaction();
    ~ObjectStoreTransaction();
    ObjectStoreTransaction(const ObjectStoreTransaction&) = delete;
    ObjectStoreTransaction& operator=(const ObjectStoreTransaction&) = delete;
    // False (nothing kept) when the outermost commit failed or an inner transaction failed.
    bool commit();

private:
    std::shared_ptr<objstore::Volume> m_volume;
    bool m_done = false;
};

} // namespace olza
