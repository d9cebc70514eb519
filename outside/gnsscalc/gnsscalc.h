#pragma once
// gnsscalc: geodetic conversions of GNSS positions, bound by ordinal. Latitudes and longitudes
// are decimal degrees, heights and coordinates metres, plane X north and Y east. Datum 0 is
// JGD2011 (a receiver's WGS 84 position is taken as JGD2011, a sub-metre difference in Japan);
// any other datum is the Tokyo datum. Zones are the plane rectangular zones 1 to 19. Results
// come back through the pointers; 0 is success, -1 a bad argument or a failed transformation.

#include "platform/core/types.h"

extern "C" {

// Packed angles: degrees, two digits of minutes and seconds with seven decimals in one number
// (36°06'13.58925" = 36.061358925), the sign in front.
double gc_PackedToDeg(const double* packed);                                                             // 1
double gc_DegToPacked(const double* deg);                                                                // 2
int gc_GnssToDatum(int datum, double lat, double lon, double h, double* lat2, double* lon2, double* h2); // 3
int gc_GnssToEcef(int datum, double lat, double lon, double h, double* X, double* Y, double* Z);         // 4
int gc_GnssToPlane(int datum, int zone, double lat, double lon, double h, double* x, double* y,
                   double* h2);                                                                          // 5
int gc_DatumToGnss(int datum, double lat, double lon, double h, double* lat2, double* lon2, double* h2); // 6
int gc_DatumToPlane(int datum, int zone, double lat, double lon, double h, double* x, double* y,
                    double* h2);                                                                  // 8
int gc_EcefToGnss(int datum, double X, double Y, double Z, double* lat, double* lon, double* h);  // 9
int gc_EcefToDatum(int datum, double X, double Y, double Z, double* lat, double* lon, double* h); // 10
int gc_PlaneToGnss(int datum, int zone, double x, double y, double elev, double* lat, double* lon,
                   double* h); // 13
int gc_PlaneToDatum(int datum, int zone, double x, double y, double elev, double* lat, double* lon,
                    double* h); // 14
// Elevation of a datum position: the height less the geoid height when the geoid correction is
// switched on ("GeoHosei") and a geoid is loaded; else the height.
int gc_Elevation(double lat, double lon, double h, double* elev); // 16
// The geoid height of the configured geoid; 999.0 when there is none for the position.
int gc_GeoidHeight(double lat, double lon, int zero, void* reserved, double* N); // 17
// 0 when the geoid file can be used with the datum, with its version name (at most 21
// characters); nonzero otherwise.
int gc_LoadGeoid(int datum, const WCHAR* path, WCHAR version[22]); // 18
void gc_Init(void);                                                // 19
void gc_Fini(void);                                                // 20

} // extern "C"

// A geoid height of this value means: no geoid height known.
inline constexpr double kNoGeoidHeight = 999.0;
