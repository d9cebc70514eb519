/*
 * Reads the stored observations for the two pickers and computes their distances. ProfFindNearest
 * gathers the records of the whole current run and keeps the candidate with the smallest
 * difference from the target. ProfObservationRows walks just the loaded records of the current TP
 * and carries a running added distance from row to row, because a pole stores only its step from
 * the point before. Neither reports a record it cannot use: the search skips it, the row list
 * leaves cells blank.
 */
#include "programs/profobs/finders.h"

#include "programs/profobs/work_record.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace olza::profobs {

using records::ProfHasValue;
using records::ProfObsRecord;

int ProfFindNearest(ProfObsContext& c, double target, ProfFound* found) {
    ProfCollectRecords(c, c.run);
    std::vector<ProfObsRecord> all;
    ProfObsRecord r;
    for (int n = 0; ProfGetCollected(c, n, &r) == 0; ++n)
        all.push_back(r);
    if (all.empty())
        return 1;
    const ProfObsRecord* best = nullptr;
    double bestDiff = 0;
    // Walking backwards with a strict comparison lets the later point win a tie: for target 10
    // with 9 followed by 11, 11 is taken first and 9, equally near, does not replace it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((it->type != records::kProfStation && it->type != records::kProfChange) || it->name[0] == u'\0' ||
            !ProfHasValue(it->distance))
            continue;
        const double diff = std::fabs(it->distance - target);
        if (best == nullptr || diff < bestDiff) {
            best = &*it;
            bestDiff = diff;
        }
    }
    if (best == nullptr)
        return 2;
    found->name = ProfText(best->name);
    found->added = best->distance;
    return 0;
}

namespace {

std::u16string Four(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

} // namespace

std::vector<ProfObsRow> ProfObservationRows(ProfObsContext& c) {
    static constexpr const char16_t* kTypes[5] = {u"測点", u"変化点", u"線外点", u"ポール", u"到着ＢＭ"};
    std::vector<ProfObsRow> rows;
    // Added distance grows along the outbound run and falls along the return run. After a station
    // at 120, a pole with distance 5 gives 125.0000 outbound and 115.0000 on the return.
    const double sign = c.run == kOutbound ? 1.0 : -1.0;
    double v = records::kProfNoValue;
    for (int p = 1; p < static_cast<int>(c.records.size()); ++p) {
        ProfObsRecord r;
        ProfObsRow row;
        if (!ProfPeekRecord(c, p, &r)) { // an insertion slot keeps its row: row + 1 is the position
            rows.push_back(row);
            continue;
        }
        row.name = ProfText(r.name);
        // These types store an added distance of their own, which restarts the running value; one
        // without a distance stays blank and leaves the running value as it was.
        if (r.type >= records::kProfStation && r.type <= records::kProfOffLine) {
            if (ProfHasValue(r.distance)) {
                v = r.distance;
                row.added = Four(v);
            }
        } else if (r.type == records::kProfPole) {
            if (ProfHasValue(v) && ProfHasValue(r.distance)) {
                v += sign * r.distance;
                row.added = Four(v);
            }
        } else {
            // An arrival, or an unknown type, breaks the chain: poles after it stay blank until a
            // point with its own distance follows.
            v = records::kProfNoValue;
        }
        row.method = r.type == records::kProfPole      ? u"ポール"
                     : r.method == records::kProfLevel ? u"レベル"
                                                       : u"ＴＳ";
        // The range check guards the index into kTypes, whose texts must stay in the order of the
        // type constants.
        if (r.type >= records::kProfStation && r.type <= records::kProfArrival)
            row.type = kTypes[r.type - records::kProfStation];
        rows.push_back(row);
    }
    return rows;
}

} // namespace olza::profobs
