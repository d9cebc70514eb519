#pragma once
// The loaded station's observation list with each entry's stored record, as the plain entries
// the accuracy check and the field book work on.

#include "programs/planeobs/accuracy_check.h"
#include "programs/planeobs/work_record.h"

#include <vector>

namespace olza::planeobs {

CheckEntry ToCheckEntry(const ObservationRecord& r);

// One entry per observation-list entry, in list order; an entry whose record cannot be read (or
// that is not stored) gets kind 0, which every computation skips.
std::vector<CheckEntry> ReadStationEntries(const WorkRecord& work);

} // namespace olza::planeobs
