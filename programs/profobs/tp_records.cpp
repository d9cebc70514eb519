// The records of the current TP: the slot list, reading and writing a position, insertion slots
// and deletion, and the collected observations of a run.

#include "programs/profobs/store_io.h"
#include "programs/profobs/work_record.h"

#include <cmath>
#include <cstring>

namespace olza::profobs {

using records::ProfObsRecord;

namespace {

// Records are stored as raw bytes of this size, so changing the struct's layout changes the stored
// format.
constexpr int kLength = sizeof(ProfObsRecord);

// The node of the current TP, or a zero locator while it has none.
JDbNodeLoc TpNode(const ProfObsContext& c) {
    ProfTpEntry e;
    ProfGetTp(c, ProfTpIndex(c), &e);
    return e.state == kTpStored ? e.node : JDbNodeLoc{};
}

// Fills the starting values of an unwritten position. The first record backsights a BM when the
// run has no points yet, otherwise a TP.
void Defaults(ProfObsContext& c, int position, ProfObsRecord* r) {
    r->method = c.method;
    if (position == 0) {
        r->type = c.Run().points.empty() ? records::kProfBackBm : records::kProfBackTp;
        return;
    }
    // Pole and arrival are offered once: after a pole is written, the first call here proposes a
    // pole and the next a station, because lastType is reset.
    r->type = c.lastType == records::kProfPole || c.lastType == records::kProfArrival ? c.lastType
                                                                                      : records::kProfStation;
    c.lastType = records::kProfStation;
    r->pileMode = c.pileMode;
    r->tpList = 0;
}

// A new TP's node, before the copied TP's node for an inserted slot, else at the end of the run.
bool NewTpNode(ProfObsContext& c, const ProfTpEntry& e, JDbNodeLoc* node) {
    if (e.state == kTpInserted) {
        *node = e.node;
        return JDbNode0ins(node) == 0;
    }
    const JDbNodeLoc& run = c.Run().node;
    return run.part != 0 && JDbNode0add(run.part, run.node, run.slot, node) == 0;
}

} // namespace

// Keeps only each record's kind and block index; the contents are read again on demand. The TP
// record also sets c.method, which Defaults gives to new observations.
void ProfLoadTpRecords(ProfObsContext& c) {
    c.records.clear();
    c.lastType = records::kProfStation;
    const JDbNodeLoc node = TpNode(c);
    if (node.part == 0)
        return;
    detail::ReportsHeld held;
    detail::ForEachBlock(node, kLength, [&](int at, const void* bytes) {
        ProfObsRecord r;
        std::memcpy(&r, bytes, sizeof r);
        // The stored kind is used directly as the slot kind, so the values of kSlotTp and kSlotObs
        // must match the record kinds.
        c.records.push_back({static_cast<int32_t>(r.kind), at});
        if (r.kind == records::kProfKindTp)
            c.method = r.method;
        return true;
    });
}

// The record cleared to zero, as a new one starts.
static ProfObsRecord Cleared(int32_t kind) {
    ProfObsRecord r;
    // Clears padding too, as the whole struct is written out as bytes.
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.kind = static_cast<uint32_t>(kind);
    return r;
}

// Returns 0 with a stored record, or 1 with defaults for an insertion slot, a position outside the
// list or a failed read. Supplying defaults can reset c.lastType, so a repeated call may propose
// another type.
int ProfGetRecord(ProfObsContext& c, int position, ProfObsRecord* out) {
    *out = Cleared(kSlotPastEnd);
    if (position >= 0 && position < static_cast<int>(c.records.size())) {
        const ProfRecSlot& s = c.records[static_cast<size_t>(position)];
        if ((s.kind == kSlotTp || s.kind == kSlotObs) &&
            detail::ReadBlock(TpNode(c), s.dataIndex, kLength, out))
            return 0;
        *out = Cleared(s.kind == kSlotInsert ? kSlotInsert : kSlotPastEnd);
    }
    Defaults(c, position, out);
    return 1;
}

// Unlike ProfGetRecord it supplies no defaults and leaves the context alone, so it suits looking
// at a record without using up lastType.
bool ProfPeekRecord(const ProfObsContext& c, int position, ProfObsRecord* out) {
    if (position < 0 || position >= static_cast<int>(c.records.size()))
        return false;
    const ProfRecSlot& s = c.records[static_cast<size_t>(position)];
    return (s.kind == kSlotTp || s.kind == kSlotObs) &&
           detail::ReadBlock(TpNode(c), s.dataIndex, kLength, out);
}

// Inserts at an insertion slot, overwrites at a stored one, and appends for a position outside the
// list. Returns 1 on failure, before the slots, points or carried values are changed here.
int ProfWriteRecord(ProfObsContext& c, int position, const ProfObsRecord& record) {
    const int index = ProfTpIndex(c);
    ProfTpEntry entry;
    ProfGetTp(c, index, &entry);
    int at = -1;
    bool ok = false;
    bool newNode = false;
    JDbNodeLoc node = entry.state == kTpStored ? entry.node : JDbNodeLoc{};
    const bool inside = position >= 0 && position < static_cast<int>(c.records.size());
    if (inside) {
        ProfRecSlot& s = c.records[static_cast<size_t>(position)];
        // For an insertion slot this is the block the new one goes in front of; the insert then
        // yields the new block's own index.
        at = s.dataIndex;
        ok = node.part != 0 &&
             (s.kind == kSlotInsert
                  ? JDbData0ins(node.part, node.node, node.slot, &at, kLength, &record) == 0
                  : JDbData0put(node.part, node.node, node.slot, &at, kLength, &record) == 0);
        if (ok && s.kind == kSlotInsert)
            s = {static_cast<int32_t>(record.kind), at};
        else if (ok)
            at = s.dataIndex;
    } else {
        // Only the first record may create the node; a later position in a TP without one fails.
        if (position == 0 && entry.state != kTpStored) {
            newNode = NewTpNode(c, entry, &node);
            ok = newNode;
        } else {
            ok = node.part != 0;
        }
        ok = ok && JDbData0add(node.part, node.node, node.slot, &at, kLength, &record) == 0;
        // A TP node without its TP record would shift every later TP on loading.
        if (!ok && newNode)
            JDbNode0del(node.part, node.node, node.slot);
    }
    if (!ok) {
        detail::WriteError(c);
        return 1;
    }
    if (!inside) {
        if (newNode) {
            ProfSetTp(c, index, detail::TpEntryOf(record, node));
        }
        c.records.push_back({static_cast<int32_t>(record.kind), at});
    }
    // The old list point is dropped before any new one goes in, so rewriting a record makes no
    // duplicate and clearing tpList removes its point.
    ProfDropDataPoint(c, at);
    ProfCarryRecord(c, position, record);
    if (position != 0 && record.tpList == 1)
        ProfInsertPoint(c, detail::PointOf(record, index, at));
    detail::SafetyRecord(c, record);
    return 0;
}

// Remembers values for the next entry: total station records pass on their reading as target
// height, other observations their pile mode, and poles just their type.
void ProfCarryRecord(ProfObsContext& c, int position, const ProfObsRecord& record) {
    if (position == 0) {
        if (record.method == records::kProfTotalStation)
            c.targetHeight = record.reading;
        return;
    }
    c.lastType = record.type;
    if (record.type == records::kProfPole)
        return;
    if (record.method == records::kProfTotalStation)
        c.targetHeight = record.reading;
    else
        c.pileMode = record.pileMode;
}

bool ProfSameRecord(const ProfObsRecord& a, const ProfObsRecord& b) {
    // Half the last digit each field shows: 4 decimals of the distances and the ddd.mmss angles,
    // 3 of the heights, readings, slope distance and pile data.
    auto near = [](double x, double y, double within) { return std::fabs(x - y) < within; };
    // Distances 12.3456 and 12.34563 differ by 0.00003 and match, while 12.3456 and 12.3457 do
    // not.
    return a.kind == b.kind && a.method == b.method && a.type == b.type &&
           ProfText(a.name) == ProfText(b.name) && near(a.distance, b.distance, 5e-5) &&
           near(a.reading, b.reading, 5e-4) && near(a.horizontal, b.horizontal, 5e-5) &&
           near(a.vertical, b.vertical, 5e-5) && near(a.slope, b.slope, 5e-4) && near(a.pile, b.pile, 5e-4) &&
           a.pileMode == b.pileMode && ProfText(a.memo) == ProfText(b.memo) && a.tpList == b.tpList;
}

// Nothing is stored until ProfWriteRecord fills the slot. With block indices 4 and 7, inserting at
// position 1 gives 4, 7, 7, the middle one being the placeholder that marks where to insert.
void ProfInsertSlot(ProfObsContext& c, int position) {
    if (position < 0 || position >= static_cast<int>(c.records.size()))
        return;
    const int32_t at = c.records[static_cast<size_t>(position)].dataIndex;
    c.records.insert(c.records.begin() + position, ProfRecSlot{kSlotInsert, at});
}

// The TP record is kept and reported as success, as is a position outside the list. An insertion
// slot has no block of its own, so it just leaves the list.
int ProfDeleteRecord(ProfObsContext& c, int position) {
    if (position < 0 || position >= static_cast<int>(c.records.size()))
        return 0;
    const ProfRecSlot s = c.records[static_cast<size_t>(position)];
    if (s.kind == kSlotTp)
        return 0;
    if (s.kind == kSlotObs) {
        const JDbNodeLoc node = TpNode(c);
        // The block goes first, so a failed delete leaves both the slot and its point in place.
        if (node.part == 0 || JDbData0del(node.part, node.node, node.slot, s.dataIndex) != 0) {
            detail::WriteError(c);
            return 1;
        }
        ProfDropDataPoint(c, s.dataIndex);
    }
    c.records.erase(c.records.begin() + position);
    return 0;
}

// Gathers where the observations of all stored TPs in the run lie, in TP order, leaving out the TP
// records and without touching the current TP.
void ProfCollectRecords(ProfObsContext& c, int run) {
    c.collected.clear();
    for (const ProfTpEntry& e : c.RunOf(run).tps) {
        if (e.state != kTpStored)
            continue;
        detail::ForEachBlock(e.node, kLength, [&](int at, const void* bytes) {
            ProfObsRecord r;
            std::memcpy(&r, bytes, sizeof r);
            if (r.kind == records::kProfKindObs)
                c.collected.push_back({e.node, at});
            return true;
        });
    }
}

// Reads the block at each call, so an observation rewritten after collecting comes back with its
// new contents. Returns -1 for a bad number or a failed read.
int ProfGetCollected(const ProfObsContext& c, int n, ProfObsRecord* out) {
    if (n < 0 || n >= static_cast<int>(c.collected.size()))
        return -1;
    const ProfCollected& e = c.collected[static_cast<size_t>(n)];
    return detail::ReadBlock(e.node, e.dataIndex, kLength, out) ? 0 : -1;
}

} // namespace olza::profobs
