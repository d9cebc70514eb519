#pragma once
// A new observation run under a base station: its base fields copied from the base record, the
// rover antenna from the shared settings, today's date.

#include "common/records/rtk_records.h"

namespace olza::kinobs {

// method: 0 RTK, 1 VRS, 3 VRS quasi-simultaneous. The id is the caller's.
records::ObsRunRec RunFor(const records::BaseStationRec& base, int method);

} // namespace olza::kinobs
