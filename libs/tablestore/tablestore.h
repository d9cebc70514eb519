#pragma once
// tablestore: the plane-table reduction library. It holds the current instrument station and its
// orientation, reduces total-station and GNSS observations to map points with their lines and
// figures, stores each observation in the map store and copies it to the safety log of program
// 310. One state per process: the plane-table program and the map plug-ins it loads share it
// (all calls come from the GUI thread).
//
// Results: 0 done; 1 a sighting stored while no station is set (no point made); -1 a map store
// or safety-log write failed; -2 no free automatic point number is left (nothing stored).

#include "common/records/table_records.h"

#include <cstdint>

#define TABLESTORE_API extern "C" __attribute__((visibility("default")))

TABLESTORE_API void HeiDbInit(void);
TABLESTORE_API void HeiDbPutBs(const olza::records::StationRecord* station);
TABLESTORE_API void HeiDbGetBs(olza::records::StationRecord* station);
TABLESTORE_API void HeiDbClrBs(void);
TABLESTORE_API int HeiDbChkBs(void);
TABLESTORE_API void HeiDbPutSj(const olza::records::SightRecord* sight);
TABLESTORE_API void HeiDbGetSj(olza::records::SightRecord* sight);
TABLESTORE_API int HeiDbComp_XYZ(double instrumentHeight, double targetHeight, double horizontal,
                                 double vertical, double slopeDistance, double* x, double* y, double* z);
// kind 0: station set-up (a = backsight); otherwise a sighting of point b (0 = automatic number).
// lineFlags: low byte connecting line, next byte radial line; each 0 no, -1 the setting, else yes.
TABLESTORE_API int HeiDbPutTs(int log, char kind, int station, int a, int b, double instrumentHeight,
                              double targetHeight, char hasDistance, int attribute, double horizontal,
                              double vertical, double slopeDistance, int lineFlags);
// Recomputes one stored observation: a station record sets the station up, a sighting rewrites
// its point. 0 done; 1 not placed (a station or backsight off the map or on top of each other,
// or a sighting while no station is set); -1 the map store refused the point.
TABLESTORE_API int HeiDbCmpTs(int updateXY, char kind, int station, int a, int b, double instrumentHeight,
                              double targetHeight, char hasDistance, int attribute, double horizontal,
                              double vertical, double slopeDistance);
// Plane (or local) X, Y, Z of a position: 0 done; -1 the position has no plane coordinates (no
// coordinate system chosen, or one it cannot be put into), xyz untouched.
TABLESTORE_API int HeiDbCalGps(const olza::records::GnssObservation* observation, double* xyz);
// Stores one GNSS observation and its map point: 0 done; 1 stored and placed, but its copy to the
// safety log was refused; -1 the map store refused it or it could not be made durable; -2 no
// free automatic number; -3 the position has no plane coordinates (nothing stored).
TABLESTORE_API int HeiDbPutGps(int log, olza::records::GnssObservation observation);
// mode 0 X, Y and Z; 1 X and Y; 2 Z; other modes rewrite the point unchanged. 0 done; -1 the map
// store refused the point; -3 the position has no plane coordinates (the point left as it was).
TABLESTORE_API int HeiDbCmpGps(int mode, olza::records::GnssObservation observation);
