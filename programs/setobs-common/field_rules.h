#pragma once
// What holds for every stored observation record, whatever the screen set: first-reading values
// only on the first reading, classes only on foresights and observed points, distances only
// where they are measured and the distance flag only with a distance.

#include "common/records/setobs_records.h"

namespace olza::setobs {

void ApplyFieldRules(records::ObservationRecord* r, bool control);

// Whether a record step would store what is stored already (values as the fields round them),
// so that stepping through stored readings writes nothing again.
bool SameReading(const records::ObservationRecord& stored, records::ObservationRecord candidate,
                 bool control);

} // namespace olza::setobs
