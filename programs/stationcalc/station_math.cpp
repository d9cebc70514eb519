/*
 * Reduces a single sighting to a horizontal distance or a station elevation. Both functions turn
 * the vertical reading into a zenith angle through the instrument calls and round the
 * trigonometric values before using them.
 */
#include "programs/stationcalc/station_math.h"

#include "programs/stationcalc/resection.h"

#include <cmath>

namespace olza::stationcalc {

namespace {

constexpr double kRadPerSecond = 3.14159265358979323846 / (180.0 * 3600.0);

} // namespace

double SightHorizontalDistance(const formkit::RoundingSettings& k, int verticalSeconds,
                               double slopeDistance) {
    const double v = Instrument().xchgV0Dir(verticalSeconds) * kRadPerSecond;
    return Instrument().calcHD(slopeDistance, k.Trig(std::sin(v)), k.Trig(std::sin(2 * v)));
}

double StationElevation(const formkit::RoundingSettings& k, double knownElevation, double instrumentHeight,
                        double targetHeight, int verticalSeconds, double slopeDistance) {
    const double v = Instrument().xchgV0Dir(verticalSeconds) * kRadPerSecond;
    const double vd = k.Height(Instrument().calcVD(slopeDistance, k.Trig(std::sin(v)), k.Trig(std::cos(v))));
    // Target height 1.500, known elevation 100.000, VD 2.000 and instrument height 1.400 give
    // 98.100.
    return k.Height(targetHeight) + k.Height(knownElevation) - vd - k.Height(instrumentHeight);
}

} // namespace olza::stationcalc
