/*
 * Heights are carried by sums and differences in which one missing operand makes the whole result
 * missing, so a gap early in a run stays visible in what is computed from it. Total-station sights
 * are first split by TsSight into a horizontal length and a rise; level readings go straight into
 * Plus and Minus. HorizontalBetween works apart from that chain and reports failure by its return
 * value.
 */
#include "outside/profserv/levelling.h"

#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <cmath>

namespace profserv::levelling {

namespace {

double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

bool Usable(double v) {
    return std::isfinite(v) && v < 999999998.0;
}

} // namespace

double Plus(double a, double b) {
    return HasValue(a) && HasValue(b) ? a + b : kNoValue;
}

double Minus(double a, double b) {
    return HasValue(a) && HasValue(b) ? a - b : kNoValue;
}

Sight TsSight(double zenithDms, double slope) {
    if (!HasValue(zenithDms) || !HasValue(slope))
        return {};
    const double z = Radians(zenithDms);
    return {slope * std::sin(z), slope * std::cos(z)};
}

double TsAxis(double backsight, double target, double rise) {
    return Minus(Plus(backsight, target), rise);
}

double LevelInstrument(double backsight, double staff) {
    return Plus(backsight, staff);
}

double TsPointTop(double axis, double rise, double target) {
    return Minus(Plus(axis, rise), target);
}

double LevelPointTop(double instrument, double reading) {
    return Minus(instrument, reading);
}

bool HorizontalBetween(double ha1, double va1, double sd1, double ha2, double va2, double sd2, double* out) {
    if (out == nullptr)
        return false;
    for (double v : {ha1, va1, sd1, ha2, va2, sd2})
        if (!Usable(v))
            return false;
    if (sd1 < 0.0 || sd2 < 0.0)
        return false;
    const double h1 = sd1 * std::sin(Radians(va1));
    const double h2 = sd2 * std::sin(Radians(va2));
    // Each angle is converted before subtracting because ddd.mmss digits are not decimal: 1.0 less
    // 0.5959 is one second, not 0.4041.
    const double squared = h1 * h1 + h2 * h2 - 2.0 * h1 * h2 * std::cos(Radians(ha2) - Radians(ha1));
    if (!std::isfinite(squared))
        return false;
    *out = std::sqrt(std::max(squared, 0.0));
    return true;
}

} // namespace profserv::levelling
