#pragma once
// What the status icons of the GNSS window show: battery pictures, the satellite count text and
// colour, the receiver and antenna pictures, and the centring of a picture in a button face.

#include "platform/core/types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace olza::gnss {

// Battery picture for the icon's text: 0..10 levels, 11 external power or no reading, 12 no
// information; kBatteryEmptyFace ("*") draws nothing.
inline constexpr int kBatteryEmptyFace = -1;
int BatteryPicture(std::u16string_view text);

// The device battery's text from the platform's power status: "-1" on external power, "" (no
// information) when the platform has no reading (255), else the percentage.
std::u16string DeviceBatteryText(bool external_power, uint8_t percent);

struct SatCountFace {
    std::u16string text;
    COLORREF colour;
};
// The satellites in use of the first and second system: blue when enough for a solution.
SatCountFace SatCountFaceOf(int first, int second);

// Picture of bitmap 471 for a receiver model code (1 a model without a picture of its own).
int ReceiverPicture(int model_code);
// Picture of bitmap 474 for an antenna type code (0 a type without a picture of its own).
int AntennaPicture(int antenna_type);

// A w × h picture centred in r (the full width or height of r when w or h is not positive).
RECT CentredPicture(const RECT& r, int w, int h);

} // namespace olza::gnss
