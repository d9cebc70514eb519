#pragma once
// What every stakeout screen computes: points of the coordinate list rounded by the display
// rules, plane distances, the station cache, and the target and ground values of a stake point
// seen from the set-up.

#include <string>

namespace olza::stake {

// Points are read from the coordinate list once and kept; after anything that may change the
// list (a coordinate entry, a number given a name, another work record) the kept ones go.
void StakeForgetPoints();

// The stored name (16 characters, blank padded) and 0; a number not in the list: empty, -1.
int StakePointName(int number, char16_t* out);
std::u16string StakePointNameText(int number);
// 0 when the number is in the coordinate list with X and Y (Z), else -1.
int StakeHasXY(int number);
int StakeHasZ(int number);
// Outputs zeroed first; -1 when the point is missing or has no XY; else rounded by the
// coordinate rule (Z 0 when not stored).
int StakePointXY(int number, double* x, double* y);
int StakePointXYZ(int number, double* x, double* y, double* z);
int StakePointNameXY(int number, char16_t* name, double* x, double* y);

double StakePlaneDistance(double x1, double y1, double x2, double y2);
double StakeRoundHeight(double v);
double StakeRoundDist(double v);
double StakeRoundSlope(double v);
void StakeRoundCoord(double* x, double* y, double* z = nullptr);

bool StakeIs3D();
bool StakeHasRange();

// Station cache: the set-up's instrument and backsight points (zeros for a missing point).
void StakeRefreshStation();
void StakeGetStation(double* ix, double* iy, double* bx, double* by);
void StakeGetStation(double* ix, double* iy, double* iz, double* bx, double* by, double* bz);

// Aim values of point `number` with a target height: horizontal angle (arc-seconds clockwise
// from the backsight), zenith (-1 in 2D), horizontal distance, height difference (1e-37 in 2D).
// 0, or -1 when the point is missing or has no XY (outputs untouched).
int StakeTargetValues(int number, double targetHeight, int* ha, int* za, double* hd, double* vd);
int StakeTargetValuesFs(int number, int* ha, int* za, double* hd, double* vd);
// Plan aim values of point `number` from station `from` with backsight `backsight` (no heights):
// horizontal angle and distance as StakeTargetValues gives them in 2D. -1 when the point has no
// plan position (outputs untouched); a backsight in the station's place counts as azimuth 0.
int StakePlanTargetValues(int from, int backsight, int number, int* ha, double* hd);
// The same between the point heights, without instrument and target height and zenith.
int StakeGroundValues(int number, int* ha, double* hd, double* vd);

} // namespace olza::stake
