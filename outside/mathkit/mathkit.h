#pragma once
// mathkit: angle, rounding, display-text and line-geometry functions (Calc_*), loaded by name by
// the suite's programs.
//
// Conventions:
// - Angles are radians, "ddd.mmss" doubles (12°34'56.7" = 12.34567) or arc-seconds.
// - Plane coordinates: X north, Y east. A direction t runs from +X towards +Y, so that
//   x2 = x1 + d cos t and y2 = y1 + d sin t; "right" of a line is right of its direction 1 -> 2.
// - `method` is the rounding method of the settings ending in "Hoho": 0 cut off (切り捨て),
//   1 half up, away from zero (四捨五入), 2 二捨三入 (a dropped part of 0.3 of the last unit or more
//   carries), 3 round up, away from zero (切り上げ). Any other value rounds half up. Rounding is
//   symmetric on |v| and works on the decimal value: |v| x 10^digits is first snapped to the
//   nearest 1e-6, so binary noise never decides (2.675 -> 2.68, 0.29 cut to 2 decimals -> 0.29).
//   A value whose scaled magnitude holds no fraction any more (2^52 and above) or that is not
//   finite comes back unchanged.
// - DMS conversions resolve one microsecond of arc (ddd.mmss to 10 decimals); results never carry
//   60 seconds or 60 minutes. Reading ddd.mmss is plain arithmetic: 0.0070 reads as 70 seconds.
// - Null output pointers are skipped; in-place functions do nothing with a null pointer.

#include "platform/core/types.h"

#include <cstdint>

#define MATHKIT_API __attribute__((visibility("default")))

extern "C" {

// Rounding.
// Rounds *value in place to `digits` decimals (0 = whole units; negative = tens, hundreds, ...).
MATHKIT_API void Calc_marrtn(int16_t digits, int32_t method, double* value);
// The rounded value; digits 0 means no rounding (the "浮動" setting of trigonometric values).
MATHKIT_API double Calc_marrtnS(int16_t digits, int32_t method, double value);
// A coordinate: zhyCmp 0 (丸め処理) rounds like Calc_marrtn, any other value (浮動処理) leaves it.
MATHKIT_API void Calc_marrtnA(int32_t zhyCmp, int16_t digits, int32_t method, double* value);
// Rounds an angle in radians so that its seconds keep `digits` decimals, sign kept. Negative
// digits -n round to a multiple of n seconds and wrap into [0, 2π) (-3600: whole degrees).
MATHKIT_API void Calc_angmar(int16_t digits, int32_t method, double* rad);

// Angle conversions, in place.
MATHKIT_API void Calc_dmsrad(double* value);  // ddd.mmss -> radians
MATHKIT_API void Calc_raddms(double* value);  // radians -> ddd.mmss
MATHKIT_API void Calc_dmssec(double* value);  // ddd.mmss -> arc-seconds (270.0 -> 972000)
MATHKIT_API void Calc_secdms(double* value);  // arc-seconds -> ddd.mmss
MATHKIT_API void Calc_raddeg(double* value);  // radians -> degrees
MATHKIT_API void Calc_degrad(double* value);  // degrees -> radians
MATHKIT_API void Calc_radnorm(double* value); // radians into 0 <= a < 2π
// The direction of (x, y) seen from the x axis: C's atan2(y, x), note the argument order.
MATHKIT_API double Calc_atan2(double x, double y);

// Distance and direction (0 <= dir < 2π) from point 1 to point 2; coincident points give 0, 0.
MATHKIT_API void Calc_larecsub(double x1, double y1, double x2, double y2, double* dist, double* dir);

// Display texts, ASCII in UTF-16, written into a buffer of at least 128 units.
// The value rounded by the method to `decimals`, its integer part (sign included) right-aligned
// in at least `intDigits` characters with blanks, then "." and the decimals (no point for 0).
MATHKIT_API void Calc_fmpr(double value, int32_t intDigits, int32_t decimals, int32_t method, WCHAR* out);
// "D-MM-SS[.s…]": seconds rounded by the method to `secDecimals` with carry into minutes and
// degrees, a leading "-" for a negative angle, right-aligned to `width` (9 gives "359-59-59").
MATHKIT_API void Calc_angpr(double rad, int32_t width, int32_t secDecimals, int32_t method, WCHAR* out);

// Line frame. t = {x1, y1, s cos θ, s sin θ, +1} maps (along, right offset) to (X, Y); returns
// nonzero (t = {x1, y1, 0, 0, +1}) when the points are closer than 1e-9 or the scale is 0.
MATHKIT_API int32_t Calc_chgmtrx(double x1, double y1, double x2, double y2, double scale, double t[5]);
// Inverts t in place: reciprocal scale, t[4] = -1. Inverting twice gives t back.
MATHKIT_API void Calc_chginv(double t[5]);
// Applies t to (x, y) in place; after Calc_chginv x is the distance along 1 -> 2 and y the offset,
// positive right, negative left.
MATHKIT_API void Calc_chgcod(double* x, double* y, const double t[5]);

// Line 1 -> 2 moved sideways by d (positive right) into a -> b; c0 and c1 are not used. *ok is 0
// for coincident points, and a, b are then the unmoved points.
MATHKIT_API void Calc_linmov(double x1, double y1, double x2, double y2, double c0, int32_t c1, double d,
                             double* ax, double* ay, double* bx, double* by, int32_t* ok);
// P at `along` from 1 towards 2, Q = P moved `across` square to the line (positive right); c0 and
// c1 are not used. *ok is 0 for coincident points, and P and Q are then point 1.
MATHKIT_API void Calc_linmid(double x1, double y1, double x2, double y2, double c0, int32_t c1, double along,
                             double across, double* px, double* py, double* qx, double* qy, int32_t* ok);
// Intersection of line 1-2 with line 3-4 (both unbounded). On success *ok = 1 and o1..o4 are the
// signed distances of the point from 1 along 1 -> 2 and from 3 along 3 -> 4, and the directions of
// the two lines. *ok = 0 for parallel lines or coincident points; the other outputs stay as they were.
MATHKIT_API void Calc_crs4ten(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                              double y4, double* X, double* Y, double* o1, double* o2, double* o3, double* o4,
                              int32_t* ok);
// One intersection of the circles (centre 1, radius |r1|) and (centre 2, radius |r2|): r1 >= 0 the
// one right of centre 1 -> centre 2, r1 < 0 the left one. Returns 0 when they meet (touching within
// 1e-7 counts), else 1 with X, Y unchanged.
MATHKIT_API int32_t Calc_cm2en(double x1, double y1, double r1, double x2, double y2, double r2, double* X,
                               double* Y);
// An intersection of line 1-2 with the circle centred halfway between s and e with radius |r|:
// the one further along s -> e; when both are equally far (the line square to s -> e), the one
// right of s -> e. Swapping s and e gives the other. c0, c1 and c2 are not used. On success
// *status = 1 and o1..o4 are the point's distance from 1 along 1 -> 2, the centre's offset from the
// line (positive right), the line's direction and the half chord; *status = 0 when the line misses
// (by more than 1e-7) or points 1 and 2 coincide, the other outputs staying as they were.
MATHKIT_API void Calc_crs4cir(double x1, double y1, double x2, double y2, double c0, int32_t c1, double xs,
                              double ys, double xe, double ye, double r, int32_t c2, double* X, double* Y,
                              double* o1, double* o2, double* o3, double* o4, int32_t* status);

} // extern "C"
