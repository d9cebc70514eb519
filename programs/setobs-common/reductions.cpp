/*
 * Turns raw observation records into distances, coordinates and check results, and steps point
 * names. Most reductions take the mean slope distance, split it by the vertical angle, and apply
 * the elevation and scale of the current station from the shared context, so that station must be
 * set beforehand. Rounding happens at fixed stages, and moving a stage can change the last
 * millimetre. The checks compare such distances with each other or with distances from stored
 * coordinates.
 */
#include "programs/setobs-common/reductions.h"

#include "programs/setobs-common/observation_table_internal.h"

#include "libs/formkit/point_lookup.h"
#include "libs/formkit/point_store_link.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace olza::setobs {

namespace {

double Round3(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

// The rounding method is read from the settings on each call, so a changed setting takes effect at
// once.
double RoundByDistanceMethod(double v) {
    Calc_marrtn(3, GetIntJkn(u"DisHoho"), &v);
    return v;
}

using table_detail::Radians;

// An elevation of 0 or a scale of 0 or less skips its step. For 1000 m at elevation 637 the first
// step gives about 999.900, and a scale of 0.9999 then gives about 999.800.
double ScaleAndEllipsoid(double k, double h, double d) {
    if (h != 0)
        d = (kEarthRadius / (h + kEarthRadius)) * d;
    if (k > 0)
        d = k * d;
    return d;
}

// The mean slope distance and its count; 0 and 0 without one.
int SlopeDistance(const ObservationRecord& r, double* s) {
    // Both fields are summed whatever the count, so an absent distance has to be stored as 0.
    // Distances 100.002 and 100.004 give 100.003; 100.002 and 0 give 100.002.
    int n = (r.sd1 > 0 ? 1 : 0) + (r.sd2 > 0 ? 1 : 0);
    *s = n == 0 ? 0 : (r.sd1 + r.sd2) / n;
    return n;
}

bool ZenithZero(int mode) {
    return mode != 1;
}

// The observed horizontal distance of the checks: the slope distance not rounded.
double ObservedDistance(const ObservationRecord& r) {
    double s = 0;
    SlopeDistance(r, &s);
    double v = Radians(r.va);
    double d = ZenithZero(Ctx().settings.verticalZeroMode) ? std::sin(v) * s : std::cos(v) * s;
    // Rounded only here, to millimetres. ReduceObservation also rounds the slope distance and
    // applies the DisHoho method, so the two can differ slightly.
    return ReduceDistance(d);
}

// A distance is returned even if a lookup fails; it has meaning only when ok is true.
double CoordinateDistance(int from, int to, bool* ok) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, d = 0, t = 0;
    *ok = formkit::PointXY(from, &x1, &y1) == 0 && formkit::PointXY(to, &x2, &y2) == 0;
    Calc_larecsub(x1, y1, x2, y2, &d, &t);
    return Round3(d);
}

struct ClassRow {
    const char16_t* name;
    uint8_t set, constant, distance, check;
};
constexpr ClassRow kClasses[6] = {
    {u"甲一", 20, 90, 10, 30},  {u"甲二", 20, 90, 10, 50},  {u"甲三", 30, 90, 15, 90},
    {u"乙一", 30, 90, 20, 120}, {u"乙二", 40, 90, 20, 160}, {u"乙三", 40, 90, 20, 200},
};

bool Digit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

} // namespace

double ReduceDistance(double d) {
    const StationMemos& m = Ctx().memos;
    return Round3(ScaleAndEllipsoid(m.scale, m.elevation, d));
}

// The angle v must be in radians, unlike the angles in records. With s = 100 and v = π/3, zenith
// zero gives 86.603 and horizon zero 50 before scaling.
double HorizontalFromSlopeIn(int verticalZeroMode, double k, double h, double v, double s) {
    double d = ZenithZero(verticalZeroMode) ? std::sin(v) * s : std::cos(v) * s;
    return RoundByDistanceMethod(ScaleAndEllipsoid(k, h, d));
}

double HorizontalFromSlope(double k, double h, double v, double s) {
    return HorizontalFromSlopeIn(TSLINKGetCnfMode(10), k, h, v, s);
}

// The order is: round the mean slope distance, split it, round by the DisHoho method, then scale
// the horizontal part and round again. The vertical part is neither scaled nor reduced for
// elevation. The zero mode comes from the context settings, whereas HorizontalFromSlope asks for
// it at the time of the call.
void ReduceObservation(const ObservationRecord& r, double* horizontal, double* vertical) {
    double s = 0;
    if (SlopeDistance(r, &s) == 0) {
        *horizontal = *vertical = 0;
        return;
    }
    s = Round3(s);
    double v = Radians(r.va);
    bool zenith = ZenithZero(Ctx().settings.verticalZeroMode);
    double d = zenith ? std::sin(v) * s : std::cos(v) * s;
    double z = zenith ? std::cos(v) * s : std::sin(v) * s;
    *horizontal = ReduceDistance(RoundByDistanceMethod(d));
    *vertical = RoundByDistanceMethod(z);
}

void PointCoordinates(double sx, double sy, double bx, double by, const ObservationRecord& r, double* x,
                      double* y) {
    double dist = 0, azimuth = 0;
    Calc_larecsub(sx, sy, bx, by, &dist, &azimuth);
    // The angle turned from the backsight is added to the backsight's azimuth: a reading of 120°,
    // a backsight reading of 30° and an azimuth of 45° give 135°.
    double alpha = (Radians(r.ha) - Ctx().backsightReading) + azimuth;
    Calc_radnorm(&alpha);
    double d = 0, z = 0;
    ReduceObservation(r, &d, &z);
    // Without a slope distance this is 0, and the result is the station's own position.
    d = Round3(d);
    *x = Round3(std::cos(alpha) * d + sx);
    *y = Round3(std::sin(alpha) * d + sy);
}

// The plan position comes from the other overload. The height is station plus instrument height
// plus vertical distance minus target height: 100 + 1.5 + 2.25 - 1.3 = 102.45.
void PointCoordinates(const ObservationRecord& r, double* x, double* y, double* z) {
    const Context& c = Ctx();
    PointCoordinates(c.stationX, c.stationY, c.backsightX, c.backsightY, r, x, y);
    double d = 0, v = 0;
    ReduceObservation(r, &d, &v);
    *z = Round3((c.memos.instrumentHeight + c.stationZ) + Round3(v) - r.targetHeight);
}

// The difference is coordinate minus observed, so it is positive when the observed distance is the
// shorter. On return 0 the outputs are not written, unlike in CheckPointDistance, which clears its
// output first.
int BacksightDistanceCheck(const ObservationRecord& r, double* coordinate, double* observed,
                           double* difference) {
    const Context& c = Ctx();
    const int backsight = c.control() ? records::kCtrlBacksight : records::kSpurBacksight;
    if (r.kind != backsight || r.setIndex != 0 || r.distanceFlag == 0)
        return 0;
    bool ok = false;
    double dc = CoordinateDistance(c.currentStationPoint, r.pointNo, &ok);
    if (!ok)
        return 0;
    *coordinate = dc;
    *observed = ObservedDistance(r);
    *difference = *coordinate - *observed;
    return 1;
}

int CheckPointDistance(const ObservationRecord& r, double* difference) {
    *difference = 0;
    if (r.kind != records::kSpurPoint || r.pointType != 1 || r.setIndex != 0 || r.distanceFlag == 0)
        return 0;
    bool ok = false;
    double dc = CoordinateDistance(Ctx().currentStationPoint, r.pointNo, &ok);
    if (!ok)
        return 0;
    *difference = Round3(dc - ObservedDistance(r));
    return 1;
}

// Returns 1 also when there is nothing to compare, so 1 does not prove that a comparison took
// place.
int DistanceOrderOk(const ObservationRecord& r) {
    const Context& c = Ctx();
    if (!c.hasFaceLeftBacksight || c.faceLeftBacksight.distanceFlag == 0)
        return 1;
    if (r.kind != records::kSpurPoint || r.setIndex != 0 || r.distanceFlag == 0)
        return 1;
    double back = 0, point = 0, v = 0;
    ReduceObservation(c.faceLeftBacksight, &back, &v);
    ReduceObservation(r, &point, &v);
    // Both are compared in millimetres, and equality fails: for a backsight at 50.000 a point at
    // 49.999 passes and one at 50.000 does not.
    return Round3(back) > Round3(point) ? 1 : 0;
}

// The bounds are whole degrees, which is why degrees and ddd.mmss both work. Values on a bound,
// such as 0 or 180 with zenith zero, are not face left.
int IsFaceLeftIn(int verticalZeroMode, double v) {
    if (ZenithZero(verticalZeroMode))
        return v > 0 && v < 180 ? 1 : 0;
    return v < 90 || v > 270 ? 1 : 0;
}

int IsFaceLeft(double v) {
    return IsFaceLeftIn(TSLINKGetCnfMode(10), v);
}

// Both angles are in radians, and the result may be negative: with a = 0.1, b = 6.2 becomes about
// -0.083.
void WrapNear(double a, double* b) {
    constexpr double kPi = std::numbers::pi;
    if (a - *b > kPi)
        *b += 2 * kPi;
    else if (a - *b < -kPi)
        *b -= 2 * kPi;
}

void SelectAccuracyClass(int index) {
    AccuracyClass& a = Ctx().memos.accuracy;
    // Stored before the range test, as one byte, so -1 is kept as 255 while the other fields
    // retain the previous class's values.
    a.index = static_cast<uint8_t>(index);
    if (index < 0 || index > 5)
        return;
    const ClassRow& row = kClasses[index];
    a.name = row.name;
    a.setDifference = row.set;
    a.constantDifference = row.constant;
    a.distanceDifference = row.distance;
    a.checkDistance = row.check;
}

AccuracyClass CopyAccuracyClass() {
    return Ctx().memos.accuracy;
}

int SplitTrailingNumber(const std::u16string& name, std::u16string* prefix, std::u16string* number) {
    *prefix = name;
    number->clear();
    size_t cut = name.size();
    // Blanks count as part of the tail: "T 7" splits into "T" and " 7". A tail of blanks alone is
    // still cut off the prefix, but the result is -1.
    while (cut > 0 && (Digit(name[cut - 1]) || name[cut - 1] == u' '))
        --cut;
    *prefix = name.substr(0, cut);
    *number = name.substr(cut);
    for (char16_t ch : *number)
        if (Digit(ch))
            return 0;
    return -1;
}

// Out of range, neither value changes. A name without a number is left as it is while the point
// number still steps. With step 1, "P009" becomes "P010" and "P99" becomes "P100"; with step -1,
// "A0" loses its number and becomes "A".
int StepPointName(int step, int* pointNo, std::u16string* name) {
    long next = static_cast<long>(*pointNo) + step;
    if (next < 1 || next > 99999)
        return -1;
    *pointNo = static_cast<int>(next);
    std::u16string prefix, number;
    if (SplitTrailingNumber(*name, &prefix, &number) != 0)
        return 0;
    std::string ascii(number.begin(), number.end());
    // strtod skips leading blanks and stops at a later one, so "T 7" stepped by 1 becomes "T8".
    double v = std::strtod(ascii.c_str(), nullptr) + step;
    std::u16string text;
    if (v >= 0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
        text.assign(buffer, buffer + std::char_traits<char>::length(buffer));
        // Keeps the width of a number written with leading zeros.
        if (number[0] == u'0')
            while (text.size() < number.size())
                text.insert(text.begin(), u'0');
    }
    *name = (prefix + text).substr(0, 16);
    return 0;
}

int PointName(int pointNo, std::u16string* name) {
    name->clear();
    // Numbers of 0 or less are not looked up; they end in the same empty name as an unknown point.
    int record = pointNo > 0 ? formkit::point_store::JZaSearchNo(pointNo) : -1;
    WCHAR text[260] = {};
    if (record < 0 || formkit::point_store::JZaGetName(record, text) != 0)
        return 1;
    *name = text;
    while (!name->empty() && name->back() == u' ')
        name->pop_back();
    return 0;
}

} // namespace olza::setobs
