// The work record as a whole: creating and loading it, its station, known points and connected
// section.

#include "programs/xsecobs/work_record.h"

#include "libs/formkit/reports_held.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/time.h"
#include "programs/section-common/store_walk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace olza::xsecobs {

using namespace records;

namespace {

constexpr int kShared = 99999;

// Gives the missing value only when the key cannot be read. Stored text that holds no number comes
// back as 0.0 from strtod; "40.0000" gives 40.0.
double StoredDouble(int program, const char16_t* key, double missing) {
    WCHAR text[260] = {};
    if (GetAppJkn(program, key, text) != 0)
        return missing;
    std::string narrow;
    for (const WCHAR* p = text; *p != u'\0'; ++p)
        narrow.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return std::strtod(narrow.c_str(), nullptr);
}

} // namespace

void XsecWork::Fail() const {
    if (onWriteError)
        onWriteError();
}

int XsecWork::Open(int programNo, const std::u16string& title, int workNo) {
    // The handler and the notice are taken out first, because the assignment below resets every
    // member. That reset lets one object be opened again without keeping tables of the previous
    // record.
    const auto handler = std::move(onWriteError);
    const formkit::SafetyNotice notice = safety; // told or not, a run's notice outlives the record
    *this = XsecWork{};
    onWriteError = handler;
    safety = notice;
    m_programNo = programNo;
    m_title = title;
    m_lastTarget = StoredDouble(kShared, u"Fs", 0.0);
    if (workNo == 0) {
        if (Create())
            return 0;
        Fail();
        return 1;
    }
    // Loading reports no failure: when the root node is not found, Open still returns 0, with
    // empty tables and no station.
    m_workNo = workNo;
    Load();
    return 0;
}

// Part, station record, "CL" and the three child nodes; on any failure the part goes again so
// that no half work record is left.
bool XsecWork::Create() {
    int number = 0;
    if (JDbNext0partno(&number, 1) != 0 || number < 1 || number > 999)
        return false;
    if (JDbPart0add(0, number, u"", m_programNo, m_title.c_str(), 1) != 0)
        return false;
    m_station.addedDistance = StoredDouble(m_programNo, u"NextTuikaL", 0.0);
    // The device's clock, as the safety log stamps its copies: recovery rebuilds this record from
    // the stamp of the first copy.
    SYSTEMTIME t{};
    GetLocalTime(&t);
    m_station.year = static_cast<int16_t>(t.wYear);
    m_station.month = static_cast<int16_t>(t.wMonth);
    m_station.day = static_cast<int16_t>(t.wDay);
    m_station.hour = static_cast<int16_t>(t.wHour);
    m_station.minute = static_cast<int16_t>(t.wMinute);
    m_station.second = static_cast<int16_t>(t.wSecond);
    XsecKnownPoint cl;
    std::memcpy(cl.name, u"CL", 4);
    int at = -1, clAt = -1;
    // The chain stops at the first refusal. The children must be added in the order known points,
    // connection points, set-ups, since Load tells them apart by position alone.
    bool ok = JDbNode0serch(0, &m_root, 2, number, u"") == 0 &&
              JDbData0add(m_root.part, m_root.node, m_root.slot, &at, sizeof m_station, &m_station) == 0 &&
              JDbNode0add(m_root.part, m_root.node, m_root.slot, &m_knownNode) == 0 &&
              JDbData0add(m_knownNode.part, m_knownNode.node, m_knownNode.slot, &clAt, sizeof cl, &cl) == 0 &&
              JDbNode0add(m_root.part, m_root.node, m_root.slot, &m_connNode) == 0 &&
              JDbNode0add(m_root.part, m_root.node, m_root.slot, &m_setupNode) == 0;
    if (!ok) {
        JDbPart0del(number);
        // Clears locations that earlier steps of the chain may have filled, so that no member
        // points into the deleted part.
        m_root = m_knownNode = m_connNode = m_setupNode = JDbNodeLoc{};
        m_station = XsecStationRecord{};
        return false;
    }
    // Set only after the whole chain has succeeded, so workNo() stays 0 after a refused creation.
    m_workNo = number;
    m_hasStation = true;
    m_known.push_back(clAt);
    return true;
}

void XsecWork::Load() {
    const formkit::ReportsHeld held;
    WCHAR name[64] = {}, title[64] = {};
    int owner = 0, value = 0;
    if (JDbPart0inf(m_workNo, name, &owner, title, &value) == 0)
        m_name = name;
    if (JDbNode0serch(0, &m_root, 2, m_workNo, u"") != 0)
        return;
    // Returning false ends the walk, so only the first block is taken as the station record.
    section::ForEachBlock(m_root, sizeof m_station, [&](int, const void* bytes) {
        std::memcpy(&m_station, bytes, sizeof m_station);
        m_hasStation = true;
        return false;
    });
    const std::vector<JDbNodeLoc> children = section::ChildNodes(m_root);
    // A missing child yields an empty location instead of an access past the end of the list.
    auto child = [&](size_t i) { return i < children.size() ? children[i] : JDbNodeLoc{}; };
    m_knownNode = child(0);
    m_connNode = child(1);
    m_setupNode = child(2);
    // The table keeps store positions, not the points themselves; ReadKnown fetches a point when
    // it is asked for. The walk ends once the table holds kXsecMaxKnown entries.
    section::ForEachBlock(m_knownNode, sizeof(XsecKnownPoint), [&](int at, const void*) {
        m_known.push_back(at);
        return m_known.size() < kXsecMaxKnown;
    });
    section::ForEachBlock(m_connNode, sizeof(XsecConnPoint), [&](int at, const void*) {
        m_conn.push_back(at);
        return m_conn.size() < kXsecMaxConn;
    });
    for (const JDbNodeLoc& node : section::ChildNodes(m_setupNode)) {
        // Checked before a node is walked, so nodes past the limit add neither a set-up nor
        // carried values.
        if (m_setups.size() >= kXsecMaxSetups)
            break;
        section::ForEachBlock(node, sizeof(XsecObsRecord), [&](int, const void* bytes) {
            XsecObsRecord r;
            std::memcpy(&r, bytes, sizeof r);
            if (r.kind == kXsecKindSetup) {
                // The entry keeps its node, which is where the points of this set-up are stored.
                m_setups.push_back(EntryOf(AsSetup(r), node));
            } else if (r.kind == kXsecKindObs) {
                Carry(r, false);
            }
            return true;
        });
    }
    // The current set-up is the free one after the last: 2 stored set-ups give index 2. With the
    // table full it stays on the last index.
    m_current = std::min(SetupCount(), kXsecMaxSetups - 1);
}

int XsecWork::SetStation(double addedDistance, const std::u16string& name) {
    // Remembered even when no station record is loaded; in that case nothing is stored and 0 is
    // returned.
    m_menuAdded = addedDistance;
    if (!m_hasStation)
        return 0;
    const std::u16string cut = name.substr(0, 12);
    WCHAR old[64] = {}, title[64] = {};
    int owner = 0, value = 0;
    // Works on a copy, so m_station and m_name keep their old values when a step is refused.
    XsecStationRecord s = m_station;
    s.addedDistance = addedDistance;
    int at = -1;
    // Owner, title and value are read first and handed back as they were, so that only the part's
    // name changes.
    const bool ok = JDbPart0inf(m_workNo, old, &owner, title, &value) == 0 &&
                    JDbPart0add(0, m_workNo, cut.c_str(), owner, title, value) == 0 &&
                    JDbNode0serch(0, &m_root, 2, m_workNo, u"") == 0 &&
                    JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0 &&
                    JDbData0put(m_root.part, m_root.node, m_root.slot, &at, sizeof s, &s) == 0;
    if (!ok) {
        Fail();
        return 1;
    }
    m_name = cut;
    m_station = s;
    return 0;
}

namespace {

// Clears *out before checking the index, so an index outside the table returns 1 and leaves a
// default record.
template <typename T>
int ReadAt(const JDbNodeLoc& node, const std::vector<int>& table, int i, T* out) {
    *out = T{};
    if (i < 0 || i >= static_cast<int>(table.size()))
        return 1;
    return section::ReadBlock(node, table[static_cast<size_t>(i)], sizeof(T), out) ? 0 : 1;
}

// Appends when the slot is the first free one, rewrites a stored one in place.
template <typename T>
bool WriteAt(const JDbNodeLoc& node, std::vector<int>& table, int i, const T& r, size_t limit) {
    const auto n = static_cast<int>(table.size());
    // No gaps are allowed: with 2 stored entries, 0 and 1 are rewritten, 2 is appended and 3 is
    // refused. A node with part 0 takes no writes.
    if (i < 0 || i > n || node.part == 0)
        return false;
    int at = i < n ? table[static_cast<size_t>(i)] : -1;
    if (i < n)
        return JDbData0put(node.part, node.node, node.slot, &at, sizeof r, &r) == 0;
    // The limit applies to appending only, so a full table can still be rewritten. The position
    // joins the table after the store has accepted the record.
    if (table.size() >= limit || JDbData0add(node.part, node.node, node.slot, &at, sizeof r, &r) != 0)
        return false;
    table.push_back(at);
    return true;
}

} // namespace

int XsecWork::ReadKnown(int i, XsecKnownPoint* out) const {
    return ReadAt(m_knownNode, m_known, i, out);
}

int XsecWork::WriteKnown(int i, const XsecKnownPoint& p) {
    if (WriteAt(m_knownNode, m_known, i, p, kXsecMaxKnown))
        return 0;
    Fail();
    return 1;
}

int XsecWork::DeleteKnown(int i) {
    // An index outside the table counts as nothing to delete and returns 0, without a call to the
    // handler.
    if (i < 0 || i >= KnownCount())
        return 0;
    if (JDbData0del(m_knownNode.part, m_knownNode.node, m_knownNode.slot, m_known[static_cast<size_t>(i)]) != 0) {
        Fail();
        return 1;
    }
    // Later entries keep their store positions and move down one index: after deleting 0, the
    // former point 1 is read as 0.
    m_known.erase(m_known.begin() + i);
    return 0;
}

int XsecWork::ReadConn(int i, XsecConnPoint* out) const {
    return ReadAt(m_connNode, m_conn, i, out);
}

// Returns true on success, whereas WriteKnown returns 0.
bool XsecWork::Write(int index, const XsecConnPoint& p) {
    if (WriteAt(m_connNode, m_conn, index, p, kXsecMaxConn))
        return true;
    Fail();
    return false;
}

bool XsecWork::DeleteFrom(int index) {
    // Deletes from the end, so the remaining indexes never shift. With 6 points, DeleteFrom(2)
    // removes 5, 4, 3 and 2; a refusal at 4 leaves 0 to 4. A negative index clears the table, and
    // one at or past the count deletes nothing and returns true.
    while (ConnCount() > std::max(index, 0)) {
        // A point the store kept stays in the table, so that what is shown is what is stored.
        if (JDbData0del(m_connNode.part, m_connNode.node, m_connNode.slot, m_conn.back()) != 0) {
            Fail();
            return false;
        }
        m_conn.pop_back();
    }
    return true;
}

} // namespace olza::xsecobs
