#pragma once
// One sighting reduced to coordinates from the station and backsight of the work record, with
// the display and rounding settings of the common settings, and the instrument's distance
// reductions.

#include "programs/coordgrab/grab_work.h"

namespace olza::coordgrab {

struct Reduced {
    double x = 0, y = 0, z = 0, hd = 0, vd = 0;
};

// The instrument calls the reduction makes; tests put their own.
struct ReductionCalls {
    int (*verticalZero)(); // 1 horizon zero
    double (*calcHD)(double sd, double sinZ, double sin2Z);
    double (*calcVD)(double sd, double sinZ, double cosZ);
};
ReductionCalls& Calls();

// Angles ddd.mmss: HA from the backsight, VA in the instrument's vertical-zero convention.
// Rounds the work's instrument height and station and backsight coordinates in place.
Reduced ReduceObservation(GrabWork& work, double ha, double va, double sd, double th);

// The point into the coordinate list (appended when new, else its name put after its values)
// and, by the recording mode, its XY and Z: mode 0 XY (and Z with 3-D), 1 XY, 2 Z only and only
// with 3-D. 0; -1 when the point could not be appended (the list said why);
// JZA_REFUSED_OVERWRITE when the surveyor declined to overwrite it; pointstore::kPutWriteFailed
// when a write failed.
int RegisterPoint(int pointNo, const std::u16string& name, int recordMode, int measure3D, const Reduced& r);

// The display digits of the rounding settings.
int CoordDigits();
int HeightDigits();
int DistanceDigits();

} // namespace olza::coordgrab
