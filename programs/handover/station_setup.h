#pragma once
// What the station screen decides before the output run: the question asked about missing
// coordinates, and the station values loaded from the coordinate list.

#include "programs/handover/station_math.h"

namespace olza::handover {

// What the coordinate list holds of the station and the backsight.
struct PointsKnown {
    bool stationXY = false, stationZ = false, backsightXY = false;
};

// The question to confirm before the run, null when none is asked. formHasZ: the form holds
// item 9.
const char16_t* CoordinateQuestion(const PointsKnown& known, bool formHasZ);

// The station loaded for the run: X, Y and Z of the station point when the list has them (0
// otherwise), the heights as given, all rounded with the conditions.
Station LoadStation(const Conditions& c, long stationNo, double instrumentHeight, double targetHeight);

} // namespace olza::handover
