#pragma once
// Reductions without an instrument: millimetres and hundredths rounded half away from zero,
// angles kept to the second, HD = SD sin z and VD = SD cos z.

#include "shell/tstab/functions/fn_reductions.h"
#include "shell/tstab/ts_settings.h"

#include "libs/cogokit/cogo_records.h"

#include <cmath>
#include <numbers>

namespace olza::tstab::test {

inline const FnReductions& PlainReductions() {
    static const FnReductions r{
        [](double v) { return Round3(v); },
        [](double v) { return Round3(v, 2); },
        [](int arcsec, int) { return arcsec; },
        [](int) { return 0; },
        [](double sd, double sinZ, double) { return sd * sinZ; },
        [](double sd, double, double cosZ) { return sd * cosZ; },
    };
    return r;
}

// Arc-seconds of an angle in degrees, to the nearest second.
inline int Sec(double degrees) {
    return static_cast<int>(std::lround(degrees * 3600.0));
}

// A sighting from the instrument: HA and VA in arc-seconds, the slope distance; HD and VD by
// plain trigonometry.
inline NCogoAngDist Sighting(int ha, int va, double sd) {
    const double z = va * std::numbers::pi / 648000.0;
    return NCogoAngDist{ha * 16, va * 16, sd, sd * std::sin(z), sd * std::cos(z)};
}

} // namespace olza::tstab::test
