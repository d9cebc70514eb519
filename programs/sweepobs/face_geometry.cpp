/*
 * Converts observations to coordinates and back, relative to the station values held in
 * FaceStation. ObsToXyz reduces the slope distance through SlopeToHdVd and adds the offsets to the
 * station; XyzToObs takes the offsets from the station and undoes the distance corrections through
 * GridToGroundDist. Angles enter and leave as ddd.mmss but are radians in between. Intermediate
 * values are rounded step by step, so changing the order of the steps can change the last digits.
 */
#include "programs/sweepobs/face_geometry.h"

#include "outside/mathkit/mathkit.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cmath>
#include <numbers>

namespace olza::sweepobs {

namespace {

constexpr double kEarthRadius = 6370000.0; // the instrument library's sea-level radius

double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

double Dms(double rad) {
    Calc_raddms(&rad);
    return rad;
}

double Norm(double rad) {
    Calc_radnorm(&rad);
    return rad;
}

double Round3(double d) {
    Calc_marrtn(3, 1, &d);
    return d;
}

} // namespace

// Hands out a reference to one static table, so a pointer replaced through it takes effect for all
// later reductions and for the vertical-zero check of CalcDialog.
FaceInstrument& Instrument() {
    static FaceInstrument calls{TSLINKGetCnfMode, TSLINKGetCnfFactor, formkit::InstrumentHD,
                                formkit::InstrumentVD};
    return calls;
}

Xyz RoundXyz(const FaceStation& work, Xyz p) {
    const formkit::RoundingSettings& k = work.rounding;
    return {k.Coord(p.x), k.Coord(p.y), k.Coord(p.z)};
}

void SlopeToHdVd(double va, double sd, double* hd, double* vd) {
    // Its own four rounding pairs, read at each call (the settings may change between calls).
    const auto digits = [](const char16_t* key) { return static_cast<int16_t>(GetIntJkn(key)); };
    const int16_t angKeta = digits(u"AngKeta"), sinKeta = digits(u"SinKeta"), disKeta = digits(u"DisKeta"),
                  higKeta = digits(u"HigKeta");
    const int angHoho = GetIntJkn(u"AngHoho"), sinHoho = GetIntJkn(u"SinHoho"),
              disHoho = GetIntJkn(u"DisHoho"), higHoho = GetIntJkn(u"HigHoho");
    // In this mode the angle is counted from the horizontal and is turned into a zenith angle. A
    // reading of 350 degrees gives 90 - 350 = -260, which normalising brings to 100, that is 10
    // degrees below the horizontal.
    if (Instrument().cnfMode(10) == 1) {
        va = Norm(std::numbers::pi / 2 - va);
        Calc_angmar(angKeta, angHoho, &va);
    }
    const double s1 = Calc_marrtnS(sinKeta, sinHoho, std::sin(va)),
                 s2 = Calc_marrtnS(sinKeta, sinHoho, std::sin(2 * va)),
                 c1 = Calc_marrtnS(sinKeta, sinHoho, std::cos(va));
    *hd = Instrument().calcHD(sd, s1, s2);
    *vd = Instrument().calcVD(sd, s1, c1);
    Calc_marrtn(disKeta, disHoho, hd);
    Calc_marrtn(higKeta, higHoho, vd);
}

Xyz ObsToXyz(const FaceStation& work, double ha, double va, double sd) {
    const formkit::RoundingSettings& k = work.rounding;
    sd = k.Distance(sd);
    const double haRad = k.Angle(Radians(ha)), vaRad = k.Angle(Radians(va));
    // The sum can pass a full turn: a backsight azimuth of 350 degrees and an angle of 20 give
    // 370, normalised to 10.
    const double az = k.Angle(Norm(work.station.azB + haRad));
    double hd = 0, vd = 0;
    SlopeToHdVd(vaRad, sd, &hd, &vd);
    hd = k.Distance(hd);
    const double c = k.Trig(std::cos(az)), s = k.Trig(std::sin(az));
    return RoundXyz(
        work, {c * hd + work.station.xs, s * hd + work.station.ys, (work.station.ih + work.station.zs) + vd});
}

// Each correction applies only if its mode is on and its factor usable; a scale of zero or less,
// or a height of 0, is skipped. For 1000 m, a scale of 0.9999 gives about 1000.100 m, and a height
// of 637 m alone also gives about 1000.100 m.
double GridToGroundDist(double d) {
    const FaceInstrument& i = Instrument();
    if (i.cnfMode(1) == 1) {
        const double scale = i.cnfFactor(4);
        if (scale > 0)
            d = Round3(d / scale);
    }
    if (i.cnfMode(2) == 1) {
        const double h = i.cnfFactor(5);
        if (h != 0)
            d = Round3(d / (kEarthRadius / (kEarthRadius + h)));
    }
    return d;
}

FaceObs XyzToObs(const FaceStation& work, Xyz p) {
    const formkit::RoundingSettings& k = work.rounding;
    p = RoundXyz(work, p);
    double d = 0, az = 0;
    Calc_larecsub(work.station.xs, work.station.ys, p.x, p.y, &d, &az);
    d = k.Distance(d);
    az = k.Angle(az);
    // The vertical angle and slope distance must be built on the ground distance, as the
    // instrument measures that and not the distance between list coordinates.
    const double hd = GridToGroundDist(d);
    FaceObs o;
    o.ha = Dms(k.Angle(Norm(az - work.station.azB)));
    const double dz = k.Height(p.z - work.station.zs - work.station.ih);
    o.va = Dms(k.Angle(Norm(std::numbers::pi / 2 - Calc_atan2(hd, dz))));
    o.sd = std::sqrt(dz * dz + hd * hd);
    return o;
}

} // namespace olza::sweepobs
