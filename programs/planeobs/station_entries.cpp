/*
 * Reads the loaded station's observations one by one and converts each record to a plain check
 * entry.
 */
#include "programs/planeobs/station_entries.h"

namespace olza::planeobs {

CheckEntry ToCheckEntry(const ObservationRecord& r) {
    CheckEntry e;
    e.kind = r.kind;
    e.type = r.pointType;
    e.faceStep = r.faceStep;
    e.pointNo = r.pointNo;
    e.distanceFlag = r.distanceFlag;
    e.ha = r.ha;
    e.va = r.va;
    e.sd1 = r.sd1;
    e.sd2 = r.sd2;
    return e;
}

std::vector<CheckEntry> ReadStationEntries(const WorkRecord& work) {
    // Sized before reading, so a failed read keeps its slot and positions still match
    // work.ctx.entries.
    std::vector<CheckEntry> out(work.ctx.entries.size());
    for (size_t i = 0; i < out.size(); ++i) {
        ObservationRecord r;
        if (work.ReadObservation(static_cast<int>(i), &r))
            out[i] = ToCheckEntry(r);
        else
            out[i].kind = 0;
    }
    return out;
}

} // namespace olza::planeobs
