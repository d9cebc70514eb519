#pragma once
// Texts of angles, numbers and compass directions, and today's date as a number, as every screen
// of the RTK programs shows them.

#include <cstdint>
#include <string>

namespace olza::gnsscommon {

// "%3d-%02d-%08.5f" of |degrees|: seconds rounded to 5 decimals before minutes and degrees are
// split off, so 60 seconds never shows; no sign.
std::u16string FormatDms(double degrees);
// A packed angle (gnsscalc #2 of a latitude or longitude) as FormatDms shows it.
std::u16string FormatLatLon(double packed);
// Whole millimetres of metres, rounded (2.046 m is 2046, not 2045).
int RoundedMillimetres(double metres);
// "%.*f".
std::u16string FormatFixed(double value, int decimals);
// "+d.dddddddE+eee" / "-d.dddddddE-eee"; a mantissa that rounds up to 10 moves into the exponent.
std::u16string FormatExponent(double value);
// The direction to move from the current position to the target, given the current position's
// north and east offsets from the target: "北" … "北西", "ＯＫ" on the target.
std::u16string DirectionWord(double north, double east);
// The part name of a base record: "%ld:%s" of the registration number and the point name, cut
// to 12 characters.
std::u16string BasePartName(int32_t number, const std::u16string& pointName);
// A plane zone as the zone lists show it: "　１系" … "　９系", "１０系" … "１９系" (full-width
// digits, an ideographic space before one digit).
std::u16string ZoneText(int zone);
// The local date as year × 10000 + month × 100 + day.
int32_t TodayYmd();

} // namespace olza::gnsscommon
