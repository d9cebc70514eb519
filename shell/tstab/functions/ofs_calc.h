#pragma once
// The offset observation's calculations: the reference plane of the corner observation, the
// stored values of the centre observation, and the result of each kind (corner, centre, corner
// with offset) from the instrument's current angles, turned into site coordinates with the
// station record and the target height. State in OfsStateRecord(); GUI thread only.

#include "shell/tstab/functions/fn_reductions.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"

#include "libs/cogokit/cogo_records.h"

#include <cstdint>

namespace olza::tstab {

inline constexpr int kOfsCorner = 0;
inline constexpr int kOfsCentre = 1;
inline constexpr int kOfsCornerOffset = 2;
inline constexpr int32_t kOfsNoAngle = 999999999;

// The instrument's angles in arc-seconds: HA, HL (left-running) and the zenith angle VA.
struct OfsAngles {
    int32_t ha;
    int32_t hl;
    int32_t va;
};
OfsAngles CurrentAngles();

// The result of the current kind, from the instrument's angles now.
void OfsCalcResult(const StationRecord& station, double targetHeight, OfsResult* result);
void OfsCalcResultAt(const OfsAngles& angles, const FnReductions& red, const StationRecord& station,
                     double targetHeight, OfsResult* result);
void OfsCalcCorner(const OfsAngles& angles, const StationRecord& station, double targetHeight,
                   OfsResult* result);
void OfsCalcCentre1Pt(const OfsAngles& angles, const StationRecord& station, double targetHeight,
                      OfsResult* result);
void OfsCalcCentre2Pt(const OfsAngles& angles, const StationRecord& station, double targetHeight,
                      OfsResult* result);
void OfsCalcTarget(const FnReductions& red, const StationRecord& station, double targetHeight,
                   OfsResult* result);

// A sighting (HA and VA in 1/16", distances as measured) as a point of the instrument's frame.
NCogoPoint LocalPoint(const NCogoAngDist& sighting);
// The point 1 m to the right of p1, square to the line of sight: the second point of a plane
// set by one reference point.
NCogoPoint OfsRightOf(const NCogoPoint& p1, const FnReductions& red);
// 0 when the plane through p1 and p2 is set and kept; -1 (nothing kept) when refused.
int OfsSetBasePlane(const NCogoPoint& p1, const NCogoPoint& p2);
// Sets the kept plane again (the geometry library holds only one).
int OfsReuseBasePlane();
int IsOfsPlaneUnset();

// The centre sighting of the one-point centre observation, just measured.
int OfsStoreCentre1Pt();
void OfsStoreCentre1PtFrom(int32_t ha, int32_t hl, double hd);
// The circle from a sighting of its face and the two tangents (HA, VA in 1/16"); -1 when refused.
int OfsStoreCircle(const NCogoAngDist& rim, int32_t leftHa, int32_t leftVa, int32_t rightHa, int32_t rightVa);

int SetOfsOffset1Pt(double distance, double heightDifference);
void GetOfsOffset1Pt(double* distance, double* heightDifference);
int SetOfsOffset2Pt(int base, double distance);
void GetOfsOffset2Pt(int* base, double* distance);
void SetOfsTwoPoint(int twoPoint);
int GetOfsTwoPoint();

} // namespace olza::tstab
