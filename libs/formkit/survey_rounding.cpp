/*
 * Rounds survey values by the program's settings and reduces slope distances to horizontal and
 * vertical ones. The settings are copied when a RoundingSettings is built, so a change made to
 * them later needs a new object. The reductions ask the instrument proxy first and compute the
 * plain formula when it answers with its marker value.
 */
#include "libs/formkit/survey_rounding.h"

#include "outside/mathkit/mathkit.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <cmath>

namespace olza::formkit {

namespace {

int16_t Digits(const char16_t* key) {
    return static_cast<int16_t>(GetIntJkn(key));
}

// Without an instrument library bound the proxy answers 1e-37.
constexpr double kNoLibrary = 1e-37;

} // namespace

RoundingSettings::RoundingSettings()
    : zhyCmp(GetIntJkn(u"ZhyCmp")), zhyHoho(GetIntJkn(u"ZhyHoho")), higHoho(GetIntJkn(u"HigHoho")),
      disHoho(GetIntJkn(u"DisHoho")), sinHoho(GetIntJkn(u"SinHoho")), angHoho(GetIntJkn(u"AngHoho")),
      zhyKeta(Digits(u"ZhyKeta")), higKeta(Digits(u"HigKeta")), disKeta(Digits(u"DisKeta")),
      sinKeta(Digits(u"SinKeta")), angKeta(Digits(u"AngKeta")) {}

// The parameter is a copy that the library rounds in place, so the caller's number stays as it
// was.
double RoundingSettings::Coord(double v) const {
    Calc_marrtnA(zhyCmp, zhyKeta, zhyHoho, &v);
    return v;
}

double RoundingSettings::Height(double v) const {
    Calc_marrtn(higKeta, higHoho, &v);
    return v;
}

double RoundingSettings::Distance(double v) const {
    Calc_marrtn(disKeta, disHoho, &v);
    return v;
}

double RoundingSettings::Trig(double v) const {
    return Calc_marrtnS(sinKeta, sinHoho, v);
}

double RoundingSettings::Angle(double rad) const {
    Calc_angmar(angKeta, angHoho, &rad);
    return rad;
}

double InstrumentHD(double sd, double sinZ, double sin2Z) {
    const double hd = TSLINKCalcHD(sd, sinZ, sin2Z);
    // With the marker, sd 100 and sinZ 0.5 give 50; sin2Z plays no part then.
    return hd == kNoLibrary ? std::fabs(sd * sinZ) : hd;
}

double InstrumentVD(double sd, double sinZ, double cosZ) {
    const double vd = TSLINKCalcVD(sd, sinZ, cosZ);
    // Unlike the horizontal distance, this one keeps its sign: sd 100 and cosZ -0.1 give -10.
    return vd == kNoLibrary ? sd * cosZ : vd;
}

} // namespace olza::formkit
