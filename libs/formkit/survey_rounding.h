#pragma once
// The display and rounding settings of coordinates, heights, distances, trigonometric values and
// angles, read once where a computation starts, and the instrument's distance reductions with a
// plain fallback for keyed-in sightings when no instrument library is bound.

#include "libs/formkit/formkit_export.h"

#include <cstdint>

namespace olza::formkit {

struct FORMKIT_API RoundingSettings {
    RoundingSettings();

    double Coord(double v) const;
    double Height(double v) const;
    double Distance(double v) const;
    double Trig(double v) const;
    double Angle(double rad) const;

    int zhyCmp, zhyHoho, higHoho, disHoho, sinHoho, angHoho;
    int16_t zhyKeta, higKeta, disKeta, sinKeta, angKeta;
};

// TSLINKCalcHD / TSLINKCalcVD, or |SD·sin z| / SD·cos z when the proxy has no library (1e-37).
FORMKIT_API double InstrumentHD(double sd, double sinZ, double sin2Z);
FORMKIT_API double InstrumentVD(double sd, double sinZ, double cosZ);

} // namespace olza::formkit
