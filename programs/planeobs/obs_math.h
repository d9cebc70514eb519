#pragma once
// Distance reduction, target coordinates and the automatic point-number discrimination that the
// observation screen runs on each measurement.

#include "programs/planeobs/obs_entry.h"

namespace olza::planeobs {

inline constexpr double kEarthRadius = 6370000.0;

// A stored ddd.mmss angle in radians, rounded to whole seconds.
double StoredAngleRadians(double dms);
// A value rounded to `decimals` places with the calculation library's rounding `method`.
double RoundTo(double v, int decimals, int method = 1);

double ReduceDistance(const StationContext& c, double hd);
void ComputeHdVd(const StationContext& c, const ObservationRecord& r, double* hd, double* vd);
void ComputeTargetXYZ(const StationContext& c, const ObservationRecord& r, double* x, double* y, double* z);
double ReduceSlopeDistance(const StationContext& c, double scale, double elevation, double vaRad, double sd);

struct BacksightDistanceCheck {
    bool applies = false;
    double coordinateDistance = 0, observedDistance = 0, difference = 0;
};

// The face-step-0 backsight measured with distances against the distance between the station's
// and the backsight's coordinates.
BacksightDistanceCheck CheckBacksightDistance(const StationContext& c, const ObservationRecord& r);
// False when the surveyor must be asked: a face-step-0 target at least as far as the face-step-0
// backsight (stored as `backsight`, null when there is none).
bool CheckSightDistance(const StationContext& c, const ObservationRecord& r,
                        const ObservationRecord* backsight);

// va in degrees or ddd.mmss.
bool IsDirectFace(int verticalZeroMode, double va);
void AlignAngle(double reference, double* angle);
void ComputeReducedDirections(StationContext& c);

// The face step an observation belongs to within a set (setStart 0, 2 or 4) by its face.
int FaceStepOf(int setStart, bool direct);

// The point proposed for a new observation at a later face of the set starting at setStart: the
// references are set 1's first-face observations (set 1) or both faces (sets 2 and 3) of the
// types observed in that many sets; each asks for the face step of its own side in the set (set
// 1: the reverse face) and is done once that face step holds its point. Sets 1 and 2 take the
// last reference not done, set 3 the first.
struct NextPoint {
    bool found = false;
    int faceStep = 0;
    int type = 0;
    int pointNo = 0;
    // The reference's own kind and distances: the backsight closes its set as a backsight.
    int kind = kKindTarget;
    int distanceFlag = 0;
    int prismConstant = 0;
};
NextPoint ProposeNextPoint(const StationContext& c, int setStart);

struct Candidate {
    int index = -1;
    int pointNo = 0;
    int type = 0; // 4 for a backsight entry
};

struct SamePointResult {
    bool found = false;
    int index = -1;
    bool several = false;
    int faceStep = 0;
    std::vector<Candidate> candidates;
};

// ha and va in ddd.mmss.
SamePointResult FindSamePoint(const StationContext& c, int setStart, double ha, double va,
                              int backsightIndex);

struct EarlierSetMatch {
    bool found = false;
    int type = 0;
    double va = 0; // ddd.mmss
};

EarlierSetMatch FindEarlierSet(const StationContext& c, int pointNo, double haDms, int faceStep);

} // namespace olza::planeobs
