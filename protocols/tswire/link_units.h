#pragma once
// Units on the link and the horizontal circle adjustment. Angles travel as 32-bit counts of
// (pi/2) x 10^-6 radian (4,000,000 per turn), distances as counts of 10^-5 m; a double of
// 1.0e308 means no value in the records the link layer fills.

#include <cstdint>

inline constexpr double kAngleUnit = 1.5707963267948967e-06;
inline constexpr double kCountsPerRadian = 636619.7723675814;
inline constexpr int32_t kCountsPerTurn = 4000000;
inline constexpr double kDistanceUnit = 1e-05;
inline constexpr double kLinkNoValue = 1.0e308;
inline constexpr double kTwoPi = 6.283185307179586;

// The adjustment applied to every horizontal direction sent or received, set once when the
// link server object is created. 0, or 0x20000002 when radians is below 0 or not below 2 pi
// (nothing changes then).
int32_t SetAdjustment(double radians);
double AdjustmentRadians();
int32_t AdjustmentCounts();

// (counts + adjustment counts) as a signed number, brought into [0, 2 pi).
double ToRadians(uint32_t counts);
// (radians - adjustment) x 636619.77..., truncated towards zero, then reduced into
// 0 .. 3,999,999.
int32_t ToAngleCounts(double radians);
