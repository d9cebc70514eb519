// The TP table and the TP point list of the current run.

#include "programs/profobs/store_io.h"
#include "programs/profobs/work_record.h"

#include <algorithm>

namespace olza::profobs {

// An index outside the table sets only the state, to kTpNew; the other fields of out keep what the
// caller had in them.
void ProfGetTp(const ProfObsContext& c, int index, ProfTpEntry* out) {
    const std::vector<ProfTpEntry>& tps = c.Run().tps;
    if (index >= 0 && index < static_cast<int>(tps.size())) {
        *out = tps[static_cast<size_t>(index)];
        return;
    }
    out->state = kTpNew;
}

// A full table drops the entry without telling the caller, so the size has to be compared to see
// whether it went in.
void ProfAppendTp(ProfObsContext& c, const ProfTpEntry& entry) {
    std::vector<ProfTpEntry>& tps = c.Run().tps;
    if (static_cast<int>(tps.size()) < records::kProfMaxTps)
        tps.push_back(entry);
}

// An index outside the table, a negative one included, appends instead of replacing, within the
// limit ProfAppendTp keeps.
void ProfSetTp(ProfObsContext& c, int index, const ProfTpEntry& entry) {
    std::vector<ProfTpEntry>& tps = c.Run().tps;
    if (index >= 0 && index < static_cast<int>(tps.size()))
        tps[static_cast<size_t>(index)] = entry;
    else
        ProfAppendTp(c, entry);
}

void ProfInsertTp(ProfObsContext& c, int index) {
    std::vector<ProfTpEntry>& tps = c.Run().tps;
    if (index < 0 || index >= static_cast<int>(tps.size()) ||
        static_cast<int>(tps.size()) >= records::kProfMaxTps)
        return;
    // The new entry starts as a copy of the one it is put before, differing only in its state.
    ProfTpEntry copy = tps[static_cast<size_t>(index)];
    copy.state = kTpInserted;
    tps.insert(tps.begin() + index, copy);
    // Points refer to TPs by index, so those at or after the insertion move up: with index 2,
    // points of TPs 1, 2 and 3 become 1, 3 and 4, and the new TP has none.
    ProfShiftPoints(c, index);
}

int ProfDeleteTp(ProfObsContext& c, int index) {
    std::vector<ProfTpEntry>& tps = c.Run().tps;
    if (index < 0 || index >= static_cast<int>(tps.size()))
        return 0;
    const ProfTpEntry& e = tps[static_cast<size_t>(index)];
    // Only a stored TP has a node to delete. The store goes first, so a failed deletion leaves
    // table and points as they were.
    if (e.state == kTpStored && JDbNode0del(e.node.part, e.node.node, e.node.slot) != 0) {
        detail::WriteError(c);
        return 1;
    }
    tps.erase(tps.begin() + index);
    ProfDropTpPoints(c, index);
    return 0;
}

int ProfGetPoint(const ProfObsContext& c, int index, ProfPointEntry* out) {
    const std::vector<ProfPointEntry>& points = c.Run().points;
    if (index < 0 || index >= static_cast<int>(points.size()))
        return -1;
    *out = points[static_cast<size_t>(index)];
    return 0;
}

int ProfInsertPoint(ProfObsContext& c, const ProfPointEntry& entry) {
    std::vector<ProfPointEntry>& points = c.Run().points;
    // Finds the first point that sorts after the entry by TP, then by added; equal keys therefore
    // keep their order of insertion. With (0,3), (1,1), (1,5) in the list, (1,3) goes to position
    // 2.
    const auto at = std::find_if(points.begin(), points.end(), [&](const ProfPointEntry& p) {
        return p.tp > entry.tp || (p.tp == entry.tp && p.added > entry.added);
    });
    // Taken before the insertion, which invalidates the iterator.
    const auto position = at - points.begin();
    points.insert(at, entry);
    return static_cast<int>(position);
}

void ProfShiftPoints(ProfObsContext& c, int index) {
    for (ProfPointEntry& p : c.Run().points)
        if (p.tp >= index)
            ++p.tp;
}

void ProfDropTpPoints(ProfObsContext& c, int index) {
    std::vector<ProfPointEntry>& points = c.Run().points;
    // The erasure must come before the renumbering: for index 2, a point of TP 3 becomes one of TP
    // 2 and would otherwise be erased too.
    std::erase_if(points, [&](const ProfPointEntry& p) { return p.tp == index; });
    for (ProfPointEntry& p : points)
        if (p.tp > index)
            --p.tp;
}

int ProfDropDataPoint(ProfObsContext& c, int dataIndex) {
    std::vector<ProfPointEntry>& points = c.Run().points;
    // Removes the first match only; the remaining points keep their dataIndex.
    const auto at = std::find_if(points.begin(), points.end(),
                                 [&](const ProfPointEntry& p) { return p.dataIndex == dataIndex; });
    if (at == points.end())
        return -1;
    const auto position = at - points.begin();
    points.erase(at);
    return static_cast<int>(position);
}

} // namespace olza::profobs
