#pragma once
// The geoid file of a geodetic system and the switch of geoid correction that guards it: what
// the RTK programs' environment settings share, and the keeping of those settings at once. The switch writes
// the settings store; each program keeps its own copy of "GeoHosei" in step.

#include <string>

namespace olza::gnsscommon {

// The folder the geoid files are installed in.
inline constexpr const char16_t* kGeoidFolder = u"\\Disk\\olzadata";

// "geoid.jpn" for the Japanese geodetic system (any system but 0), else "geoid.wld".
std::u16string GeoidFile(int datum);
// The geoid file in its folder.
std::u16string GeoidPath(int datum);
bool GeoidFilePresent(int datum);

// Geoid correction on or off for the geodetic system. On needs the system's geoid file and the
// geodetic library's acceptance of it; else its message is shown, nothing is stored and the
// answer is false. When it succeeds "GeoHosei", "GeoFolder", "GeoFile" and "GeoVerName" (the
// file's version name, empty when off) are stored.
bool SwitchGeoid(int datum, bool on);

// The geodetic settings just stored (datum, zone, geoid) kept in the site's backup at once:
// olza restores the settings from it as it starts, so a program killed before its end would lose
// them and the day's points could land in another frame than their base.
void KeepSettingsNow();

} // namespace olza::gnsscommon
