#pragma once
// The in-memory mirror of one station's observations and the station values the computations
// read. Kept apart from the store so the computations can be tested on plain tables.

#include "programs/planeobs/plane_obs_record.h"

#include "libs/pointstore/pointstore.h"

#include <vector>

namespace olza::planeobs {

enum EntryKind : int {
    kEntryInserted = 10, // inserted, not stored yet
    kEntryEmpty = 11,
};

struct ObsEntry {
    int kind = kEntryEmpty; // 3..6 as the record, 10, 11
    int type = 0;
    int faceStep = 0;
    int distanceFlag = 0;
    int pointNo = 0;
    int source = 9;
    double ha = 0;      // radians
    double va = 0;      // radians
    double reduced = 0; // face steps 0 and 1: direction from the face-step-0 backsight
    int prismConstant = 0;
    JDbNodeLoc node{};
    int position = -1;
};

inline bool IsMeasured(const ObsEntry& e) {
    return e.kind == kKindBacksight || e.kind == kKindTarget;
}

// What the computations read of the current station and the settings.
struct StationContext {
    int verticalZeroMode = 0; // 1 counted from the horizon, else from the zenith
    int distanceRounding = 1; // "DisHoho"
    int autoH = 0;            // seconds; 0 means 480
    int autoV = 0;
    double stationX = 0, stationY = 0, stationZ = 0;
    double backsightX = 0, backsightY = 0;
    // Whether the station and the backsight have XY in the coordinate list (the backsight's
    // stand-in 10 m north does not count).
    bool stationHasXY = false, backsightHasXY = false;
    bool sightDistanceCheck = false; // "SijunKyoriChk"
    double instrumentHeight = 0;
    double scale = 0;
    double elevation = 0;
    ConditionsRecord conditions{};
    std::vector<ObsEntry> entries;

    int SetCount(int type) const { return type >= 0 && type < 4 ? conditions.types[type].sets : 0; }
    int VerticalCount(int type) const { return type >= 0 && type < 4 ? conditions.types[type].vertical : 0; }
    // First backsight entry (kind 3) at this face step, or -1.
    int BacksightEntry(int faceStep) const;
};

} // namespace olza::planeobs
