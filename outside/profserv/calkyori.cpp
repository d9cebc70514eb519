#include "outside/profserv/profserv.h"

#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <cmath>

namespace {

// 999999998 and up is the suite's "no value".
bool Usable(double v) {
    return std::isfinite(v) && v < 999999998.0;
}

double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

} // namespace

extern "C" int Jdn_CalKyori(double ha1, double va1, double sd1, double ha2, double va2, double sd2,
                            double* dist) {
    if (dist == nullptr)
        return 1;
    for (double v : {ha1, va1, sd1, ha2, va2, sd2})
        if (!Usable(v))
            return 1;
    if (sd1 < 0.0 || sd2 < 0.0)
        return 1;
    // Law of cosines on the two horizontal distances and the angle between the sightings.
    const double h1 = sd1 * std::sin(Radians(va1));
    const double h2 = sd2 * std::sin(Radians(va2));
    const double squared = h1 * h1 + h2 * h2 - 2.0 * h1 * h2 * std::cos(Radians(ha2) - Radians(ha1));
    if (!std::isfinite(squared))
        return 1;
    *dist = std::sqrt(std::max(squared, 0.0));
    return 0;
}
