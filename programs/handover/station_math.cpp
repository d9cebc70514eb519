/*
 * Works out target coordinates and the backsight direction with the shared rounding conditions.
 * Callers read a Conditions set and pass it in, so one calculation uses the same rules throughout.
 * Values are rounded on the way in as well as at the end, so moving or dropping a rounding step
 * can change the last digits of a result.
 */
#include "programs/handover/station_math.h"

#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::handover {
namespace {

int16_t Digits(int keta) {
    return static_cast<int16_t>(keta);
}

} // namespace

Conditions ReadConditions() {
    Conditions c;
    c.zhyCmp = GetIntJkn(u"ZhyCmp");
    c.zhyKeta = GetIntJkn(u"ZhyKeta");
    c.zhyHoho = GetIntJkn(u"ZhyHoho");
    c.higKeta = GetIntJkn(u"HigKeta");
    c.higHoho = GetIntJkn(u"HigHoho");
    c.disKeta = GetIntJkn(u"DisKeta");
    c.disHoho = GetIntJkn(u"DisHoho");
    c.angKeta = GetIntJkn(u"AngKeta");
    c.angHoho = GetIntJkn(u"AngHoho");
    c.sinKeta = GetIntJkn(u"SinKeta");
    c.sinHoho = GetIntJkn(u"SinHoho");
    return c;
}

double RoundCoordinate(const Conditions& c, double v) {
    Calc_marrtnA(c.zhyCmp, Digits(c.zhyKeta), c.zhyHoho, &v);
    return v;
}

double RoundHeight(const Conditions& c, double v) {
    Calc_marrtn(Digits(c.higKeta), c.higHoho, &v);
    return v;
}

namespace {

double RoundDistance(const Conditions& c, double v) {
    Calc_marrtn(Digits(c.disKeta), c.disHoho, &v);
    return v;
}

double RoundAngle(const Conditions& c, double rad) {
    Calc_angmar(Digits(c.angKeta), c.angHoho, &rad);
    return rad;
}

} // namespace

Station RoundedStation(const Conditions& c, Station s) {
    s.targetHeight = RoundHeight(c, s.targetHeight);
    s.instrumentHeight = RoundHeight(c, s.instrumentHeight);
    s.x = RoundCoordinate(c, s.x);
    s.y = RoundCoordinate(c, s.y);
    s.z = RoundCoordinate(c, s.z);
    return s;
}

// X goes with the cosine and Y with the sine. Where rounding changes nothing, a station at 100,
// 200 with angle 90.0000 and distance 10 gives 100, 210. With instrument height 1.5, station
// height 10, vertical distance 2 and target height 1.3, Z is 12.2.
Coordinates TargetCoordinates(const Conditions& c, const Station& s, double angleDms, double hd, double vd) {
    vd = RoundHeight(c, vd);
    hd = RoundDistance(c, hd);
    double angle = angleDms;
    // Converts in place from ddd.mmss, where 12.3045 is 12°30'45", to the radians that the
    // rounding and the cosine and sine take.
    Calc_dmsrad(&angle);
    angle = RoundAngle(c, angle);
    Coordinates p;
    p.z = RoundCoordinate(c, (s.instrumentHeight + s.z) + vd - s.targetHeight);
    hd = RoundDistance(c, hd);
    const int16_t sinDigits = Digits(c.sinKeta);
    p.x = RoundCoordinate(c, Calc_marrtnS(sinDigits, c.sinHoho, std::cos(angle)) * hd + s.x);
    p.y = RoundCoordinate(c, Calc_marrtnS(sinDigits, c.sinHoho, std::sin(angle)) * hd + s.y);
    return p;
}

long DirectionSeconds(const Conditions& c, double stationX, double stationY, double backX, double backY) {
    double dist = 0, dir = 0;
    // The call also returns the distance, which is not needed here.
    Calc_larecsub(RoundCoordinate(c, stationX), RoundCoordinate(c, stationY), RoundCoordinate(c, backX),
                  RoundCoordinate(c, backY), &dist, &dir);
    dir = RoundAngle(c, dir);
    // The factor is the number of arc-seconds in a radian: a direction of 1 rad gives 206264.
    return static_cast<long>(std::trunc(dir * 206264.8062470964));
}

} // namespace olza::handover
