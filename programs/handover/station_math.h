#pragma once
// The station of the timed output tool and the coordinates of each output line, rounded with
// the shared calculation conditions.

#include "programs/handover/output_items.h"

namespace olza::handover {

// The shared rounding conditions: digits ("Keta") and method ("Hoho") of coordinates, heights,
// distances, angles and trigonometric values; zhyCmp 0 rounds coordinates, others leave them.
struct Conditions {
    int zhyCmp = 0, zhyKeta = 4, zhyHoho = 1;
    int higKeta = 3, higHoho = 1;
    int disKeta = 3, disHoho = 1;
    int angKeta = 0, angHoho = 1;
    int sinKeta = 0, sinHoho = 1;
};

// The conditions as the settings hold them now.
Conditions ReadConditions();

struct Station {
    double x = 0, y = 0, z = 0;
    double instrumentHeight = 0, targetHeight = 0;
};

double RoundCoordinate(const Conditions& c, double v);
double RoundHeight(const Conditions& c, double v);

// The loaded station: heights rounded as heights, X, Y, Z as coordinates.
Station RoundedStation(const Conditions& c, Station s);

// X, Y, Z of a target from the station, the horizontal angle in ddd.mmss (taken as the direction
// angle from the station) and a horizontal and vertical distance.
Coordinates TargetCoordinates(const Conditions& c, const Station& s, double angleDms, double hd, double vd);

// The direction angle from the station to the backsight, in whole arc-seconds cut towards zero,
// as the instrument's horizontal angle is set to it.
long DirectionSeconds(const Conditions& c, double stationX, double stationY, double backX, double backY);

} // namespace olza::handover
