#pragma once
// The station values that the set-up and fixed-point kinds take from the instrument's settings
// and the common settings at send time rather than from their work records.

#include "programs/planesend/std_traverse.h"

namespace olza::planesend {

// Elevation, scale, temperature, pressure and PPM from the instrument (whatever it reports,
// also when none is connected), weather and wind from the common settings, no dates.
StationValues InstrumentStationValues();

// A program's stored setting read as a number, or `fallback` when the program stores none.
double ProgramSettingNumber(int programNo, const char16_t* key, double fallback);

} // namespace olza::planesend
