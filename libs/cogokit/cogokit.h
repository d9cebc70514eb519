#pragma once
// The coordinate geometry library: conversions, offsets, intersections, areas, reference lines,
// arcs and planes, remote heights and station establishment. Every export keeps its C name.
// Set/Calc pairs keep one definition per pair for the whole process; there are no locks, so a
// Set and its Calc calls run on one thread without another caller's Set in between.

#include "libs/cogokit/cogo_records.h"

#define COGOKIT_API extern "C" __attribute__((visibility("default")))

// Conversions.
COGOKIT_API int32_t NCogoCoordToAngDist(const NCogoPoint* from, const NCogoPoint* to, NCogoAngDist* out);
COGOKIT_API int32_t NCogoAngDistToCoord(const NCogoPoint* from, const NCogoAngDist* obs, NCogoPoint* out);
// `out` may be the same record as `start` or `end`.
COGOKIT_API int32_t NCogoOffsetToCoord(const NCogoPoint* start, const NCogoPoint* end, double along,
                                       double across, NCogoPoint* out);
// result[0] grade in percent, result[1] the n of 1:n; NCOGO_NO_VALUE where a divisor is 0.
COGOKIT_API void NCogoCalcSlopeByDist(double run, double rise, double result[2]);

// Intersections in plan.
COGOKIT_API int32_t NCogoCalcCrossLine(const NCogoLine* a, const NCogoLine* b, NCogoPoint* out);
// Returns the number of intersections (0, 1 or 2) or a negative code.
COGOKIT_API int32_t NCogoCalcCrossLineCircle(const NCogoLine* line, const NCogoPoint* centre, double radius,
                                             NCogoPoint out[2]);
COGOKIT_API int32_t NCogoCalcCrossCircle(const NCogoPoint* centreA, double radiusA, const NCogoPoint* centreB,
                                         double radiusB, NCogoPoint out[2]);
COGOKIT_API int32_t NCogoCalcPtLine(const NCogoLine* line, const NCogoPoint* p, NCogoPoint* out);
COGOKIT_API int32_t NCogoCalcTransLine(const NCogoLine* line, int32_t angle, double offset, NCogoLine* out);

// Offset observations. The corner and line functions cannot observe their point from the
// instrument station (the library has none): they return the point in `out`, the observation
// fields at the markers and -1.
COGOKIT_API int32_t NCalc2PtTarget(const NCogoPoint* a, const NCogoPoint* b, double spacing, double extension,
                                   double* measured, NCogoPoint* out);
COGOKIT_API int32_t NCalcOfsCircle(const NCogoAngDist* rim, double spare1, int32_t leftHA, int32_t leftZenith,
                                   int32_t rightHA, int32_t rightZenith, const NCogoPoint* station,
                                   double spare2, NCogoAngDist* obs, NCogoPoint* centre, double* radius);
COGOKIT_API int32_t NCalcOfsCorner3Pt(const NCogoPoint* a, const NCogoPoint* b, const NCogoPoint* c,
                                      double spare, NCogoAngDist* obs, NCogoPoint* out, double h);
COGOKIT_API int32_t NCalcOfsCorner4Pt(const NCogoPoint* a, const NCogoPoint* b, const NCogoPoint* c,
                                      const NCogoPoint* d, double spare, NCogoAngDist* obs, NCogoPoint* out,
                                      double h);
// Replaces the stored two-point plane with the plane through p1 and p2.
COGOKIT_API int32_t NCalcOfsLineHA(const NCogoPoint* p1, const NCogoPoint* p2, int32_t ha, int32_t zenith,
                                   const NCogoPoint* station, double height, NCogoAngDist* obs,
                                   NCogoPoint* out, double h);

// Reference arc and polygon area.
COGOKIT_API int32_t NREFSetArcByCoord(const NCogoPoint* start, const NCogoPoint* end, int32_t startDir,
                                      int32_t endDir);
COGOKIT_API int32_t NREFSetArcByRadiusHAngle(const NCogoPoint* start, int32_t startDir, double radius,
                                             int32_t endDir);
COGOKIT_API int32_t NREFSetArcByRadiusArcLen(const NCogoPoint* start, int32_t startDir, double radius,
                                             double length);
COGOKIT_API int32_t NREFGetArcParams(NREFArcParams* out);
COGOKIT_API int32_t NREFCalcArc(const NCogoPoint* p, NREFPosition* out);
// Points without a plan position are skipped; any count is accepted.
COGOKIT_API double NCogoCalcArea(const NCogoPoint* points, int32_t count);

// Remote elevation, remote distance, slope stakes.
COGOKIT_API int32_t NREMSetBase(const NCogoAngDist* base);
COGOKIT_API int32_t NREMCalc(int32_t ha, int32_t zenith, NCogoPoint* out);
COGOKIT_API int32_t NRDMCalcByCoord(const NCogoPoint* a, const NCogoPoint* b, NRDMResult* out);
COGOKIT_API int32_t NBRSetSlope(double height1, double distance1, double height2, double distance2);
// out: horizontal offset, vertical offset, horizontal distance.
COGOKIT_API int32_t NBRCalc(const NCogoPoint* base, const NCogoPoint* q, double out[3]);

// Reference line and planes.
COGOKIT_API int32_t NREFSetBaseLine(const NCogoPoint* p1, const NCogoPoint* p2);
COGOKIT_API int32_t NREFCalc(const NCogoPoint* p, NREFPosition* out);
COGOKIT_API int32_t NREFSet2PtBasePlane(const NCogoPoint* p1, const NCogoPoint* p2);
COGOKIT_API int32_t NREFCalc2PtPlane(int32_t ha, int32_t zenith, const NCogoPoint* station, double height,
                                     NCogoPoint* out, double* along, double* up);
// p3 may be null: the vertical plane through p1 and p2.
COGOKIT_API int32_t NREFSet3PtBasePlane(const NCogoPoint* p1, const NCogoPoint* p2, const NCogoPoint* p3);
COGOKIT_API int32_t NREFCalc3PtPlane(int32_t ha, int32_t zenith, const NCogoPoint* station, double height,
                                     NCogoPoint* out, double* alongW, double* alongV);

// Station heights and resections.
COGOKIT_API double NSTNSeaLevelCalcByBM(double knownHeight, double heightOffset, double heightDiff);
COGOKIT_API int32_t NSTN2PtResect(const NSTN2PtObs* first, const NSTN2PtObs* second, NSTN2PtResult* result);
COGOKIT_API int32_t NSTN3PtResect(const NSTNAngleObs* first, const NSTNAngleObs* second,
                                  const NSTNAngleObs* third, NSTNResult* result);
// Writes `station` and `count` residual records on success only.
COGOKIT_API int32_t NSTNMultiResect(int32_t count, const NSTNObs* sightings, NSTNResult* station,
                                    NSTNResidual* residuals);
// azimuth: of the line from a's point toward b's, or NSTN_AZIMUTH_FROM_POINTS. residuals: 2 records.
COGOKIT_API int32_t NSTNKnownLine(const NSTNObs* a, const NSTNObs* b, int32_t azimuth, NSTNResult* station,
                                  NSTNResidual* residuals);
