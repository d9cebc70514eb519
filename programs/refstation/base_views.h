#pragma once
// The texts under which the main screen, the base list and the confirmation screen show a base
// station: its list item, its coordinates in both views, its detail text and its row of the list.

#include "programs/gnss-common/pos_convert.h"

#include "common/records/rtk_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olza::refstation {

// "%5ld:%-16s" of the point number and name.
std::u16string BaseItemText(int32_t number, const std::u16string& name);

// A base position as the screens show it: plane X, Y and elevation ("%.3f") and latitude,
// longitude (degrees-minutes-seconds) and ellipsoidal height ("%.3f"), each through the record's
// own geoid height.
struct CoordTexts {
    std::u16string x, y, elev, lat, lon, ellipsoidal;
};
CoordTexts CoordinateTexts(const gnsscommon::GeoSetting& g, const records::BaseStationRec& rec);

// The detail text of a base: registration time, receiver, antenna.
std::u16string DetailText(const records::BaseStationRec& rec, const std::u16string& date,
                          const std::u16string& time);

// The name of an antenna type code; empty when the table does not know it.
std::u16string AntennaName(int code);

// The warning shown when a base's geoid height does not match the geoid-correction setting.
const char16_t* GeoidWarning(bool recordHasGeoid);

// One row of the base list: part, point number, name, (RTK: receiver, antenna type, antenna
// height,) X, Y, elevation, registration date and time, geoid correction.
std::vector<std::u16string> BaseListRow(int32_t part, const records::BaseStationRec& rec, bool rtk,
                                        const gnsscommon::GeoSetting& g);
// Its column headers.
std::vector<std::u16string> BaseListHeaders(bool rtk);

} // namespace olza::refstation
