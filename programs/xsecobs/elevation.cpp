#include "programs/xsecobs/elevation.h"

#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace olza::xsecobs {

namespace {

// The rise of a sight from its vertical angle and slope distance, rounded as a height.
double Rise(double verticalDms, double slope, bool zenithZero, int higKeta, int higHoho) {
    double v = verticalDms;
    Calc_dmsrad(&v);
    const double elevation = zenithZero ? std::numbers::pi / 2.0 - v : v;
    double rise = std::sin(elevation) * slope;
    Calc_marrtn(static_cast<int16_t>(higKeta), higHoho, &rise);
    return rise;
}

double Held(double h) {
    return std::clamp(h, kLowestHeight, kHighestHeight);
}

} // namespace

ElevationResult ComputeElevation(const ElevationInputs& in, bool zenithZero, int higKeta, int higHoho) {
    ElevationResult r;
    const double known = in.bmElevation + in.bmTarget;
    r.axis = known - Rise(in.bmVertical, in.bmSlope, zenithZero, higKeta, higHoho);
    const double offset = in.sighted
                              ? in.pileLength + in.height - Rise(in.vertical, in.slope, zenithZero, higKeta, higHoho)
                              : in.height + in.pileLength;
    // Held at the fields' own range (the ground height field takes -9999.999).
    r.ground = Held(r.axis - offset);
    r.pile = Held(in.pileLength + r.ground);
    return r;
}

} // namespace olza::xsecobs
