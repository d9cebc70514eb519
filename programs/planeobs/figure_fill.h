#pragma once
// What the confirmation and overall figures enter into the figure window: the symbol classes
// and their titles, a station's face-step-0 backsight and targets, and a whole stored station
// placed from the coordinate list or from what the figure already holds.

#include "programs/planeobs/work_record.h"

namespace olza::planeobs {

inline constexpr int kStationClass = 10;
inline constexpr int kBacksightClass = 11;
inline constexpr int kTargetLineClass = 101;
inline constexpr int kBacksightLineClass = 103;

// The point class of a point type (0..3).
int PointClassOf(int type);
// The six titles of the point classes.
void SetFigureTitles();

// Enters a face-step-0 backsight at (x, y) or a face-step-0 target with measured distances,
// computed from the context, with its line from the station; false when the record adds
// nothing (another face step or kind, a target without distances).
bool EnterObservation(const StationContext& ctx, int station, const ObservationRecord& r);

// Enters the stored station at index of the work record with its face-step-0 backsight and
// targets into the overall figure; false when the station holds one entry or none. The work
// record's current station tables are used as scratch.
bool EnterStoredStation(WorkRecord& work, int index);

} // namespace olza::planeobs
