#pragma once
// Texts of one satellite: the cells of the satellite list, its signal class, and the fields of
// the satellite detail dialog with the name a surveyor types there.

#include "libs/gnsslink/replies/satellite_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace olza::gnss {

// Column -1 the system mark, 0 the name, 1 azimuth, 2 elevation, 3 L1, 4 L2, 5 L2C, 6 L5/L1P.
std::u16string SatCellText(const SatelliteRecord& record, int column);
// 0 no signal, 1 single frequency, 2 dual frequency.
int SatSignalClass(const SatelliteRecord& record);

// Satellite ids at or above this bit mark a list row not yet updated; the receiver's ids never
// reach it.
inline constexpr int32_t kStaleRowBit = 0x1000;

inline constexpr int kLastDetailKey = 75;
// Field 0..10 of the detail dialog (controls 1036, 1037..1045, 1035).
std::u16string DetailText(const TrackedSatellite& entry, int field);
// The key of a typed name ("g7", "R3", "12"); 0 when it is empty, does not parse or is out of
// range.
int32_t KeyFromSatelliteName(std::u16string_view text);

} // namespace olza::gnss
