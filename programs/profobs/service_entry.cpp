// The observation entry handed to the profile service.

#include "programs/profobs/work_record.h"

#include <cstring>

namespace olza::profobs {

using records::ProfObsRecord;

void ProfToServiceRecord(const ProfObsRecord& r, void* entry, ProfServicePrepare prepare) {
    const int method = r.method == records::kProfTotalStation ? 1 : 0;
    // Clears the whole entry before the optional prepare call, so a field that neither prepare nor
    // this function sets goes out as zero.
    std::memset(entry, 0, 120);
    if (prepare != nullptr)
        prepare(method, entry);
    const bool tp = r.kind == records::kProfKindTp;
    if (method == 1) {
        records::ProfServiceTs e;
        // Copied in first, changed and copied back: what prepare put into fields not assigned
        // below survives.
        std::memcpy(&e, entry, sizeof e);
        e.type = r.type;
        ProfPutText(e.name, ProfText(r.name));
        e.distance = r.distance;
        // The one reading field has two meanings: target height for a total station, staff reading
        // for a level.
        e.targetHeight = r.reading;
        e.horizontal = r.horizontal;
        e.vertical = r.vertical;
        e.slope = r.slope;
        if (!tp) {
            e.pile = r.pile;
            ProfPutText(e.memo, ProfText(r.memo));
        }
        std::memcpy(entry, &e, sizeof e);
        return;
    }
    records::ProfServiceLevel e;
    std::memcpy(&e, entry, sizeof e);
    e.type = r.type;
    ProfPutText(e.name, ProfText(r.name));
    e.distance = r.distance;
    e.staff = r.reading;
    // A TP leaves pile mode, pile and memo as prepared.
    if (!tp) {
        e.pileMode = r.pileMode;
        e.pile = r.pile;
        ProfPutText(e.memo, ProfText(r.memo));
    }
    std::memcpy(entry, &e, sizeof e);
}

} // namespace olza::profobs
