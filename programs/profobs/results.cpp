// The line-connection results, the default stations and the return-run target list.

#include "programs/profobs/store_io.h"
#include "programs/profobs/work_record.h"

#include <cmath>
#include <cstring>

namespace olza::profobs {

using records::ProfConnPoint;
using records::ProfDefStation;
using records::ProfObsRecord;

namespace {

// Translates list position n into the block's data index and reads that block. A position outside
// the list and a failed read both give -1.
template <typename Record>
int Get(const JDbNodeLoc& node, const std::vector<ProfRecSlot>& index, int n, Record* out) {
    if (n < 0 || n >= static_cast<int>(index.size()))
        return -1;
    return detail::ReadBlock(node, index[static_cast<size_t>(n)].dataIndex, sizeof *out, out) ? 0 : -1;
}

template <typename Record>
int Put(const JDbNodeLoc& node, std::vector<ProfRecSlot>& index, int n, const Record& record) {
    if (node.part == 0 || n < 0)
        return -1;
    // Positions inside the list overwrite their block in place. Any n at or past the end appends
    // one record, so n = 7 on a list of 3 is stored at position 3.
    if (n < static_cast<int>(index.size())) {
        int at = index[static_cast<size_t>(n)].dataIndex;
        return JDbData0put(node.part, node.node, node.slot, &at, sizeof record, &record) == 0 ? 0 : -1;
    }
    int at = -1;
    if (JDbData0add(node.part, node.node, node.slot, &at, sizeof record, &record) != 0)
        return -1;
    // The entry is added only after the block was stored, so a failed add leaves the index as it
    // was.
    index.push_back({kSlotIndex, at});
    return 0;
}

// False when a block could not be deleted: it and those before it stay indexed.
bool Trim(const JDbNodeLoc& node, std::vector<ProfRecSlot>& index, int n) {
    // Here n is the last position to keep: n = 2 leaves three records and n = -1 removes them all.
    // Deleting from the end and dropping each entry only after its block is gone keeps index and
    // store in step.
    while (static_cast<int>(index.size()) > n + 1) {
        if (JDbData0del(node.part, node.node, node.slot, index.back().dataIndex) != 0)
            return false;
        index.pop_back();
    }
    return true;
}

// The two arrays differ in length, so the names are compared as text and not as raw bytes.
bool SameName(const char16_t (&a)[16], const char16_t (&b)[13]) {
    return ProfText(a) == ProfText(b);
}

} // namespace

int ProfGetConnPoint(const ProfObsContext& c, int n, ProfConnPoint* out) {
    return Get(c.resultNode, c.results, n, out);
}

int ProfPutConnPoint(ProfObsContext& c, int n, const ProfConnPoint& record) {
    return Put(c.resultNode, c.results, n, record);
}

void ProfTrimConnPoints(ProfObsContext& c, int n) {
    Trim(c.resultNode, c.results, n);
}

int ProfGetDefStation(const ProfObsContext& c, int n, ProfDefStation* out) {
    return Get(c.defNode, c.defs, n, out);
}

int ProfPutDefStation(ProfObsContext& c, int n, const ProfDefStation& record) {
    return Put(c.defNode, c.defs, n, record);
}

bool ProfTrimDefStations(ProfObsContext& c, int n) {
    return Trim(c.defNode, c.defs, n);
}

// Rebuilds the list in two passes over the stored TPs. The outbound pass collects the targets and
// the return pass marks those already observed, so the order matters: marking searches what the
// first pass has filled in.
void ProfBuildReturnList(ProfObsContext& c) {
    c.returnList.clear();
    detail::ReportsHeld held;
    auto each = [&](int run, const std::function<void(const ProfObsRecord&)>& f) {
        for (const ProfTpEntry& e : c.RunOf(run).tps) {
            if (e.state != kTpStored)
                continue;
            detail::ForEachBlock(e.node, sizeof(ProfObsRecord), [&](int, const void* bytes) {
                ProfObsRecord r;
                std::memcpy(&r, bytes, sizeof r);
                f(r);
                return true;
            });
        }
    };
    each(kOutbound, [&](const ProfObsRecord& r) {
        if (r.kind == records::kProfKindTp) {
            if (r.type == records::kProfBackBm)
                c.outboundBmDistance = r.distance;
            return;
        }
        if (r.type == records::kProfArrival)
            c.outboundArrivalDistance = r.distance;
        // A point with neither an added distance nor a name could not be recognised on the way
        // back, so it is left out.
        if ((r.type == records::kProfStation || r.type == records::kProfOffLine) &&
            (records::ProfHasValue(r.distance) || r.name[0] != u'\0')) {
            ProfDefStation d;
            ProfPutText(d.name, ProfText(r.name));
            d.added = r.distance;
            c.returnList.push_back(d);
        }
    });
    each(kReturn, [&](const ProfObsRecord& r) {
        if (r.kind != records::kProfKindObs)
            return;
        for (ProfDefStation& d : c.returnList) {
            // Name and added distance must both agree. The tolerance absorbs rounding only:
            // 20.00000005 matches 20.0, while 20.001 does not. The break lets a return record mark
            // one entry, the first match among duplicates.
            if (SameName(d.name, r.name) && std::fabs(d.added - r.distance) <= 1e-7) {
                d.observed = 1;
                break;
            }
        }
    });
}

int ProfGetReturnEntry(const ProfObsContext& c, int n, ProfDefStation* out) {
    if (n < 0 || n >= static_cast<int>(c.returnList.size()))
        return -1;
    *out = c.returnList[static_cast<size_t>(n)];
    return 0;
}

// Replaces an existing entry and, unlike the stored lists, does not append. The change lives in
// memory only and is lost at the next rebuild.
int ProfPutReturnEntry(ProfObsContext& c, int n, const ProfDefStation& entry) {
    if (n < 0 || n >= static_cast<int>(c.returnList.size()))
        return -1;
    c.returnList[static_cast<size_t>(n)] = entry;
    return 0;
}

} // namespace olza::profobs
