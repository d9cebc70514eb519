// What both programs' observation tables share: loading the station's readings, reading an
// entry's record, and the write of a record at an entry (in place, inserted or appended).

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/observation_table_internal.h"

#include "programs/setobs-common/work_record.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <cmath>

namespace olza::setobs {

using records::kSetObsRecordSize;

// Keeps one process-wide table of the current station's readings in step with the records in the
// store. LoadStationObservations empties it, walks the station's child nodes and gives each
// accepted record an entry holding its node and position; ReadObservationRecordAt and WriteEntry
// use that address to reach the record again. The table and the Context from Ctx() are shared
// state, so the sequence counter and first-set points found while loading carry over into storing.
// WriteEntry picks its kind of write from the entry's kind, which must therefore still be the old
// one when it is called.
ObservationTable& Table() {
    static ObservationTable table;
    return table;
}

namespace table_detail {

void TakeValues(ObservationEntry& e, const ObservationRecord& r) {
    e.kind = r.kind;
    e.setIndex = r.setIndex;
    e.pointType = r.pointType;
    e.distanceFlag = r.distanceFlag;
    e.point = r.pointNo;
    e.source = r.source;
    e.ha = Radians(r.ha);
    e.va = Radians(r.va);
    e.prismConstant = r.prismConstant;
}

void ClearTable() {
    ObservationTable& t = Table();
    const int empty = t.emptyKind();
    // Entries past the count are reset too, because an append tests the entry at the count for the
    // empty kind. The default kind is the 350 one (11), so 351 and 352 need their own (4) put in.
    for (ObservationEntry& e : t.entries) {
        e = ObservationEntry{};
        e.kind = empty;
    }
    t.count = 0;
    t.nodes = {};
    t.hasNode = {};
    t.firstBacksight = t.firstForesight = 0;
    t.itemCount = 0;
    t.pair1Reobserved = t.pair2Reobserved = false;
    t.backsightPoint = 0;
    t.hasBacksight = false;
    Context& c = Ctx();
    c.hasFaceLeftBacksight = false;
    c.backsightReading = 0;
    c.backsightX = c.backsightY = 0;
}

bool WriteInPlace(const ObservationEntry& e, const ObservationRecord& r) {
    int p = e.position;
    return JDbData0put(e.node.part, e.node.node, e.node.slot, &p, kSetObsRecordSize, &r) == 0;
}

bool WriteEntry(int k, ObservationRecord& r, int storedKind, int nodeIndex) {
    ObservationTable& t = Table();
    ObservationEntry& e = t.entries[static_cast<size_t>(k)];
    Context& c = Ctx();
    if (e.kind == t.insertedKind()) {
        // An inserted entry needs a stored neighbour after it, since its record goes in at that
        // neighbour's position. The count stays as it is, because the entry already lies within
        // it.
        if (k + 1 >= t.count)
            return false;
        const ObservationEntry& next = t.entries[static_cast<size_t>(k + 1)];
        r.kind = storedKind;
        // The counter itself moves only once the store has accepted the record, so a failed write
        // uses up no number.
        r.sequence = c.sequence + 1;
        int p = next.position;
        if (JDbData0ins(next.node.part, next.node.node, next.node.slot, &p, kSetObsRecordSize, &r) != 0)
            return false;
        ++c.sequence;
        e.node = next.node;
        e.position = p;
        return true;
    }
    if (e.kind == t.emptyKind()) {
        const size_t n = static_cast<size_t>(nodeIndex);
        JDbNodeLoc node = t.nodes[n];
        bool made = false;
        // A node is made together with its first reading, and the table takes it over only when
        // the record is in.
        if (!t.hasNode[n]) {
            const StationSlot& s = c.stations[static_cast<size_t>(c.currentStation)];
            if (JDbNode0add(s.node.part, s.node.node, s.node.slot, &node) != 0)
                return false;
            made = true;
        }
        r.sequence = c.sequence + 1;
        int p = -1;
        if (JDbData0add(node.part, node.node, node.slot, &p, kSetObsRecordSize, &r) != 0) {
            if (made) // an empty node would be taken for the next set pair on reload
                JDbNode0del(node.part, node.node, node.slot);
            return false;
        }
        t.nodes[n] = node;
        t.hasNode[n] = true;
        ++c.sequence;
        e.node = node;
        e.position = p;
        ++t.count;
        return true;
    }
    return WriteInPlace(e, r);
}

int NextReadingIndex(int point, int index, int last, bool (*reading)(int kind)) {
    const ObservationTable& t = Table();
    // With last = 3, index 3 wraps to 0 and index 1 looks for 2. If no reading of the point has
    // the wanted index, its index 0 reading is returned, or -1 without one. Later matches
    // overwrite earlier ones, so the last in table order wins.
    const int next = index + 1 > last ? 0 : index + 1;
    int found = -1, first = -1;
    for (int k = 0; k < t.count; ++k) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if (!reading(e.kind) || e.point != point)
            continue;
        if (e.setIndex == next)
            found = k;
        if (e.setIndex == 0)
            first = k;
    }
    return found >= 0 ? found : first;
}

} // namespace table_detail

using namespace table_detail;

std::u16string RemarkOf(const ObservationRecord& r) {
    size_t n = 0;
    while (n < 13 && r.remark[n] != 0)
        ++n;
    return std::u16string(r.remark, n);
}

int PrismConstantInUse() {
    const double m = TSLINKGetMsrMode(2) == 0 ? TSLINKGetCnfFactor(20) : TSLINKGetCnfFactor(21);
    // Metres become whole millimetres: -0.0345 gives -34.5 and then -34, not -35.
    return static_cast<int>(std::trunc(m * 1000.0));
}

bool IsStoredKind(int kind) {
    // The old-station kind lies inside this range and is left out. Kind numbers overlap between
    // the programs: 3 is a stored backsight for 350 but the inserted marker for 351 and 352, so
    // the context has to be asked first.
    if (Ctx().control())
        return kind >= records::kCtrlBacksight && kind <= records::kCtrlForesightAlt &&
               kind != records::kCtrlStationOld;
    return kind == records::kSpurBacksight || kind == records::kSpurPoint;
}

int ReadObservationRecordAt(int k, ObservationRecord* out) {
    const ObservationTable& t = Table();
    // An index equal to the count is a normal case: it gives 0, upon which PrepareObservation
    // proposes a new reading.
    if (k < 0 || k >= t.count)
        return 0;
    const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
    if (!IsStoredKind(e.kind))
        return 0;
    int p = e.position;
    return JDbData0get(e.node.part, e.node.node, e.node.slot, &p, kSetObsRecordSize, out) == 0 ? 1 : 0;
}

int LoadStationObservations(int slot) {
    ClearTable();
    ObservationTable& t = Table();
    Context& c = Ctx();
    if (c.control())
        c.reobservation = false;
    if (slot < 0 || slot >= kMaxStations)
        return 0;
    const StationSlot& s = c.stations[static_cast<size_t>(slot)];
    if (s.kind != c.stationKind() && !(c.control() && s.kind == records::kCtrlStationOld))
        return 0;
    // Paired with the call after the walk, so nothing between them may return; a failed read
    // leaves by break.
    TSLINKProcessEnable(0);
    c.sequence = 0;
    JDbNodeLoc child{};
    bool more = JDbNode0top(s.node.part, s.node.node, s.node.slot, &child) == 0;
    const int nodes = c.control() ? 2 : 1;
    bool firstFaceLeftPoint = true;
    for (int n = 0; more && n < nodes; ++n) {
        t.nodes[static_cast<size_t>(n)] = child;
        t.hasNode[static_cast<size_t>(n)] = true;
        int p = -1;
        bool reading = JDbData0top(child.part, child.node, child.slot, &p) == 0;
        while (reading && p >= 0 && t.count < t.capacity()) {
            // The read moves p on to the following record, so this record's own position is saved
            // first, and the continue below cannot stay on one record.
            const int at = p;
            ObservationRecord r;
            if (JDbData0get(child.part, child.node, child.slot, &p, kSetObsRecordSize, &r) != 0)
                break;
            if (!IsStoredKind(r.kind))
                continue; // not a reading of this program: skipped by every walk
            ObservationEntry& e = t.entries[static_cast<size_t>(t.count++)];
            TakeValues(e, r);
            e.node = child;
            e.position = at;
            // Ends as the highest number met: records 4, 7 and 5 leave 7, and the next new record
            // gets 8.
            c.sequence = std::max(c.sequence, r.sequence);
            if (c.control()) {
                // The pair flags are rebuilt from the set-aside records, which is how they survive
                // a reload.
                if (r.kind == records::kCtrlOldBacksight || r.kind == records::kCtrlOldForesight)
                    (r.setIndex <= 1 ? t.pair1Reobserved : t.pair2Reobserved) = true;
                if (r.setIndex == 0 &&
                    (r.kind == records::kCtrlBacksight || r.kind == records::kCtrlBacksightAlt))
                    t.firstBacksight = r.pointNo;
                if (r.setIndex == 0 &&
                    (r.kind == records::kCtrlForesight || r.kind == records::kCtrlForesightAlt))
                    t.firstForesight = r.pointNo;
            } else if (r.setIndex == 0 && r.kind == records::kSpurBacksight) {
                t.backsightPoint = r.pointNo;
                t.hasBacksight = true;
                c.hasFaceLeftBacksight = true;
                c.faceLeftBacksight = r;
            } else if (r.setIndex == 0 && r.kind == records::kSpurPoint && firstFaceLeftPoint) {
                c.settings.nextKikai = r.pointNo;
                firstFaceLeftPoint = false;
            }
        }
        more = JDbNode0next(&child) == 0;
    }
    TSLINKProcessEnable(1);
    if (!c.control())
        ComputeDirections();
    else if (int b = CtrlBacksightOf(0); b >= 0)
        c.backsightReading = t.entries[static_cast<size_t>(b)].ha;
    return t.count;
}

} // namespace olza::setobs
