#include "programs/sweepobs/face_geometry.h"

#include "outside/mathkit/mathkit.h"

#include "libs/formkit/point_lookup.h"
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

std::u16string TrimRight(const WCHAR* text) {
    std::u16string s(text);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\0'))
        s.pop_back();
    return s;
}

// X, Y and (when present) Z of a listed point with XY; false otherwise, all 0.
bool ListedXyz(int number, double* x, double* y, double* z, bool* hasZ) {
    *x = *y = *z = 0;
    *hasZ = false;
    const int i = number > 0 ? JZaSearchNo(number) : -1;
    if (i < 0 || JZaHasXY(i) != 0 || JZaGetXY(i, x, y) != 0) {
        *x = *y = 0;
        return false;
    }
    *hasZ = JZaHasZ(i) == 0 && JZaGetZ(i, z) == 0;
    if (!*hasZ)
        *z = 0;
    return true;
}

void BacksightAzimuth(FaceWork& work, double bx, double by) {
    const formkit::RoundingSettings& k = work.rounding;
    double dist = 0, az = 0;
    Calc_larecsub(work.station.xs, work.station.ys, k.Coord(bx), k.Coord(by), &dist, &az);
    work.station.azB = k.Angle(az);
}

} // namespace

FaceInstrument& Instrument() {
    static FaceInstrument calls{TSLINKGetCnfMode, TSLINKGetCnfFactor, formkit::InstrumentHD,
                                formkit::InstrumentVD};
    return calls;
}

std::u16string ListName(int number) {
    return formkit::PointListName(number);
}

void ComputeStation(FaceWork& work) {
    const formkit::RoundingSettings& k = work.rounding;
    const FaceSetupRecord& s = work.setup();
    work.station = {};
    work.station.ih = k.Height(s.instrumentHeight);
    if (s.assumed != 0)
        return;
    double x = 0, y = 0, z = 0;
    bool hasZ = false;
    ListedXyz(s.stationNo, &x, &y, &z, &hasZ);
    work.station.xs = k.Coord(x);
    work.station.ys = k.Coord(y);
    work.station.zs = k.Coord(z);
    double bx = 0, by = 0;
    ListedXyz(s.backsightNo, &bx, &by, &z, &hasZ);
    BacksightAzimuth(work, bx, by);
}

int LoadStationForCalc(FaceWork& work) {
    const formkit::RoundingSettings& k = work.rounding;
    const FaceSetupRecord& s = work.setup();
    work.station.ih = k.Height(s.instrumentHeight);
    double x = 0, y = 0, z = 0, bx = 0, by = 0, unused = 0;
    bool hasZ = false;
    int code = 1;
    if (ListedXyz(s.stationNo, &x, &y, &z, &hasZ))
        code = hasZ ? 0 : 2;
    if (!ListedXyz(s.backsightNo, &bx, &by, &unused, &hasZ))
        code += 10;
    if (code != 0)
        return code;
    work.station.xs = k.Coord(x);
    work.station.ys = k.Coord(y);
    work.station.zs = k.Coord(z);
    BacksightAzimuth(work, bx, by);
    return 0;
}

Xyz RoundXyz(const FaceWork& work, Xyz p) {
    const formkit::RoundingSettings& k = work.rounding;
    return {k.Coord(p.x), k.Coord(p.y), k.Coord(p.z)};
}

void SlopeToHdVd(double va, double sd, double* hd, double* vd) {
    const formkit::RoundingSettings k; // read at each call
    if (Instrument().cnfMode(10) == 1)
        va = k.Angle(Norm(std::numbers::pi / 2 - va));
    const double s1 = k.Trig(std::sin(va)), s2 = k.Trig(std::sin(2 * va)), c1 = k.Trig(std::cos(va));
    *hd = k.Distance(Instrument().calcHD(sd, s1, s2));
    *vd = k.Height(Instrument().calcVD(sd, s1, c1));
}

Xyz ObsToXyz(const FaceWork& work, double ha, double va, double sd) {
    const formkit::RoundingSettings& k = work.rounding;
    sd = k.Distance(sd);
    const double haRad = k.Angle(Radians(ha)), vaRad = k.Angle(Radians(va));
    const double az = k.Angle(Norm(work.station.azB + haRad));
    double hd = 0, vd = 0;
    SlopeToHdVd(vaRad, sd, &hd, &vd);
    hd = k.Distance(hd);
    const double c = k.Trig(std::cos(az)), s = k.Trig(std::sin(az));
    return RoundXyz(
        work, {c * hd + work.station.xs, s * hd + work.station.ys, (work.station.ih + work.station.zs) + vd});
}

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

FaceObs XyzToObs(const FaceWork& work, Xyz p) {
    const formkit::RoundingSettings& k = work.rounding;
    p = RoundXyz(work, p);
    double d = 0, az = 0;
    Calc_larecsub(work.station.xs, work.station.ys, p.x, p.y, &d, &az);
    d = k.Distance(d);
    az = k.Angle(az);
    const double hd = GridToGroundDist(d);
    FaceObs o;
    o.ha = Dms(k.Angle(Norm(az - work.station.azB)));
    const double dz = k.Height(p.z - work.station.zs - work.station.ih);
    o.va = Dms(k.Angle(Norm(std::numbers::pi / 2 - Calc_atan2(hd, dz))));
    o.sd = std::sqrt(dz * dz + hd * hd);
    return o;
}

PointXyz LookupPointXyz(const FaceWork& work, int number) {
    PointXyz r;
    const int i = number > 0 ? JZaSearchNo(number) : -1;
    if (i < 0)
        return r;
    WCHAR name[64] = {};
    if (JZaGetName(i, name) == 0)
        r.name = TrimRight(name);
    if (JZaHasXY(i) != 0 || JZaGetXY(i, &r.x, &r.y) != 0) {
        r.x = r.y = 0;
        r.result = 1;
        return r;
    }
    if (JZaHasZ(i) != 0 || JZaGetZ(i, &r.z) != 0) {
        r.z = 0;
        r.result = 2;
        return r;
    }
    const Xyz rounded = RoundXyz(work, {r.x, r.y, r.z});
    r.x = rounded.x;
    r.y = rounded.y;
    r.z = rounded.z;
    r.result = 0;
    return r;
}

} // namespace olza::sweepobs
