#pragma once
// What the program stored, read back as another reader of the store would.

#include "programs/planeobs/work_record.h"

#include <vector>

namespace olza::planeobs {

// The stored records of a station of the first work record of program 31.
inline std::vector<ObservationRecord> StoredObservations(int station = 0) {
    WorkRecord w;
    int part = 0;
    if (JDbPart0first(&part, 31) != 0)
        return {};
    w.Open(31, u"", part);
    w.LoadStationObservations(station);
    std::vector<ObservationRecord> out(w.ctx.entries.size());
    for (size_t i = 0; i < out.size(); ++i)
        w.ReadObservation(static_cast<int>(i), &out[i]);
    return out;
}

} // namespace olza::planeobs
