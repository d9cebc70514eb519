#include "programs/fixobs/reductions.h"

#include "programs/fixobs/settings.h"
#include "programs/fixobs/work_record.h"

#include "outside/mathkit/mathkit.h"

#include "libs/cogokit/cogokit.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace olza::fixobs {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kEarthRadius = 6370000.0;
// Circle sizes in sixteenths of an arc second: 180 * 3600 * 16 = 10368000 for the half and twice
// that for the whole.
constexpr int kHalfCircle16 = 10368000;
constexpr int kCircle16 = 20736000;

FixDisplay& MutableDisplay() {
    static FixDisplay display;
    return display;
}

int16_t D(int digits) {
    return static_cast<int16_t>(digits);
}

double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}

double Dms(double radians) {
    Calc_raddms(&radians);
    return radians;
}

double Norm(double radians) {
    Calc_radnorm(&radians);
    return radians;
}

std::u16string Fmt(double v, int width, int digits, int method) {
    WCHAR out[64] = {};
    Calc_fmpr(v, width, digits, method, out);
    return out;
}

// Numbers of 0 or less stand for no point and give -1 without a search, so callers only test for a
// negative index.
int PointIndex(int number) {
    return number > 0 ? JZaSearchNo(number) : -1;
}

} // namespace

const FixDisplay& Display() {
    return MutableDisplay();
}

void FixLoadDisplay() {
    FixDisplay& d = MutableDisplay();
    d.zhyCmp = GetIntJkn(u"ZhyCmp");
    d.zhyKeta = GetIntJkn(u"ZhyKeta");
    d.zhyHoho = GetIntJkn(u"ZhyHoho");
    d.higKeta = GetIntJkn(u"HigKeta");
    d.higHoho = GetIntJkn(u"HigHoho");
    d.disKeta = GetIntJkn(u"DisKeta");
    d.disHoho = GetIntJkn(u"DisHoho");
    d.angKeta = GetIntJkn(u"AngKeta");
    d.angHoho = GetIntJkn(u"AngHoho");
}

void FixRoundXY(double* x, double* y) {
    const FixDisplay& d = Display();
    Calc_marrtnA(d.zhyCmp, D(d.zhyKeta), d.zhyHoho, x);
    Calc_marrtnA(d.zhyCmp, D(d.zhyKeta), d.zhyHoho, y);
}

void FixRoundXYZ(double* x, double* y, double* z) {
    FixRoundXY(x, y);
    const FixDisplay& d = Display();
    Calc_marrtnA(d.zhyCmp, D(d.zhyKeta), d.zhyHoho, z);
}

double FixRoundHeight(double v) {
    Calc_marrtn(D(Display().higKeta), Display().higHoho, &v);
    return v;
}

double FixRoundDist(double v) {
    Calc_marrtn(D(Display().disKeta), Display().disHoho, &v);
    return v;
}

double FixRoundAngle(double radians) {
    Calc_angmar(D(Display().angKeta), Display().angHoho, &radians);
    return radians;
}

double FixToDms(double radians) {
    return Dms(radians);
}

double FixToRadians(double dms) {
    return Radians(dms);
}

int FixDmsToSec(double dms) {
    Calc_dmssec(&dms);
    // The cast drops a remaining fraction instead of rounding it.
    return static_cast<int>(dms);
}

std::u16string FixFmtCoord(double v, int width) {
    return Fmt(v, width, Display().zhyKeta, Display().zhyHoho);
}

std::u16string FixFmtHeight(double v, int width) {
    return Fmt(v, width, Display().higKeta, Display().higHoho);
}

std::u16string FixFmtDist(double v, int width) {
    return Fmt(v, width, Display().disKeta, Display().disHoho);
}

std::u16string FixFmtAngle(double dms) {
    WCHAR out[64] = {};
    Calc_angpr(Radians(dms), 9, Display().angKeta, Display().angHoho, out);
    return out;
}

// Takes 123-45-30.5 to 123.45305. The decimal point goes first (123-45-305), then the first dash
// becomes the new point (123.45-305) and the second dash is removed. In another order the search
// for the point could hit the new one.
std::u16string FixCsvAngleText(std::u16string t) {
    if (auto dot = t.find(u'.'); dot != std::u16string::npos)
        t.erase(dot, 1);
    if (auto dash = t.find(u'-'); dash != std::u16string::npos) {
        t[dash] = u'.';
        if (auto next = t.find(u'-', dash + 1); next != std::u16string::npos)
            t.erase(next, 1);
    }
    return t;
}

std::u16string FixFmtAngleCsv(double dms) {
    return FixCsvAngleText(FixFmtAngle(dms));
}

// Leaves at least one character: a text of three blanks becomes one blank and returns 1. An empty
// text stays empty and returns 0.
int FixTrimRight(std::u16string* text) {
    while (text->size() > 1 && text->back() == u' ')
        text->pop_back();
    return static_cast<int>(text->size());
}

int FixPointName(int number, std::u16string* name) {
    name->clear();
    const int i = PointIndex(number);
    WCHAR stored[260] = {};
    if (i < 0 || JZaGetName(i, stored) != 0)
        return -1;
    *name = stored;
    return 0;
}

int FixPointXY(int number, double* x, double* y) {
    *x = *y = 0;
    const int i = PointIndex(number);
    // The JZaHas calls answer 0 when the values exist, just as the getters answer 0 on success. On
    // failure the caller gets -1.
    if (i < 0 || JZaHasXY(i) != 0 || JZaGetXY(i, x, y) != 0)
        return -1;
    FixRoundXY(x, y);
    return 0;
}

int FixPointNameXY(int number, std::u16string* name, double* x, double* y) {
    name->clear();
    if (FixPointXY(number, x, y) != 0)
        return -1;
    return FixPointName(number, name);
}

// A point without a height still succeeds, with z left at 0; only missing plan coordinates give
// -1. Use FixHasXYZ where the height must exist.
int FixPointXYZ(int number, double* x, double* y, double* z) {
    *z = 0;
    if (FixPointXY(number, x, y) != 0)
        return -1;
    const int i = PointIndex(number);
    if (JZaHasZ(i) == 0 && JZaGetZ(i, z) == 0) {
        const FixDisplay& d = Display();
        Calc_marrtnA(d.zhyCmp, D(d.zhyKeta), d.zhyHoho, z);
    }
    return 0;
}

int FixHasXY(int number) {
    const int i = PointIndex(number);
    return i >= 0 && JZaHasXY(i) == 0 ? 0 : -1;
}

int FixHasXYZ(int number) {
    const int i = PointIndex(number);
    return i >= 0 && JZaHasXY(i) == 0 && JZaHasZ(i) == 0 ? 0 : -1;
}

int FixStorePoint(int number, const std::u16string& name, double x, double y, double z) {
    // A negative result is passed on unchanged so that callers can tell a refused overwrite from a
    // failed write.
    const int record = pointstore::put_point(number, name.c_str(), {std::array{x, y}, z});
    return record >= 0 ? 0 : record;
}

int FixVerticalZero() {
    return TSLINKGetCnfMode(10);
}

double FixHorizDist(double va, double sd) {
    // A vertical angle counted from the horizon needs the cosine, one from the zenith the sine: a
    // slope of 100 at zenith angle 60° or at 30° above the horizon gives 86.603 both ways.
    double hd = FixVerticalZero() != 0 ? sd * std::cos(va) : sd * std::sin(va);
    double h = 0, scale = 1;
    // The projection correction applies only when switched on; h = 637 shortens the distance by
    // about one part in 10000. The scale factor follows, and rounding comes once, at the end.
    if (FixGetProjection(&h) != 0)
        hd *= kEarthRadius / (kEarthRadius + h);
    if (FixGetScale(&scale) != 0)
        hd *= scale;
    return FixRoundDist(hd);
}

double FixVertDist(double va, double sd) {
    return FixRoundHeight(FixVerticalZero() != 0 ? sd * std::sin(va) : sd * std::cos(va));
}

// Works out the means as ddd.mmss and writes the outputs only when it returns 0. For a point
// record the horizontal angle is counted from the backsight of the same face, and a failed read of
// that backsight ends the call with its code; other kinds give 0. Face left must be observed,
// since it enters every angle mean, while face right is optional.
int FixMeanObservation(FixState& s, const records::FixPointRecord& r, double* haOut, double* vaOut,
                       double* sdOut) {
    const bool point = r.kind == records::kFixKindPoint;
    double back[2] = {0, 0};
    if (point) {
        records::FixPointRecord b;
        if (const int rc = FixReadBacksight(s, &b); rc != 0)
            return rc;
        for (int f = 0; f < 2; ++f)
            if (b.face[f].observed != 0)
                back[f] = FixRoundAngle(Radians(b.face[f].horizontal));
    }
    double ha[2] = {0, 0}, va[2] = {0, 0};
    for (int f = 0; f < 2; ++f)
        if (r.face[f].observed != 0) {
            ha[f] = FixRoundAngle(Radians(r.face[f].horizontal));
            va[f] = FixRoundAngle(Radians(r.face[f].vertical));
        }
    const bool right = r.face[1].observed != 0;
    double meanHa = 0;
    if (point) {
        if (right) {
            const double d1 = FixRoundAngle(ha[0] - back[0]);
            double d2 = FixRoundAngle(ha[1] - back[1]);
            // Without this, directions on both sides of zero would average to the opposite side.
            // For d1 = 359°59'58" and d2 = 0°00'02", d2 becomes 360°00'02" and the mean is 360°
            // instead of 180°.
            FixAlignAngle(d1, &d2);
            meanHa = FixRoundAngle((d1 + d2) / 2);
        } else {
            meanHa = FixRoundAngle(ha[0] - back[0]);
        }
        meanHa = Norm(meanHa);
    }
    double meanVa = va[0];
    if (right) {
        if (FixVerticalZero() == 1) {
            // With horizon zero, a sight below the horizon reads just under 360° on face left and
            // is made negative first. Readings of 350° and 190° become -10° and 180° - 190° =
            // -10°, so the mean is -10°.
            double v1 = va[0];
            if (v1 > kPi)
                v1 -= kTwoPi;
            meanVa = (v1 + (kPi - va[1])) / 2;
        } else {
            // Face right reads 360° less the zenith angle, so a constant index error cancels:
            // 80°00'10" and 280°00'10" give (80°00'10" + 79°59'50") / 2 = 80°00'00".
            meanVa = (va[0] + (kTwoPi - va[1])) / 2;
        }
    }
    meanVa = FixRoundAngle(meanVa);

    // Averages up to four slopes, two per measured face, each rounded before it is added. A slope
    // of 0 or less counts as not measured, and with none at all the mean distance is 0.
    double sum = 0;
    int n = 0;
    for (const auto& face : r.face) {
        if (face.distanceMeasured == 0)
            continue;
        for (double d : {face.slope1, face.slope2})
            if (d > 0) {
                sum += FixRoundDist(d);
                ++n;
            }
    }
    if (n > 1)
        sum /= n;
    *haOut = Dms(meanHa);
    *vaOut = Dms(meanVa);
    *sdOut = FixRoundDist(sum);
    return 0;
}

int32_t FixReflectorMm() {
    const double c = TSLINKGetCnfFactor(TSLINKGetMsrMode(2) == 0 ? 20 : 21);
    // Metres to millimetres, cut toward zero: a factor of -0.0175 gives -17.
    return static_cast<int32_t>(c * 1000);
}

void FixStoreMeans(FixState& s, records::FixPointRecord* r) {
    // The locals start with the stored means, so if the backsight cannot be read the record keeps
    // its old values.
    double ha = r->meanHorizontal, va = r->meanVertical, sd = r->meanSlope;
    FixMeanObservation(s, *r, &ha, &va, &sd);
    r->meanHorizontal = ha;
    r->meanVertical = va;
    r->meanSlope = sd;
}

void FixStoreReference(FixState& s, records::FixPointRecord* r) {
    FixStoreMeans(s, r);
    records::FixCoordBlock& c = r->reference;
    double x = c.x, y = c.y, z = c.z;
    FixPointCoords(s, r->meanHorizontal, r->meanVertical, r->meanSlope, r->targetHeight, &x, &y, &z);
    c.x = x;
    c.y = y;
    c.z = z;
    c.valid = 1;
}

int FixPointCoords(FixState& s, double ha, double va, double sd, double th, double* x, double* y, double* z) {
    const double haR = Radians(ha), vaR = Radians(va);
    records::FixStationRecord st;
    double sx = 0, sy = 0, sz = 0, bx = 0, by = 0;
    if (FixReadStation(s, &st) != 0 || FixPointXYZ(st.stationPoint, &sx, &sy, &sz) != 0 ||
        FixPointXY(s.backsightPoint, &bx, &by) != 0)
        return -1;
    double dist = 0, dir = 0;
    Calc_larecsub(sx, sy, bx, by, &dist, &dir);
    const double a = Norm(haR + dir);
    const double hd = FixHorizDist(vaR, sd), vd = FixVertDist(vaR, sd);
    // With the station at 100, 100, direction 0 to the backsight, ha 90° and hd 50, the point lies
    // at x 100, y 150.
    double ox = hd * std::cos(a) + sx, oy = hd * std::sin(a) + sy;
    // A given elevation is already that of the instrument axis, so the instrument height is added
    // only to the station point's z. With vd 2, z 10, instrument height 1.5 and target height 1.3
    // the result is 12.2.
    double oz = st.useElevation != 0 ? vd + st.elevation - th : vd + sz + st.instrumentHeight - th;
    FixRoundXYZ(&ox, &oy, &oz);
    *x = ox;
    *y = oy;
    *z = oz;
    return 0;
}

int FixCompareWithReference(FixState& s, records::FixPointRecord* r) {
    double x = 0, y = 0, z = 0;
    if (FixPointCoords(s, r->meanHorizontal, r->meanVertical, r->meanSlope, r->targetHeight, &x, &y, &z) != 0)
        return -1;
    r->observed.x = x;
    r->observed.y = y;
    r->observed.z = z;
    const double rx = r->reference.x, ry = r->reference.y, rz = r->reference.z;
    r->dx = rx - x;
    r->dy = ry - y;
    r->dz = rz - z;
    const NCogoPoint reference{rx, ry, rz, 3}, observed{x, y, z, 3};
    NCogoAngDist d{};
    const double slope =
        NCogoCoordToAngDist(&reference, &observed, &d) == 0 ? d.slope_dist : std::fabs(rz - z);
    r->difference3d = FixRoundDist(slope);
    return 0;
}

// Goes the opposite way to FixPointCoords: from a known point to the circle readings in whole arc
// seconds and the slope distance to the target. The vertical angle counts from the zenith whatever
// the instrument's zero setting is. On -1 the outputs are untouched.
int FixTurnAngles(FixState& s, int face, double x, double y, double z, double th, int* ha, int* va,
                  double* sd) {
    records::FixStationRecord st;
    FixReadStation(s, &st);
    double sx = 0, sy = 0, sz = 0, bx = 0, by = 0;
    if (FixPointXYZ(st.stationPoint, &sx, &sy, &sz) != 0)
        return -1;
    const double zs = st.useElevation != 0 ? st.elevation : sz + FixRoundHeight(st.instrumentHeight);
    if (FixPointXY(s.backsightPoint, &bx, &by) != 0)
        return -1;
    FixRoundXYZ(&x, &y, &z);
    // The sight goes to the target, which stands th above the point.
    z += FixRoundHeight(th);
    const NCogoPoint station{sx, sy, zs, 3}, backsight{bx, by, 0, 3}, target{x, y, z, 3};
    NCogoAngDist toBack{}, toTarget{};
    if (NCogoCoordToAngDist(&station, &backsight, &toBack) != 0 ||
        NCogoCoordToAngDist(&station, &target, &toTarget) != 0)
        return -1;
    // With backsightSet at 1 the azimuth itself is the reading; otherwise the angle counts from
    // the backsight. Azimuth 30° with the backsight at 300° gives -270°, normalized to 90° on face
    // left and 270° on face right.
    const int b = s.cond.backsightSet == 1 ? 0 : toBack.azimuth;
    if (face == 0) {
        *ha = FixNormSixteenth(toTarget.azimuth - b) / 16;
        *va = toTarget.zenith / 16;
    } else {
        *ha = FixNormSixteenth(toTarget.azimuth - b + kHalfCircle16) / 16;
        *va = FixNormSixteenth(kCircle16 - toTarget.zenith) / 16;
    }
    *sd = toTarget.slope_dist;
    return 0;
}

// Works on whole arc seconds and goes through sixteenths only to share the normalizing. A
// horizontal angle of 200° becomes 20° and a zenith angle of 80° becomes 280°; a second call
// restores readings within 0 to 360°.
void FixOtherFace(int* ha, int* va) {
    *ha = FixNormSixteenth(*ha * 16 + kHalfCircle16) / 16;
    *va = FixNormSixteenth(kCircle16 - *va * 16) / 16;
}

double FixToZenith(double va) {
    return FixVerticalZero() == 1 ? Norm(kPi / 2 - va) : va;
}

// The limits are whole degrees, so v may be ddd.mmss as well as decimal degrees. Readings exactly
// on a limit are not face left, and neither is anything under a zero setting other than 0 or 1.
int FixIsFaceLeftFor(double v, int verticalZero) {
    if (verticalZero == 0)
        return v > 0 && v < 180 ? 1 : 0;
    if (verticalZero == 1)
        return v < 90 || v > 270 ? 1 : 0;
    return 0;
}

int FixIsFaceLeft(double v) {
    return FixIsFaceLeftFor(v, FixVerticalZero());
}

// Shifts b by one turn at most, which brings it within half a turn of a as long as the two start
// less than one and a half turns apart.
void FixAlignAngle(double a, double* b) {
    const double d = a - *b;
    if (d > kPi)
        *b += kTwoPi;
    else if (d < -kPi)
        *b -= kTwoPi;
}

// The result lies in 0 to kCircle16 - 1; a full circle becomes 0.
int FixNormSixteenth(int n) {
    while (n < 0)
        n += kCircle16;
    while (n > kCircle16 - 1)
        n -= kCircle16;
    return n;
}

} // namespace olza::fixobs

namespace olza::fixobs {

// With benchmark 10, target height 1.5, slope 20 and a zenith angle of 60°, the angle above the
// horizon is 30°, the rise 10 and the instrument elevation 11.5 - 10 = 1.5.
double FixBenchmarkElevation(double benchmark, double targetHeight, double verticalDms, double slope,
                             bool zenithZero) {
    constexpr double kLimit = 9999.9999;
    const double h = FixRoundHeight(benchmark) + FixRoundHeight(targetHeight);
    double a = FixRoundAngle(Radians(verticalDms));
    if (zenithZero)
        a = kPi / 2 - a;
    const double vd = FixRoundHeight(FixRoundDist(slope) * std::sin(a));
    return std::clamp(h - vd, -kLimit, kLimit);
}

} // namespace olza::fixobs
