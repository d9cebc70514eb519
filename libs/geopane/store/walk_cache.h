#pragma once
// A table's records decoded once, in id order, for the walks (Top, then Red to the end) that
// read the whole table again and again while it stays unchanged: every redraw of the map reads
// every element. The copy is trusted only while the object store reports no change of the
// database; a walk is served from it only while nothing else used the table's handle, and the
// handle is left where the walk would have left it (TCeDBDatabase::Defer). After a change the
// copy takes just the records the store says changed (through any handle, or by another
// process), read again from the table; where the store cannot tell, it reads the whole table.

#include "libs/geopane/store/map_table.h"

#include <algorithm>
#include <climits>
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

    // Brings the copy of a one-row-a-record table up to date from the records the store says
    // changed since the copy's stamp, each read again by its key (the handle is in id order
    // after its top); false, the copy half done, when that cannot be done.
    template <class Decode>
    bool follow(MapTable& t, Decode& decode) {
        std::vector<olza::ObjectStoreChange> changes;
        if (!t.db().ChangesSince(m_stamp, changes))
            return false;
        // Every changed record's row goes first, so that records whose ids changed places find
        // theirs.
        std::vector<CEOID> changed;
        for (const olza::ObjectStoreChange& c : changes)
            changed.push_back(c.oid);
        drop(changed);
        std::vector<std::pair<Row, CEOID>> fresh;
        for (const olza::ObjectStoreChange& c : changes) {
            if (c.gone)
                continue;
            Row r{};
            if (!c.keyed || c.key < INT32_MIN || c.key > INT32_MAX ||
                t.db().SeekValue(static_cast<int32_t>(c.key), t.id_number()) != c.oid ||
                decode(t, &r.id, &r.rec) != 0 || t.db().LastReadOid() != c.oid)
                return false;
            fresh.emplace_back(std::move(r), c.oid);
        }
        return add(fresh);
    }

    // Drops the rows of these records (object ids in rising order).
    void drop(const std::vector<CEOID>& oids) {
        if (oids.size() <= kFew) {
            for (CEOID oid : oids)
                if (auto at = std::find(m_oids.begin(), m_oids.end(), oid); at != m_oids.end()) {
                    m_rows.erase(m_rows.begin() + (at - m_oids.begin()));
                    m_oids.erase(at);
                }
            return;
        }
        size_t kept = 0;
        for (size_t r = 0; r < m_rows.size(); ++r) {
            if (std::binary_search(oids.begin(), oids.end(), m_oids[r]))
                continue;
            if (kept != r) {
                m_rows[kept] = std::move(m_rows[r]);
                m_oids[kept] = m_oids[r];
            }
            ++kept;
        }
        m_rows.resize(kept);
        m_oids.resize(kept);
    }

    // Puts the rows in their places by id; false when an id comes twice.
    bool add(std::vector<std::pair<Row, CEOID>>& fresh) {
        auto by_id = [](const auto& a, const auto& b) { return a.first.id < b.first.id; };
        std::sort(fresh.begin(), fresh.end(), by_id);
        if (std::adjacent_find(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) {
                return a.first.id == b.first.id;
            }) != fresh.end())
            return false;
        auto id_below = [](const Row& row, int32_t id) { return row.id < id; };
        if (fresh.size() <= kFew) {
            for (auto& [r, oid] : fresh) {
                auto place = std::lower_bound(m_rows.begin(), m_rows.end(), r.id, id_below);
                if (place != m_rows.end() && place->id == r.id)
                    return false;
                const auto n = place - m_rows.begin();
                m_rows.insert(place, std::move(r));
                m_oids.insert(m_oids.begin() + n, oid);
            }
            return true;
        }
        // Many: one merge rather than a move of the rows after each.
        std::vector<Row> rows;
        std::vector<CEOID> oids;
        rows.reserve(m_rows.size() + fresh.size());
        oids.reserve(rows.capacity());
        size_t old = 0;
        for (auto& [r, oid] : fresh) {
            for (; old < m_rows.size() && m_rows[old].id < r.id; ++old) {
                rows.push_back(std::move(m_rows[old]));
                oids.push_back(m_oids[old]);
            }
            if (old < m_rows.size() && m_rows[old].id == r.id)
                return false;
            rows.push_back(std::move(r));
            oids.push_back(oid);
        }
        for (; old < m_rows.size(); ++old) {
            rows.push_back(std::move(m_rows[old]));
            oids.push_back(m_oids[old]);
        }
        m_rows = std::move(rows);
        m_oids = std::move(oids);
        return true;
    }

    // Up to this many changed rows are moved one by one.
    static constexpr size_t kFew = 4;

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
