#pragma once
// The centre-line geometry under every alignkit operation: a piece of curve whose curvature
// changes linearly along it (a straight, an arc or a clothoid), evaluated by its Taylor series.

#include <complex>

namespace alignkit {

using Vec = std::complex<double>; // X + iY

struct Pose {
    Vec p;
    double dir = 0; // radians, from +X towards +Y
};

// Curvature k0 at the start, changing by c per metre, over `length` metres.
struct Curve {
    double k0 = 0;
    double c = 0;
    double length = 0;
};

// 1/radius, 0 for radius 0 (infinite).
double curvature(double radius);
Curve straight(double length);
Curve arc(double radius, double length);
// From radius r1 to r2 (0 = infinite) with parameter A: length A²·|1/r2 - 1/r1|.
Curve clothoid(double r1, double A, double r2);

// The point at s along the curve in the frame of its start (real: along, imaginary: right).
Vec local_offset(const Curve& curve, double s);
Pose pose_at(const Pose& start, const Curve& curve, double s);
double direction_at(const Pose& start, const Curve& curve, double s);

// The direction of a vector; an angle wrapped into (-π, π].
double direction(Vec v);
double wrap_pi(double a);

// Inputs beyond these are refused before any geometry runs, so that no value makes the series
// run away: lengths and parameters up to 1,000 km, radii from 1 mm, turning up to 1000 rad.
bool usable_length(double v);
bool usable_radius(double r); // 0 (infinite) or |r| >= 1 mm
bool usable_curve(const Curve& curve);

} // namespace alignkit
