#pragma once
// Between instrument observations and site coordinates, both ways, from the station values of
// the set-up: a corner or measured point to X, Y, Z, and a planned grid point to the angles and
// distance the instrument turns and focuses to. The inverse undoes the instrument's scale and
// sea-level reductions, so that the two meet within the rounding steps.

#include "programs/sweepobs/face_work.h"

#include <string>

namespace olza::sweepobs {

// The instrument calls the reductions make; tests put their own.
struct FaceInstrument {
    int (*cnfMode)(int code);
    double (*cnfFactor)(int code);
    double (*calcHD)(double sd, double sinZ, double sin2Z);
    double (*calcVD)(double sd, double sinZ, double cosZ);
};
FaceInstrument& Instrument();

struct Xyz {
    double x = 0, y = 0, z = 0;
};

// HA ddd.mmss, zenith angle ddd.mmss, slope distance m.
struct FaceObs {
    double ha = 0, va = 0, sd = 0;
};

// The station values of the set-up record (assumed coordinates, or the coordinate list).
void ComputeStation(FaceWork& work);

// HA ddd.mmss from the backsight, VA ddd.mmss in the instrument's vertical-zero convention.
Xyz ObsToXyz(const FaceStation& work, double ha, double va, double sd);
// VA in radians (instrument's convention); reads its rounding settings at each call.
void SlopeToHdVd(double va, double sd, double* hd, double* vd);
// The zenith angle whatever the vertical-zero setting.
FaceObs XyzToObs(const FaceStation& work, Xyz p);
double GridToGroundDist(double d);
Xyz RoundXyz(const FaceStation& work, Xyz p);

struct PointXyz {
    int result = -1; // 0 all, 1 no XY, 2 no Z, -1 not listed
    std::u16string name;
    double x = 0, y = 0, z = 0;
};
PointXyz LookupPointXyz(const FaceStation& work, int number);

// The station values from the coordinate list for a recalculation: 0, or units 1 station without
// XY (or not listed), 2 without Z, plus 10 without the backsight's XY.
int LoadStationForCalc(FaceWork& work);

// The list name of a point (trailing blanks off), empty when not listed.
std::u16string ListName(int number);

} // namespace olza::sweepobs
