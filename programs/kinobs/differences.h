#pragma once
// Differences between two observations of one point: plane, Earth-centred and north/east/up at the
// base station, each rounded as shown, and their judgement against limits in millimetres. Used by
// the differences screen (repeated observations) and the initialisation check.

#include "programs/gnss-common/pos_convert.h"

#include "common/records/rtk_records.h"

#include <array>
#include <optional>
#include <string>

namespace olza::kinobs {

struct Differences {
    double dx = 0, dy = 0, dh = 0; // plane X, Y and height
    double ex = 0, ey = 0, ez = 0; // Earth-centred X, Y, Z
    // North, east and up at the base station; none when its record could not be read.
    std::optional<std::array<double, 3>> neu;
};

// a minus b. The height difference is between elevations when both records carry a geoid
// height, else between ellipsoidal heights (never an elevation against an ellipsoidal height).
// zhyHoho is the coordinate rounding method; base the base station's record, or null.
Differences Compare(const gnsscommon::GeoSetting& geo, const records::RtkObsRec& a,
                    const records::RtkObsRec& b, const records::BaseStationRec* base, int zhyHoho);

// "OK" when |d| in whole millimetres is within the limit, "NG" beyond it, empty when the limit is
// below 1 (no judgement).
std::u16string Judge(double d, int limitMm);

// The label of an earlier observation in the differences list (observation, check,
// remeasurement 1..5, inspection); in quasi-simultaneous mode with its own running count.
// Empty for other kinds.
std::u16string ComparisonLabel(const records::RtkObsRec& r, bool quasi, std::array<int, 8>& counts);

} // namespace olza::kinobs
