#pragma once
// The route-setting calculation: the main points of a route from its input records (IP method
// by coordinates, by angle and distance, one-sided method), registered as points and stored as
// the route's main points, and the conversions the element screen needs.
//
// A calculation works out the whole new set first and writes only when it is complete: on any
// failure the route keeps its earlier main points, and nothing is registered when the failure is
// found before registering (every failure but -94 and a store failure).

#include "programs/routecalc/route_state.h"

#include "platform/core/types.h"

#include <cstdint>

namespace olza::routecalc {

inline constexpr int kCalcNoBp = -97;          // BP has no coordinates
inline constexpr int kCalcNoIp = -96;          // an IP has no coordinates (by coordinates)
inline constexpr int kCalcNoEp = -95;          // EP has no coordinates (by coordinates)
inline constexpr int kCalcNotRegistered = -94; // the coordinate list refused a point
inline constexpr int kCalcTooManyPoints = -93; // more than 500 main points: nothing written
inline constexpr int kCalcCurveRefused = -92;  // a curve or element that does not fit: nothing written
inline constexpr int kCalcNotStored = -1;      // the work record refused the main points

// By the route's method (1 CalcIpXy, 2 CalcIpAng, 3 CalcKata); 0 for method 4.
int Calculate(RouteState& route);
int CalcIpXy(RouteState& route);
int CalcIpAng(RouteState& route);
int CalcKata(RouteState& route);

// Up to 6 curve points of one IP, numbered from the stake counter (which moves on); codes are
// alignkit's point types. curveStart and addDist move on as CompIpCurve moves them. The
// result is CompIpCurve's (count 0 on a refusal).
struct IpCurveOut {
    double xy[12] = {};
    MainPoint records[6] = {};
    int16_t codes[6] = {};
    int count = 0;
};
int IpCurvePoints(RouteState& route, int* stakeCounter, double curveStart[2], double* addDist,
                  const double prev[2], const double ip[2], const double next[2], double a1, double r,
                  double a2, IpCurveOut* out);

// The point at a distance (distance-rounded) and direction (radians) from (x, y), with the
// trigonometric values rounded by "SinKeta"/"SinHoho".
void DirDistPoint(RouteState& route, double x, double y, double distance, double direction, double* ox,
                  double* oy);
// 2 clothoid (a parameter), 0 straight (all zero), 1 arc; zero is |v| <= 1e-7.
int ElementKind(double startRadius, double paramA, double endRadius);
// The added distance of a point at the end of main point index - 1's element; 0 at index 0.
int AddDistOfPoint(RouteState& route, int index, double x, double y, double* addDist);
int AddDistToStation(RouteState& route, double addDist, int32_t* station, double* plus);
int StationToAddDist(RouteState& route, int32_t station, double plus, double* addDist);
// alignkit's point-name conditions dialog; when confirmed the server reloads its conditions.
int PointNameConditions(RouteState& route, HWND screen);

// The route's rounding of distances and angles (its AlignConditions).
double RoundDistance(const RouteState& route, double v);
double RoundAngle(const RouteState& route, double rad);
double NormaliseAngle(const RouteState& route, double rad);

} // namespace olza::routecalc
