#pragma once
// One sighted point of the loaded station reduced over its faces (350: set indexes 0 to 3; 351,
// 352: faces 0 and 1): the mean horizontal angle from the backsight, the mean vertical angle of
// the first two faces, the mean of their positive distances and the horizontal distance. Shared
// by the field-book calculation and the route accuracy inspection, which differ in roundings.

#include "programs/setobs-common/context.h"

namespace olza::setobs {

// Why a point cannot be reduced (0: it can).
inline constexpr int kReduced = 0;
inline constexpr int kFewerBacksightFaces = 1; // fewer backsight faces than point faces
inline constexpr int kOddFaces = 2;            // an odd number of faces above 1
inline constexpr int kBacksightFaceMissing = 3;
inline constexpr int kPointFaceMissing = 4; // also: no face of the point read at all

// The rounding methods of the steps (1 the common rounding; else a setting's method).
struct ReductionMethods {
    int direction; // each face's direction
    int mean;      // the mean angle and the mean vertical angle
    int slope;     // the mean slope distance
};

struct FaceReduction {
    int code = kReduced;
    int backsight = 0;   // the face-0 backsight's point, 0 without one
    double angle = 0;    // radians, 0 up to 2π
    double vertical = 0; // radians
    double slope = 0;
    double distance = 0; // with the station's scale factor and elevation
};

// pointEntry: the table index of the point's face-0 entry.
FaceReduction ReduceFaces(int pointEntry, const StationRecord& station, int verticalZeroMode,
                          const ReductionMethods& methods);

} // namespace olza::setobs
