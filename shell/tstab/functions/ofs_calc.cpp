/*
 * Computes offset observations: a corner on a plane, the centre of a round object by one or two
 * points, and a target set off from reference points. The store and set functions first put
 * sightings, plane and offsets into the shared OfsState; OfsCalcResultAt then picks the
 * calculation by the kind held there. Each calculation resets the result to status -1 and sets 0
 * only at its end, so an early return means no result. Geometry runs with the instrument at the
 * origin, and the station comes in only for the site coordinates.
 */
#include "shell/tstab/functions/ofs_calc.h"

#include "libs/cogokit/cogokit.h"
#include "libs/tslink/tslink.h"

#include <cmath>
#include <numbers>

namespace olza::tstab {
namespace {

// Whole arc-seconds: 360 * 3600 and 90 * 3600. The geometry library takes 1/16 arc-second, hence
// the factors of 16 at its calls.
constexpr int32_t kFullCircle = 1296000;
constexpr int32_t kHorizon = 324000;
constexpr int kAngleStepCode = 11;
constexpr double kTiny = 1e-37;
const double kSin80 = std::sin(80.0 * std::numbers::pi / 180.0);

constexpr NCogoPoint kOffsetOrigin{0.0, 0.0, 0.0, NCOGO_XYZ};

double rad(double arcsec) {
    return arcsec * std::numbers::pi / 648000.0;
}

void reset(OfsResult* r) {
    *r = OfsResult{
        -1,  kOfsNoAngle,    kOfsNoAngle,    kOfsNoAngle,    kNoTargetValue, kNoTargetValue, kNoTargetValue,
        0.0, kNoTargetValue, kNoTargetValue, kNoTargetValue, kNoTargetValue};
}

// With no horizontal distance the grade keeps the value reset gave it.
void grade(OfsResult* r) {
    if (r->hd > kTiny)
        r->grade = Round3(r->vd / r->hd * 100.0);
}

// X, Y and Z of the sighting (HA, VA, SD, HD, VD of the result) from the station, the target
// height taken off the height.
void site_coordinates(const StationRecord& s, double targetHeight, OfsResult* r) {
    const NCogoPoint from{s.x, s.y, s.z, NCOGO_XYZ};
    const NCogoAngDist obs{r->ha * 16, r->va * 16, r->sd, r->hd, r->vd};
    NCogoPoint p{};
    NCogoAngDistToCoord(&from, &obs, &p);
    r->x = Round3(p.X);
    r->y = Round3(p.Y);
    r->z = Round3((s.height + p.Z) - targetHeight);
}

// SD, HD and VD to the millimetre, the grade and the coordinates: a computed result.
void finish(double sd, double hd, double vd, const StationRecord& s, double targetHeight, OfsResult* r) {
    r->sd = Round3(sd);
    r->hd = Round3(hd);
    r->vd = Round3(vd);
    grade(r);
    // Must follow the rounding and the grade, since the coordinates are worked out from the
    // rounded distances in the result.
    site_coordinates(s, targetHeight, r);
    r->status = 0;
}

bool no_value(const NCogoPoint& p) {
    return p.X == NCOGO_NO_VALUE || p.Y == NCOGO_NO_VALUE || p.Z == NCOGO_NO_VALUE;
}

} // namespace

OfsAngles CurrentAngles() {
    return OfsAngles{TSLINKGetAngleData(1), TSLINKGetAngleData(2), TSLINKGetAngleData(3)};
}

void OfsCalcResult(const StationRecord& station, double targetHeight, OfsResult* result) {
    OfsCalcResultAt(CurrentAngles(), InstrumentReductions(), station, targetHeight, result);
}

// Takes the angles and reductions as arguments, so it can run without an instrument. An unknown
// kind leaves the result untouched, not even reset.
void OfsCalcResultAt(const OfsAngles& angles, const FnReductions& red, const StationRecord& station,
                     double targetHeight, OfsResult* result) {
    switch (GetOfsObsKind()) {
    case kOfsCorner:
        OfsCalcCorner(angles, station, targetHeight, result);
        break;
    case kOfsCentre:
        if (GetOfsTwoPoint() != 0)
            OfsCalcCentre2Pt(angles, station, targetHeight, result);
        else
            OfsCalcCentre1Pt(angles, station, targetHeight, result);
        break;
    case kOfsCornerOffset:
        OfsCalcTarget(red, station, targetHeight, result);
        break;
    default:
        break;
    }
}

// Intersects the sighting with the base plane, which OfsSetBasePlane must have given to the
// library beforehand. When there is no intersection, the angles stay in the result but the status
// remains -1.
void OfsCalcCorner(const OfsAngles& angles, const StationRecord& station, double targetHeight, OfsResult* r) {
    reset(r);
    r->ha = angles.ha;
    r->hl = angles.hl;
    r->va = angles.va;
    NCogoPoint p{};
    double along = 0.0, up = 0.0;
    // A sighting parallel to the face or vertical pierces it nowhere: the library answers with
    // its not-computable marker, which is no result either.
    if (NREFCalc2PtPlane(angles.ha * 16, angles.va * 16, &kOffsetOrigin, 0.0, &p, &along, &up) != NCOGO_OK ||
        no_value(p))
        return;
    NCogoAngDist d{};
    NCogoCoordToAngDist(&kOffsetOrigin, &p, &d);
    finish(d.slope_dist, d.horiz_dist, d.height_diff, station, targetHeight, r);
}

void OfsCalcCentre1Pt(const OfsAngles& angles, const StationRecord& station, double targetHeight,
                      OfsResult* r) {
    const OfsState& st = OfsStateRecord();
    reset(r);
    // HA and HL come from the stored sighting to the centre; only VA is the current one, so the
    // height follows the telescope while the edge is sighted.
    r->ha = st.centre_angle;
    r->hl = st.centre_hl;
    r->va = angles.va;
    // No wrap at the full circle is needed, as sine and cosine repeat: 10 minus 1295990
    // arc-seconds acts as 20. The absolute sine makes the left and right edge equal.
    const double alpha = rad(st.centre_angle - angles.ha);
    const double s = std::fabs(std::sin(alpha));
    const double c = std::cos(alpha);
    const double beta = rad(kHorizon - angles.va);
    const double sb = std::sin(beta);
    const double cb = std::cos(beta);
    // The edge more than 80 degrees from the centre, or the telescope more than 80 degrees above
    // or below the horizon (or beyond the zenith).
    if (s > kSin80 || c < 0.0 || std::fabs(sb) > kSin80 || cb < 0.0)
        return;
    // The stored distance reaches the near face, so s = radius / (d + radius), which gives radius
    // = d * s / (1 - s). With d = 10 and the edge 30 degrees off, s = 0.5, the radius is 10 and
    // the centre lies 20 away. The limit above keeps 1 - s well clear of zero.
    const double d = st.centre_distance;
    r->radius = Round3(d * s / (1.0 - s));
    const double sd = Round3((r->radius + d) / cb);
    finish(sd, sd * cb, sd * sb, station, targetHeight, r);
}

void OfsCalcCentre2Pt(const OfsAngles& angles, const StationRecord& station, double targetHeight,
                      OfsResult* r) {
    const OfsState& st = OfsStateRecord();
    reset(r);
    // OfsStoreCircle leaves this angle in 1/16 arc-second, while the one-point store writes whole
    // arc-seconds into the same field. The two_point flag must therefore match the store used
    // last.
    r->ha = st.centre_angle / 16;
    r->hl = kFullCircle - r->ha;
    r->va = angles.va;
    r->hd = st.centre_distance;
    r->radius = st.radius;
    const double z = rad(angles.va);
    // Straight up or down, no slope distance reaches the centre, and the division below would blow
    // up.
    if (std::fabs(std::sin(z)) < 1e-12)
        return;
    // HD 10 at VA 162000 (45 degrees) gives SD 14.142 and VD 10.000. The absolute value keeps SD
    // positive when VA is past 648000 and its sine is negative.
    r->sd = std::fabs(Round3(r->hd / std::sin(z)));
    r->vd = Round3(r->sd * std::cos(z));
    grade(r);
    // The centre was found in the instrument's frame: it goes to site coordinates from the
    // station as every other kind does.
    r->x = Round3(station.x + st.centre_x);
    r->y = Round3(station.y + st.centre_y);
    // Station height 10.000, instrument height 1.500, VD 2.000 and target height 1.300 give
    // 12.200.
    r->z = Round3((station.z + station.height + r->vd) - targetHeight);
    r->status = 0;
}

// Needs no current angles: the target comes from the two stored reference points and the offset,
// and its angles are then derived from it.
void OfsCalcTarget(const FnReductions& red, const StationRecord& station, double targetHeight, OfsResult* r) {
    const OfsState& st = OfsStateRecord();
    reset(r);
    const NCogoPoint& p1 = st.active.reference[0];
    const NCogoPoint& p2 = st.active.reference[1];
    const bool two = st.two_point != 0;
    const bool from_second = two && st.active.base == 1;
    const NCogoPoint& a = from_second ? p1 : p2;
    const NCogoPoint& b = from_second ? p2 : p1;
    // With two points and base 1, the order is first to second and the distance keeps its sign. In
    // the other cases the order is reversed and the distance negated, so 0.5 goes in as -0.5.
    const double d = !two ? -st.active.offset_distance
                          : (from_second ? st.active.two_point_distance : -st.active.two_point_distance);
    NCogoPoint t{};
    double measured = 0.0;
    if (NCalc2PtTarget(&a, &b, 0.0, d, &measured, &t) != NCOGO_OK)
        return;
    NCogoAngDist obs{};
    NCogoCoordToAngDist(&kOffsetOrigin, &t, &obs);
    // Angles are rounded to the instrument's least step before HD and VD are reduced, so those
    // distances agree with the VA in the result.
    const int step = red.cnf_mode(kAngleStepCode);
    r->ha = red.round_angle(obs.azimuth / 16, step);
    r->hl = red.round_angle(kFullCircle - r->ha, step);
    r->va = red.round_angle(obs.zenith / 16, step);
    const double sd = Round3(obs.slope_dist);
    const double z = rad(r->va);
    finish(sd, red.calc_hd(sd, std::sin(z), std::sin(2.0 * z)), red.calc_vd(sd, std::sin(z), std::cos(z)),
           station, targetHeight, r);
    // Comes after finish, which writes z. The height difference belongs to the one-point offset
    // and changes the coordinate alone, not VD or the grade.
    if (!two)
        r->z = Round3(r->z + st.active.height_difference);
}

NCogoPoint LocalPoint(const NCogoAngDist& sighting) {
    NCogoPoint p{};
    NCogoAngDistToCoord(&kOffsetOrigin, &sighting, &p);
    return p;
}

// Supplies the second point that a plane needs when only one was measured: at p1's own plan
// distance but 1.0 to the side, which puts the face square to the sight.
NCogoPoint OfsRightOf(const NCogoPoint& p1, const FnReductions& red) {
    const double along = red.round_dist(std::sqrt(p1.X * p1.X + p1.Y * p1.Y));
    NCogoPoint p2 = p1;
    NCogoOffsetToCoord(&kOffsetOrigin, &p1, along, 1.0, &p2);
    return p2;
}

// The state is written only once the library has accepted the plane, so a failure leaves the
// earlier reference points in place. A plane value of 0 means set.
int OfsSetBasePlane(const NCogoPoint& p1, const NCogoPoint& p2) {
    if (NREFSet2PtBasePlane(&p1, &p2) != NCOGO_OK)
        return -1;
    OfsPlaneSet& set = OfsStateRecord().active;
    set.reference[0] = p1;
    set.reference[1] = p2;
    set.plane = 0;
    return 0;
}

// Hands the stored points to the library again, whose plane RemSetBasePlane also replaces. A copy
// is used because OfsSetBasePlane writes to the record its arguments would otherwise refer to.
int OfsReuseBasePlane() {
    const OfsPlaneSet set = OfsStateRecord().active;
    return OfsSetBasePlane(set.reference[0], set.reference[1]);
}

int IsOfsPlaneUnset() {
    return OfsStateRecord().active.plane;
}

// Stores the sighting last measured as the centre direction; OfsCalcCentre1Pt uses it once an edge
// is sighted.
int OfsStoreCentre1Pt() {
    OfsStoreCentre1PtFrom(TSLINKGetAngleData(1), TSLINKGetAngleData(2), TSLINKGetDistData(5));
    return 0;
}

void OfsStoreCentre1PtFrom(int32_t ha, int32_t hl, double hd) {
    OfsState& st = OfsStateRecord();
    st.centre_angle = ha;
    st.centre_hl = hl;
    st.centre_distance = hd;
}

// Nothing is stored unless the circle could be computed. HL is not stored, as OfsCalcCentre2Pt
// derives it from HA.
int OfsStoreCircle(const NCogoAngDist& rim, int32_t leftHa, int32_t leftVa, int32_t rightHa,
                   int32_t rightVa) {
    NCogoAngDist toCentre{};
    NCogoPoint centre = kOffsetOrigin;
    double radius = 0.0;
    if (NCalcOfsCircle(&rim, 0.0, leftHa, leftVa, rightHa, rightVa, &kOffsetOrigin, 0.0, &toCentre, &centre,
                       &radius) != NCOGO_OK)
        return -1;
    OfsState& st = OfsStateRecord();
    st.centre_angle = toCentre.azimuth;
    st.centre_distance = std::hypot(centre.X, centre.Y);
    st.radius = radius;
    // Relative to the instrument, not site coordinates; the station is added in OfsCalcCentre2Pt.
    st.centre_x = centre.X;
    st.centre_y = centre.Y;
    return 0;
}

int SetOfsOffset1Pt(double distance, double heightDifference) {
    OfsStateRecord().active.offset_distance = distance;
    OfsStateRecord().active.height_difference = heightDifference;
    return 0;
}
void GetOfsOffset1Pt(double* distance, double* heightDifference) {
    *distance = OfsStateRecord().active.offset_distance;
    *heightDifference = OfsStateRecord().active.height_difference;
}
// Kept in fields apart from the one-point offset, so setting one does not disturb the other. Base
// 1 selects the second reference point, other values the first.
int SetOfsOffset2Pt(int base, double distance) {
    OfsStateRecord().active.base = base;
    OfsStateRecord().active.two_point_distance = distance;
    return 0;
}
void GetOfsOffset2Pt(int* base, double* distance) {
    *base = OfsStateRecord().active.base;
    *distance = OfsStateRecord().active.two_point_distance;
}
// One flag serves two kinds: it chooses the centre method in OfsCalcResultAt and the offset type
// in OfsCalcTarget.
void SetOfsTwoPoint(int twoPoint) {
    OfsStateRecord().two_point = twoPoint;
}
int GetOfsTwoPoint() {
    return OfsStateRecord().two_point;
}

} // namespace olza::tstab
