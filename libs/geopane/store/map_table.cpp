/*
 * Carries out the opening, closing, clearing and cursor moves that the element tables share, each
 * table being one database open in one sort order at a time. m_order holds that state: kClosed, or
 * an index into the definition's sorts. Moves by order or by id go through reopen, so they can
 * open a closed table or switch its order. read, next and delete_current then act from the row
 * where the cursor was left.
 */
#include "libs/geopane/store/map_table.h"

namespace geopane {

int MapTable::create_fresh() {
    if (TCeDBDatabase::Exists(m_def.name)) {
        // Opening by name is how the database's object id is learnt.
        if (m_db.Open(m_def.name, 0))
            m_db.Remove();
    }
    m_order = kClosed;
    if (!m_db.Create(m_def.name, m_def.type, m_def.sorts))
        return -1;
    next_serial = 1;
    return 0;
}

int MapTable::open() {
    if (is_open())
        return -1;
    if (!TCeDBDatabase::Exists(m_def.name) && !m_db.Create(m_def.name, m_def.type, m_def.sorts))
        return -2;
    if (!m_db.Open(m_def.name, 0))
        return 0;
    m_order = 0;
    return discover_next_serial();
}

// Derives the next serial from the highest row id: the table is open by id here, so the seek from
// the end lands on the last row. A serial other than -1 is known already and is kept.
int MapTable::discover_next_serial() {
    if (next_serial != -1)
        return 0;
    next_serial = 1;
    if (m_db.GetRecordCount() == 0)
        return 0;
    if (!m_db.Seek(0, true))
        return -3;
    TCeDBRecord r;
    if (!m_db.ReadRecord(r))
        return -4;
    const TCeDBProp* id = r.Find(id_number());
    if (!id)
        return -5;
    next_serial = m_def.next_serial(id->GetInt());
    changed = 1;
    return 0;
}

int MapTable::close() {
    if (!is_open())
        return -1;
    m_order = kClosed;
    return m_db.Close() ? 0 : -1;
}

int MapTable::remove() {
    if (is_open()) {
        m_order = kClosed;
        m_db.Remove();
    } else if (TCeDBDatabase::Exists(m_def.name) && m_db.Open(m_def.name, 0)) {
        m_db.Remove();
    }
    return TCeDBDatabase::Exists(m_def.name) ? -1 : 0;
}

int MapTable::clear() {
    remove();
    m_db.Create(m_def.name, m_def.type, m_def.sorts);
    changed = 0;
    if (restarts_serials_on_clear())
        next_serial = 1;
    if (!m_db.Open(m_def.name, 0))
        return -1;
    m_order = 0;
    return 0;
}

// Order 1 means sorts[1]. A table already in the wanted order keeps its cursor; otherwise it is
// closed and opened again, and a failed open leaves it closed.
int MapTable::reopen(int order) {
    if (m_order == order)
        return 0;
    if (is_open()) {
        m_db.Close();
        m_order = kClosed;
    }
    if (!m_db.Open(m_def.name, m_def.sorts[static_cast<size_t>(order)]))
        return -2;
    m_order = order;
    return 0;
}

int MapTable::count(int32_t& n) {
    n = 0;
    if (!is_open())
        return -2;
    n = static_cast<int32_t>(m_db.GetRecordCount());
    return 0;
}

int MapTable::top(int order) {
    if (reopen(order) != 0)
        return -2;
    if (m_db.GetRecordCount() == 0)
        return -1;
    return m_db.Seek(0, false) ? 0 : -3;
}

int MapTable::next() {
    if (!is_open())
        return -2;
    return m_db.SeekNext() ? 0 : -1;
}

int MapTable::seek_by_id(int32_t id) {
    if (reopen(0) != 0)
        return -2;
    return m_db.SeekValue(id, id_number()) ? 0 : -1;
}

int MapTable::delete_current() {
    CEOID oid = is_open() ? m_db.SeekCurrent() : 0;
    if (!oid || !m_db.DeleteRecord(oid))
        return -3;
    return 0;
}

} // namespace geopane
