#pragma once
// The GNSS half: geodetic settings, the local coordinate system, and plane coordinates of a
// position.

#include "libs/tablestore/reduction.h"
#include "libs/tablestore/state.h"

namespace olza::tablestore {

// Datum, zone and local transform from the settings (a local mode the library does not know
// leaves the transform as it was).
void read_geodetic_settings();

// Maps plane coordinates into the local system (unchanged when it is off).
void apply_local_transform(const LocalTransform& t, double* x, double* y);

// Source code of a solution kind and float flag, without the local transform.
int32_t gnss_source(int32_t solution, int32_t floatFlag);

// Plane (or local) coordinates to the millimetre; sets the current source code. False when the
// position has none (no coordinate system chosen, or one the position cannot be put into).
bool gnss_xyz(const records::GnssObservation& o, Xyz* out);

} // namespace olza::tablestore
