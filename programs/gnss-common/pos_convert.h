#pragma once
// Conversions of a stored position between its four kinds (records::PosKind) through gnsscalc.
// The geoid height N travels with the position: below 999.0 it was applied (elevation =
// ellipsoidal height - N), else not. An unknown kind leaves the outputs as they were.

#include "common/records/rtk_records.h"

namespace olza::gnsscommon {

// The working datum ("SokuchiKei": 0 world, else Japanese) and plane zone ("ZahyoKei").
struct GeoSetting {
    int datum = 0;
    int zone = 9;
};

struct Position {
    int kind = records::kPosDatum;
    double a = 0, b = 0, c = 0;
    double geoid = records::kNoGeoid;
};

inline Position PositionOf(const records::BaseUseRec& r) {
    return {r.kind, r.a, r.b, r.c, r.geoid};
}
inline Position PositionOf(const records::BaseStationRec& r) {
    return {r.kind, r.a, r.b, r.c, r.geoid};
}

// Plane x (north), y (east) and elevation in the working zone.
void ToPlaneCoord(const GeoSetting& g, const Position& p, double* x, double* y, double* elev);
// Latitude, longitude (degrees) and ellipsoidal height in the working datum.
void ToDatumLatLon(const GeoSetting& g, const Position& p, double* lat, double* lon, double* h);
// Latitude, longitude and height in the receiver's form.
void ToGnssLatLon(const GeoSetting& g, const Position& p, double* lat, double* lon, double* h);

// Earth-centred coordinates of a position, through its receiver form; the distance check of the
// base-point page compares two of these.
void ToEcef(const GeoSetting& g, const Position& p, double* X, double* Y, double* Z);

} // namespace olza::gnsscommon
