#pragma once
// Latitude and longitude typed as degrees, minutes and seconds on the base-point pages: the angle
// of three fields, the split a filled page shows, and the check of the six fields with the
// message and the field to focus when they cannot be taken.

#include <array>
#include <optional>

namespace olza::gnsscommon {

struct DmsParts {
    int degrees = 0;
    int minutes = 0;
    double seconds = 0;
};

// |degrees| split as FormatDms splits it: seconds rounded to 5 decimals, never 60.
DmsParts SplitDms(double degrees);
// Degrees of an angle typed as degrees, minutes and seconds: the packed ddd.mmssssssss value
// converted by gnsscalc.
double DmsToDegrees(int degrees, int minutes, double seconds);

enum LatLonField : int { kLatDeg, kLatMin, kLatSec, kLonDeg, kLonMin, kLonSec };
// The six fields in LatLonField order; an empty field holds nothing.
using LatLonFields = std::array<std::optional<double>, 6>;

struct LatLonRead {
    bool ok = false;
    int focus = kLatDeg;               // the field to focus when not ok
    const char16_t* message = nullptr; // shown when not ok
    double lat = 0, lon = 0;           // degrees when ok
};

// An empty field refuses its angle (focus on its degrees); so do seconds that reach 60 at the
// field's 5 decimals, which would otherwise carry into the minutes (focus on the seconds).
LatLonRead ReadLatLon(const LatLonFields& fields);

} // namespace olza::gnsscommon
