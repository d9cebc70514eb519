#pragma once
// The one-time conversion of the older coordinate file ZINF.DAT (3000 records with names of
// 11 characters) into ZDAT.DAT.

#include "libs/pointstore/records.h"

#include <vector>

namespace olza::pointstore {

// 10000 free records: flags 0, number 0, name all NUL, both indexes -1.
std::vector<PointRec> empty_point_table();

// Builds ZDAT.DAT from ZINF.DAT (ZINF.DAT, ZXYZ.DAT and ZAVD.DAT stay as they are, so the
// indexes keep pointing at the same coordinates), fills the index and tells the user. 0, or
// -1 when ZINF.DAT cannot be read or ZDAT.DAT cannot be written.
int convert_legacy_points();

} // namespace olza::pointstore
