#pragma once
// A table's records decoded once, in id order, for the walks (Top, then Red to the end) that
// read the whole table again and again while it stays unchanged: every redraw of the map reads
// every element. The copy is trusted only while the object store reports no change of the
// database; a walk is served from it only while nothing else used the table's handle, and the
// handle is left where the walk would have left it (TCeDBDatabase::Defer). After changes made
// through the table's own handle the copy takes just the records changed, read again from the
// table; any other change makes it read the whole table.

#include "libs/geopane/store/map_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace geopane {

template <class Rec>
class WalkCache {
public:
    // After the table's top in id order succeeded (its handle on the first record): brings the
    // copy up to date, reading the table once with decode(t, id, rec) when it changed, and
    // serves the walk from it. A record that does not decode, or ids not rising, leave the
    // walk to the table.
    // steps: decode reads a whole element of several rows and leaves the handle on the next
    // one's first row (else the walk steps on after each record).
    template <class Decode>
    void start(MapTable& t, Decode decode, bool steps = false) {
        m_walking = false;
        const uint64_t stamp = t.db().ChangeStamp();
        if (stamp == 0)
            return;
        if (stamp != m_stamp) {
            const bool tried = !steps && m_usable && m_stamp != 0;
            if (!tried || !follow(t, decode)) {
                // Following may have moved the handle off the table's top.
                if (tried && !t.db().Seek(0, false)) {
                    m_stamp = 0;
                    m_rows = {};
                    m_oids = {};
                    return;
                }
                m_rows.clear();
                m_oids.clear();
                m_usable = true;
                do {
                    Row r{};
                    if (decode(t, &r.id, &r.rec) != 0 || (!m_rows.empty() && r.id <= m_rows.back().id)) {
                        m_usable = false;
                        break;
                    }
                    m_rows.push_back(std::move(r));
                    if (!steps)
                        m_oids.push_back(t.db().LastReadOid());
                } while (steps ? t.db().SeekCurrent() != 0 : t.next() == 0);
                if (!m_usable) {
                    m_rows = {};
                    m_oids = {};
                }
            }
            m_stamp = stamp;
            if (!t.db().Seek(0, false))
                return;
        }
        if (!m_usable || m_rows.empty())
            return;
        m_walking = true;
        m_pos = 0;
        m_moves = t.db().Moves();
        m_epoch = TCeDBDatabase::Epoch();
    }

    // The walk's next record, as reading the current record and stepping on would give it.
    // False when the walk is not served (the caller reads the table); else *more is whether a
    // record follows.
    bool serve(MapTable& t, int32_t* id, Rec* rec, bool* more) {
        const Rec* r = next(t, id, more);
        if (r && rec)
            *rec = *r;
        return r != nullptr;
    }

    // As serve, giving the record in the copy (valid until the copy changes).
    const Rec* next(MapTable& t, int32_t* id, bool* more) {
        if (!m_walking || t.db().Moves() != m_moves || TCeDBDatabase::Epoch() != m_epoch) {
            m_walking = false;
            return nullptr;
        }
        const Row& r = m_rows[m_pos];
        if (id)
            *id = r.id;
        if (++m_pos < m_rows.size()) {
            t.db().Defer(m_rows[m_pos].id, t.id_number());
            *more = true;
        } else {
            t.db().DeferPastEnd();
            m_walking = false;
            *more = false;
        }
        return &r.rec;
    }

private:
    struct Row {
        int32_t id;
        Rec rec;
    };

    // Brings the copy of a one-row-a-record table up to date from the changes its own handle
    // made since the copy's stamp, each record changed read again by its key (the handle is in
    // id order after its top); false, the copy half done, when that cannot be done.
    template <class Decode>
    bool follow(MapTable& t, Decode& decode) {
        std::vector<TCeDBDatabase::Change> changes;
        if (!t.db().ChangesSince(m_stamp, changes))
            return false;
        for (const TCeDBDatabase::Change& c : changes) {
            if (c.oid == 0)
                return false;
            if (auto at = std::find(m_oids.begin(), m_oids.end(), c.oid); at != m_oids.end()) {
                m_rows.erase(m_rows.begin() + (at - m_oids.begin()));
                m_oids.erase(at);
            }
            if (c.deleted)
                continue;
            Row r{};
            if (!c.keyed || t.db().SeekValue(c.key, t.id_number()) != c.oid ||
                decode(t, &r.id, &r.rec) != 0 || t.db().LastReadOid() != c.oid)
                return false;
            auto place = std::lower_bound(m_rows.begin(), m_rows.end(), r.id,
                                          [](const Row& row, int32_t id) { return row.id < id; });
            if (place != m_rows.end() && place->id == r.id)
                return false;
            const auto n = place - m_rows.begin();
            m_rows.insert(place, std::move(r));
            m_oids.insert(m_oids.begin() + n, c.oid);
        }
        return true;
    }

    std::vector<Row> m_rows;
    std::vector<CEOID> m_oids; // each row's record, when a row is one record
    uint64_t m_stamp = 0;
    bool m_usable = false;
    bool m_walking = false;
    size_t m_pos = 0;
    uint64_t m_moves = 0;
    uint64_t m_epoch = 0;
};

// A walk's Top in id order: the table's top, then the copy made ready.
template <class Rec, class Table, class Decode>
int32_t walk_top(Table& t, WalkCache<Rec>& cache, Decode decode) {
    int rc = t.top(0);
    if (rc == 0)
        cache.start(t, [&](MapTable&, int32_t* id, Rec* rec) { return decode(t, id, rec); });
    return rc;
}

// A walk's Red: from the copy, else the current record read and the table stepped on; the
// read flag drops when no record follows.
template <class Rec, class Table, class Decode>
int32_t walk_red(Table& t, WalkCache<Rec>& cache, bool& read_flag, int32_t* id, Rec* rec, Decode decode) {
    if (!read_flag)
        return -1;
    bool more = true;
    if (cache.serve(t, id, rec, &more)) {
        if (!more)
            read_flag = false;
        return 0;
    }
    if (int rc = decode(t, id, rec))
        return rc;
    if (t.next() != 0)
        read_flag = false;
    return 0;
}

} // namespace geopane
