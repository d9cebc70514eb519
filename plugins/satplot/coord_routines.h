#pragma once
// The conversions of a known point between its kinds (0 geodetic in the settings' datum, 1 as
// the receiver delivers it, 2 plane rectangular) through gnsscalc, with an optional geoid
// height N (kNoGeoid: none), and the splitting and joining of degrees, minutes and seconds.

namespace olza::satplot {

inline constexpr double kNoGeoid = 999.0;

struct KnownPoint {
    int kind = -1;
    double first = 0.0, second = 0.0, height = 0.0;
};

struct Dms {
    int degrees = 0, minutes = 0;
    double seconds = 0.0;
};

// Datum code and zone of the settings.
struct Geodesy {
    int datum = 0;
    int zone = 0;
};

// X, Y and the height (less N for kinds 0 and 1 when N is given).
KnownPoint ToPlane(const Geodesy& g, const KnownPoint& p, double n = kNoGeoid);
// Latitude, longitude in the settings' datum and the height (plus N for kind 2 when N is given).
KnownPoint ToGeodetic(const Geodesy& g, const KnownPoint& p, double n = kNoGeoid);
// Latitude, longitude as the receiver takes them and the height (plus N for kind 2 when given).
KnownPoint ToReceiver(const Geodesy& g, const KnownPoint& p, double n = kNoGeoid);
// The geoid height at a latitude and longitude (kNoGeoid where there is none).
double GeoidHeight(double lat, double lon);
// The base for the receiver: geodetic without N, N there, then for the receiver with it.
KnownPoint BaseForReceiver(const Geodesy& g, const KnownPoint& p);
// Earth-centred distance of two geodetic positions.
double EcefDistance(const Geodesy& g, const KnownPoint& a, const KnownPoint& b);
// Degrees, minutes and seconds (five decimals) of the magnitude of a decimal-degree value.
Dms SplitDegrees(double degrees);
// Decimal degrees of degrees, minutes and seconds (as ddd.mmss with seven decimals of seconds).
double JoinDegrees(int degrees, int minutes, double seconds);

} // namespace olza::satplot
