#pragma once
// The station of a cross section on the main menu: the added distance proposed for the next
// cross section and the name generated from an added distance ("No.1+5.000").

#include "programs/section-common/pitches.h"

#include <optional>
#include <string>

namespace olza::xsecobs {

// Station pitch × (station + 1), the station truncated for d >= 0 and floored below 0; none when
// it is not below 999999.9999 (the stored proposal then stays).
std::optional<double> XsecNextAdded(int pitch, double added);
// Writes the proposal after `added` to the program's "NextTuikaL" ("%.4f") when there is one.
void XsecStoreNextAdded(double added);
// The prefix, the station and, with a remainder, "+" and the remainder with three decimals; at
// most 12 characters. `added` is rounded with the distance format first.
std::u16string XsecStationName(const section::Pitches& p, double added, int disKeta, int disHoho);

} // namespace olza::xsecobs
