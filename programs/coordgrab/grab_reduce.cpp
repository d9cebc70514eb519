#include "programs/coordgrab/grab_reduce.h"

#include "outside/mathkit/mathkit.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cmath>
#include <numbers>

namespace olza::coordgrab {

namespace {

int16_t Digits(const char16_t* key) {
    return static_cast<int16_t>(GetIntJkn(key));
}

double RoundAngle(double rad) {
    Calc_angmar(Digits(u"AngKeta"), GetIntJkn(u"AngHoho"), &rad);
    return rad;
}

double RoundTrig(double v) {
    return Calc_marrtnS(Digits(u"SinKeta"), GetIntJkn(u"SinHoho"), v);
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

double RoundCoord(double v) {
    Calc_marrtnA(GetIntJkn(u"ZhyCmp"), Digits(u"ZhyKeta"), GetIntJkn(u"ZhyHoho"), &v);
    return v;
}

double RoundHeight(double v) {
    Calc_marrtn(Digits(u"HigKeta"), GetIntJkn(u"HigHoho"), &v);
    return v;
}

double RoundDistance(double v) {
    Calc_marrtn(Digits(u"DisKeta"), GetIntJkn(u"DisHoho"), &v);
    return v;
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

int RegisterPoint(int pointNo, const std::u16string& name, int recordMode, int measure3D, const Reduced& r) {
    int i = JZaSearchNo(pointNo);
    if (i < 0)
        i = JZaAppendNoName(pointNo, name.c_str());
    else
        JZaPutNoName(i, pointNo, name.c_str());
    if (i < 0)
        return -1;
    if (recordMode == records::kGrabModeXYZ || recordMode == records::kGrabModeXY)
        JZaPutXY(i, r.x, r.y);
    if (measure3D != 0 && (recordMode == records::kGrabModeXYZ || recordMode == records::kGrabModeZ))
        JZaPutZ(i, r.z);
    return 0;
}

Reduced ReduceObservation(GrabWork& work, double ha, double va, double sd, double th) {
    sd = RoundDistance(sd);
    const double haRad = RoundAngle(Radians(ha));
    const double vaRad = RoundAngle(Radians(va));
    th = RoundHeight(th);
    work.instrumentHeight = RoundHeight(work.instrumentHeight);
    work.stationX = RoundCoord(work.stationX);
    work.stationY = RoundCoord(work.stationY);
    work.stationZ = RoundCoord(work.stationZ);
    work.backsightX = RoundCoord(work.backsightX);
    work.backsightY = RoundCoord(work.backsightY);

    double dist = 0, dir = 0;
    Calc_larecsub(work.stationX, work.stationY, work.backsightX, work.backsightY, &dist, &dir);
    dir = RoundAngle(dir);
    double a = dir + haRad;
    Calc_radnorm(&a);
    a = RoundAngle(a);

    double v = vaRad;
    if (Calls().verticalZero() == 1) {
        v = std::numbers::pi / 2 - vaRad;
        Calc_radnorm(&v);
        v = RoundAngle(v);
    }
    const double s1 = RoundTrig(std::sin(v)), s2 = RoundTrig(std::sin(2 * v)), c = RoundTrig(std::cos(v));
    Reduced r;
    r.hd = RoundDistance(Calls().calcHD(sd, s1, s2));
    r.vd = RoundHeight(Calls().calcVD(sd, s1, c));
    r.z = RoundCoord(work.stationZ + work.instrumentHeight + r.vd - th);
    r.x = RoundCoord(work.stationX + r.hd * RoundTrig(std::cos(a)));
    r.y = RoundCoord(work.stationY + r.hd * RoundTrig(std::sin(a)));
    return r;
}

} // namespace olza::coordgrab
