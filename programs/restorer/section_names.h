#pragma once
// Cross-section names and additional distances: "No.3+5.5" at pitch 20 is 65.5 m, and back.

#include <string>

namespace olza::restorer {

// The additional distance of a section name, with the station pitch "StPichi" of the shared
// settings (program 99999; 20 when missing), the pitch the section programs name stations with.
double SectionDistance(const std::u16string& name);
// The same with the pitch given.
double SectionDistanceAt(const std::u16string& name, int pitch);
// n = floor(d / p), r = d - n p.
void SplitStation(int pitch, double distance, int* number, double* plus);
// The name of a rebuilt section: empty when "AutoFlg" of 301 is 0; else the prefix "FKname"
// ("No."), the number and, when there is one, "+" and the plus part with three decimals, at
// most 12 characters.
std::u16string MakeStationName(double distance);

} // namespace olza::restorer
