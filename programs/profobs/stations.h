#pragma once
// Station names and positions: an added distance along the route is a station number and a plus
// (added distance = station × station pitch + plus); names are the prefix, the station and, when
// there is a plus, "+" and the plus with three decimals.

#include "programs/section-common/pitches.h"

#include <string>

namespace olza::profobs {

using ProfPitches = section::Pitches;

struct ProfStationPos {
    int station = 0;
    double plus = 0;
};

ProfStationPos ProfSplitStation(const ProfPitches& p, double added);
double ProfJoinStation(const ProfPitches& p, int station, double plus);
// The next grid point strictly beyond the added distance.
ProfStationPos ProfNextStation(const ProfPitches& p, double added);
// At most 12 characters.
std::u16string ProfStationName(const ProfPitches& p, int station, double plus);
// The added distance a name stands for, or no value (999999999.0).
double ProfParseStation(const ProfPitches& p, const std::u16string& name);
// The coordinate-list name of a point, trailing blanks removed, at most 12 characters.
std::u16string ProfPointName(int number);

} // namespace olza::profobs
