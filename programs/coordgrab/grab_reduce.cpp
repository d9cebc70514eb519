/*
 * Turns a sighting into coordinates, rounding every intermediate value by the common settings
 * before the next step uses it. The direction from station to backsight plus the horizontal angle
 * gives the bearing; the slope distance and vertical angle give the horizontal and vertical
 * distances through the calls in Calls(). With the station at (0, 0), the backsight at (100, 0),
 * an angle of 90.0000 and a horizontal distance of 50, the point is (0, 50).
 */
#include "programs/coordgrab/grab_reduce.h"

#include "outside/mathkit/mathkit.h"

#include "libs/formkit/survey_rounding.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cmath>
#include <numbers>

namespace olza::coordgrab {

namespace {

double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

int InstrumentVerticalZero() {
    return TSLINKGetCnfMode(10);
}

} // namespace

// One shared, changeable set: a replacement stays in force for all later reductions until it is
// set again.
ReductionCalls& Calls() {
    static ReductionCalls calls{InstrumentVerticalZero, formkit::InstrumentHD, formkit::InstrumentVD};
    return calls;
}

int CoordDigits() {
    return GetIntJkn(u"ZhyKeta");
}

int HeightDigits() {
    return GetIntJkn(u"HigKeta");
}

int DistanceDigits() {
    return GetIntJkn(u"DisKeta");
}

Reduced ReduceObservation(GrabWork& work, double ha, double va, double sd, double th) {
    const formkit::RoundingSettings k; // read once per reduction
    sd = k.Distance(sd);
    const double haRad = k.Angle(Radians(ha));
    const double vaRad = k.Angle(Radians(va));
    th = k.Height(th);
    work.instrumentHeight = k.Height(work.instrumentHeight);
    work.stationX = k.Coord(work.stationX);
    work.stationY = k.Coord(work.stationY);
    work.stationZ = k.Coord(work.stationZ);
    work.backsightX = k.Coord(work.backsightX);
    work.backsightY = k.Coord(work.backsightY);

    double dist = 0, dir = 0;
    Calc_larecsub(work.stationX, work.stationY, work.backsightX, work.backsightY, &dist, &dir);
    dir = k.Angle(dir);
    // The sum can pass a full circle, as with 350 and 20 degrees, which is the bearing 10.
    double a = dir + haRad;
    Calc_radnorm(&a);
    a = k.Angle(a);

    double v = vaRad;
    if (Calls().verticalZero() == 1) {
        // A horizon-zero reading is turned into an angle from the zenith, which the formulas below
        // expect: 10 degrees above the horizon becomes 80.
        v = std::numbers::pi / 2 - vaRad;
        Calc_radnorm(&v);
        v = k.Angle(v);
    }
    const double s1 = k.Trig(std::sin(v)), s2 = k.Trig(std::sin(2 * v)), c = k.Trig(std::cos(v));
    Reduced r;
    r.hd = k.Distance(Calls().calcHD(sd, s1, s2));
    r.vd = k.Height(Calls().calcVD(sd, s1, c));
    // For example, station height 10, instrument height 1.5, vertical distance 4 and target height
    // 1.3 give 14.2.
    r.z = k.Coord(work.stationZ + work.instrumentHeight + r.vd - th);
    r.x = k.Coord(work.stationX + r.hd * k.Trig(std::cos(a)));
    r.y = k.Coord(work.stationY + r.hd * k.Trig(std::sin(a)));
    return r;
}

} // namespace olza::coordgrab
