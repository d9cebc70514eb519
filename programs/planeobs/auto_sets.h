#pragma once
// The automatic set observation's choices: how many faces are left to observe, which target
// comes next (set 1 backwards over the 1r targets, set 2 over the 1L then the 1r entries
// backwards, set 3 forwards) and the angles the instrument turns to for it.

#include "programs/planeobs/accuracy_check.h"
#include "programs/planeobs/obs_entry.h"

#include <array>
#include <vector>

namespace olza::planeobs {

struct AutoCounts {
    std::array<int, 6> steps{}; // remaining observations per face step
    int total = 0;
};

// What an automatic run still has to observe at the current set (first face step 0, 2 or 4).
AutoCounts CountAutoObservations(const StationContext& c, int currentSet);

// Whether every face-step-0 backsight and target has a measured distance (entries as stored).
bool AllFace0Distances(const std::vector<CheckEntry>& entries);
// A fully automatic run is refused when the instrument library reports 1 for its status item 1
// and some first-face backsight or target has no distance.
bool FullAutoRefused(int instrumentStatus1, const std::vector<CheckEntry>& entries);
// The first slope distance stored at face step 0 for the point with distances, else 0.
double Face0Distance(const std::vector<CheckEntry>& entries, int type, int pointNo);

struct AutoTarget {
    bool found = false;
    int faceStep = 0;
    int type = 0;
    int pointNo = 0;
    int index = 0; // the source entry (face step 0 or 1) in the observation list
};

AutoTarget SelectNextAutoTarget(const StationContext& c, int currentSet);

// The first face step of the run's last set: 0, 2 or 4 by the most sets among the 1r targets.
int LastSetStart(const StationContext& c);

struct TurnAngles {
    double ha = 0, va = 0; // radians, ha within 0..2π
};

TurnAngles AutoTurnAngles(const StationContext& c, const AutoTarget& t);

} // namespace olza::planeobs
