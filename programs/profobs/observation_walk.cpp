/*
 * Derives values for one position of the current TP from the records stored before it. One walk
 * sums pole distances back to an anchor record, the other measures from an earlier sighting, and
 * both fall back on record 0 when that is a TP-point backsight with an added distance. The
 * proposal uses the first walk when an outbound run has no default stations; otherwise it goes by
 * the observed marks in the default list or the return list.
 */
#include "programs/profobs/observation_walk.h"

#include "programs/profobs/work_record.h"

#include <cmath>

namespace olza::profobs {

using namespace records;

double ProfRunningAdded(const ProfObsContext& c, int position, double extra, int s) {
    double sum = ProfHasValue(extra) ? extra : 0.0;
    for (int p = position - 1; p >= 1; --p) {
        ProfObsRecord r;
        if (!ProfPeekRecord(c, p, &r))
            continue; // an insertion slot holds no record yet
        if (r.type == kProfPole) {
            sum += r.distance;
            continue;
        }
        // With poles of 1.5 and 2.0 passed and an anchor at 12.0, the result is 15.5 for s = +1
        // and 8.5 for s = −1.
        if (r.type == kProfStation || r.type == kProfChange)
            return ProfHasValue(r.distance) ? r.distance + s * sum : kProfNoValue;
        return kProfNoValue;
    }
    ProfObsRecord tp;
    if (ProfPeekRecord(c, 0, &tp) && tp.type == kProfBackTp && ProfHasValue(tp.distance))
        return tp.distance + s * sum;
    return kProfNoValue;
}

double ProfChangePointAdded(const ProfObsContext& c, int position, double ha, double va, double sd, int s,
                            ProfDistanceCalc calc) {
    auto from = [&](const ProfObsRecord& r) {
        double d = 0.0;
        if (calc(r.horizontal, r.vertical, r.slope, ha, va, sd, &d) != 0)
            return kProfNoValue;
        const double added = r.distance + s * d;
        // A failed or non-finite calculation counts as no value, which sends the walk below on to
        // an earlier record instead of ending it.
        return std::isfinite(added) ? added : kProfNoValue;
    };
    for (int p = position - 1; p >= 1; --p) {
        ProfObsRecord r;
        if (!ProfPeekRecord(c, p, &r) || (r.type != kProfStation && r.type != kProfChange))
            continue;
        // A point without its added distance cannot anchor this one.
        if (!ProfHasValue(r.distance))
            continue;
        const double added = from(r);
        if (ProfHasValue(added))
            return added;
    }
    ProfObsRecord tp;
    if (ProfPeekRecord(c, 0, &tp) && tp.type == kProfBackTp && ProfHasValue(tp.distance))
        return from(tp);
    return kProfNoValue;
}

ProfProposal ProfPropose(ProfObsContext& c, int position) {
    ProfProposal out;
    auto take = [&](const ProfDefStation& d) {
        out.name = ProfText(d.name);
        out.added = d.added;
        out.any = true;
    };
    if (c.run == kOutbound) {
        const int count = static_cast<int>(c.defs.size());
        if (count == 0) {
            const double last = ProfRunningAdded(c, position, 0.0, 1);
            if (!ProfHasValue(last))
                return out;
            const ProfStationPos next = ProfNextStation(c.pitches, last);
            out.name = ProfStationName(c.pitches, next.station, next.plus);
            out.added = ProfJoinStation(c.pitches, next.station, next.plus);
            out.any = true;
            return out;
        }
        ProfDefStation d;
        // Searching from the end finds the last observed station, so gaps before it are not
        // offered again. When it is the last of the list, nothing is proposed.
        for (int n = count - 1; n >= 0; --n) {
            if (ProfGetDefStation(c, n, &d) != 0 || d.observed != 1)
                continue;
            if (n + 1 < count && ProfGetDefStation(c, n + 1, &d) == 0)
                take(d);
            return out;
        }
        if (ProfGetDefStation(c, 0, &d) == 0)
            take(d);
        return out;
    }
    ProfDefStation d;
    // The return run goes through the outbound list backwards. With entries 0 to 4 and marks on 3
    // and 4, the first mark found is 3 and entry 2 is offered; a mark on entry 0 leaves nothing to
    // offer.
    for (int n = 0; ProfGetReturnEntry(c, n, &d) == 0; ++n) {
        if (d.observed == 1) {
            if (n > 0 && ProfGetReturnEntry(c, n - 1, &d) == 0)
                take(d);
            return out;
        }
    }
    if (!c.returnList.empty())
        take(c.returnList.back());
    return out;
}

} // namespace olza::profobs
