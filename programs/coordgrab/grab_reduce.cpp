#include "programs/coordgrab/grab_reduce.h"

#include "outside/mathkit/mathkit.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cmath>
#include <numbers>

namespace olza::coordgrab {

namespace {

int16_t Digits(const char16_t* key) {
    return static_cast<int16_t>(GetIntJkn(key));
}

double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

int InstrumentVerticalZero() {
    return TSLINKGetCnfMode(10);
}

// Without an instrument library bound the proxy answers 1e-37: keyed-in sightings are then
// reduced without the instrument's corrections.
constexpr double kNoLibrary = 1e-37;

double InstrumentHD(double sd, double sinZ, double sin2Z) {
    const double hd = TSLINKCalcHD(sd, sinZ, sin2Z);
    return hd == kNoLibrary ? std::fabs(sd * sinZ) : hd;
}

double InstrumentVD(double sd, double sinZ, double cosZ) {
    const double vd = TSLINKCalcVD(sd, sinZ, cosZ);
    return vd == kNoLibrary ? sd * cosZ : vd;
}

} // namespace

ReductionCalls& Calls() {
    static ReductionCalls calls{InstrumentVerticalZero, InstrumentHD, InstrumentVD};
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

namespace {

// The display and rounding settings, read once per reduction.
struct Rounding {
    int zhyCmp = GetIntJkn(u"ZhyCmp");
    int16_t zhyKeta = Digits(u"ZhyKeta"), higKeta = Digits(u"HigKeta"), disKeta = Digits(u"DisKeta");
    int16_t sinKeta = Digits(u"SinKeta"), angKeta = Digits(u"AngKeta");
    int zhyHoho = GetIntJkn(u"ZhyHoho"), higHoho = GetIntJkn(u"HigHoho"), disHoho = GetIntJkn(u"DisHoho");
    int sinHoho = GetIntJkn(u"SinHoho"), angHoho = GetIntJkn(u"AngHoho");

    double Coord(double v) const {
        Calc_marrtnA(zhyCmp, zhyKeta, zhyHoho, &v);
        return v;
    }
    double Height(double v) const {
        Calc_marrtn(higKeta, higHoho, &v);
        return v;
    }
    double Distance(double v) const {
        Calc_marrtn(disKeta, disHoho, &v);
        return v;
    }
    double Trig(double v) const { return Calc_marrtnS(sinKeta, sinHoho, v); }
    double Angle(double rad) const {
        Calc_angmar(angKeta, angHoho, &rad);
        return rad;
    }
};

} // namespace

Reduced ReduceObservation(GrabWork& work, double ha, double va, double sd, double th) {
    const Rounding k;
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
    double a = dir + haRad;
    Calc_radnorm(&a);
    a = k.Angle(a);

    double v = vaRad;
    if (Calls().verticalZero() == 1) {
        v = std::numbers::pi / 2 - vaRad;
        Calc_radnorm(&v);
        v = k.Angle(v);
    }
    const double s1 = k.Trig(std::sin(v)), s2 = k.Trig(std::sin(2 * v)), c = k.Trig(std::cos(v));
    Reduced r;
    r.hd = k.Distance(Calls().calcHD(sd, s1, s2));
    r.vd = k.Height(Calls().calcVD(sd, s1, c));
    r.z = k.Coord(work.stationZ + work.instrumentHeight + r.vd - th);
    r.x = k.Coord(work.stationX + r.hd * k.Trig(std::cos(a)));
    r.y = k.Coord(work.stationY + r.hd * k.Trig(std::sin(a)));
    return r;
}

} // namespace olza::coordgrab
