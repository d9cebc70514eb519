#pragma once
// What every element table of the map store shares: its database, the sort order it is open
// in, the next serial and the changed flag, and the common table operations.

#include "libs/geopane/store/ce_db.h"

#include <cstdint>
#include <vector>

namespace geopane {

struct TableDef {
    const char16_t* name;
    DWORD type;
    std::vector<WORD> sorts; // property numbers; the first is the row id
    int32_t (*next_serial)(int32_t last_id);
    const char* remove_log; // the debug line when the last close cannot remove it
};

class MapTable {
public:
    static constexpr int kClosed = -1;

    explicit MapTable(const TableDef& def) : m_def(def) {}
    virtual ~MapTable() = default;

    const TableDef& def() const { return m_def; }
    bool is_open() const { return m_order != kClosed; }
    WORD id_number() const { return m_def.sorts[0]; }

    int create_fresh();
    int open();
    int close();
    int remove();
    int clear();
    int reopen(int order);
    int count(int32_t& n);
    int top(int order);
    int next();
    int seek_by_id(int32_t id);
    int delete_current();

    // Reads the current record; false when there is none.
    bool read(TCeDBRecord& record) { return m_db.ReadRecord(record); }

    TCeDBDatabase& db() { return m_db; }
    // A record for reads that keep nothing of it past the call (its room is reused).
    TCeDBRecord& scratch() { return m_scratch; }
    int32_t next_serial = -1;
    int32_t changed = 0;

protected:
    // Called by clear(): lines and polylines start their serials again.
    virtual bool restarts_serials_on_clear() const { return false; }

private:
    int discover_next_serial();

    const TableDef& m_def;
    TCeDBDatabase m_db;
    TCeDBRecord m_scratch;
    int m_order = kClosed;
};

} // namespace geopane
