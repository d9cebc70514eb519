#pragma once
// One target of a loaded station reduced and written into the traverse field book: what the
// field-book calculation screen does per target, kept apart from the screen's timer.

#include "programs/planeobs/field_book_math.h"
#include "programs/planeobs/work_record.h"

#include <vector>

namespace olza::planeobs {

struct FieldBookRow {
    int code = kBookDone;
    int station = 0, backsight = 0, target = 0;
    double angle = 0;    // radians; 0 on an error
    double distance = 0; // horizontal metres; 0 on an error
};

// The station's own values (scale factor, mean elevation) with the work record's settings.
FieldBookInput FieldBookInputOf(const WorkRecord& work, const StationRecord& station);

// entries: the loaded station's (ReadStationEntries); target: the index of a face-step-0 target.
FieldBookRow CalculateFieldBookTarget(const FieldBookInput& in, const std::vector<CheckEntry>& entries,
                                      size_t target, int stationPoint, int verticalZeroMode,
                                      const FieldBookStore& store);

} // namespace olza::planeobs
