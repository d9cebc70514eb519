// Station heights and the closed-form resections from two and from three known points.

#include "libs/cogokit/cogo_internal.h"
#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace cogo {

// Derives a station's plan position, height and orientation straight from observations, with no
// iteration. The two-point path fits a local figure when both distances were measured and solves a
// triangle when only one was; the three-point path intersects two circles that share the middle
// point. Both settle the plan position first, because heights and orientation are computed from
// it, and both reduce angles with fold_face before taking differences. No state outlives a call,
// and each resection reports failure through its return code before it touches the caller's
// result.
double station_height_from_zenith(double stationX, double stationY, const NCogoPoint& point, int64_t zenith,
                                  double heightOffset) {
    if (!has_z(point))
        return 0.0;
    // A face-two reading mirrors onto face one, so 15552000 becomes 5184000 and the tangent below
    // gets the sign that belongs to the sight.
    if (zenith >= kHalf)
        zenith = kFull - zenith;
    // Kept one arc-minute away from straight up and down so the tangent stays finite.
    constexpr double kOneMinute = 0.0002908882086657216;
    constexpr double kHalfLessOneMinute = 3.1413017653811273;
    double r = static_cast<double>(zenith) * kPi / 10368000.0;
    if (r < kOneMinute)
        r = kOneMinute;
    else if (r > kHalfLessOneMinute)
        r = kHalfLessOneMinute;
    double hd = std::hypot(point.X - stationX, point.Y - stationY);
    // A zenith below a quarter circle gives a positive dh, putting the station under the point: at
    // 45 degrees and hd 100, a point at Z 150 with offset 1.5 yields 51.5.
    double dh = hd / std::tan(r);
    return (point.Z + heightOffset) - dh;
}

// Finds the value to add to a circle reading to get an azimuth, from one sighted point. Returns
// false, leaving orientation untouched, when no azimuth exists between the two points.
bool closed_form_orientation(const NCogoPoint& station, const NCogoPoint& sighted, int64_t faceOneHA,
                             int32_t& orientation) {
    NCogoPoint s = station;
    NCogoPoint p = sighted;
    s.flags = p.flags = NCOGO_XY;
    int32_t az = azimuth(s, p);
    if (az == NCOGO_NO_ANGLE)
        return false;
    // Adding kFull keeps the remainder non-negative for inputs within one circle. Azimuth 1000
    // with reading 3000 gives 20734000, which the next step turns into -2000; exactly half a
    // circle becomes -kHalf, so the range is [-kHalf, kHalf).
    int64_t w = (az - faceOneHA + kFull) % kFull;
    if (w >= kHalf)
        w -= kFull;
    orientation = static_cast<int32_t>(w);
    return true;
}

} // namespace cogo

double NSTNSeaLevelCalcByBM(double knownHeight, double heightOffset, double heightDiff) {
    return knownHeight + heightOffset - heightDiff;
}

int32_t NSTN2PtResect(const NSTN2PtObs* first, const NSTN2PtObs* second, NSTN2PtResult* result) {
    const NSTN2PtObs A = *first;
    const NSTN2PtObs B = *second;
    if (!has_xy(A.point) || !has_xy(B.point))
        return NCOGO_E_POINT;
    if (plan_equal(A.point, B.point))
        return NCOGO_E_COINCIDENT;
    // A distance of exactly 0.0 marks a point as sighted by angle only.
    const bool measuredA = A.horiz_dist != 0.0;
    const bool measuredB = B.horiz_dist != 0.0;
    if (!measuredA && !measuredB)
        return NCOGO_E_NO_DISTANCE;
    const int64_t haA = fold_face(A.horiz_angle, A.zenith).ha;
    const int64_t haB = fold_face(B.horiz_angle, B.zenith).ha;

    NSTN2PtResult r{};
    double X = 0.0;
    double Y = 0.0;
    if (measuredA && measuredB) {
        // Similarity of the local figure onto the known points; distances only feed the checks.
        double dx = B.local_x - A.local_x;
        double dy = B.local_y - A.local_y;
        double dX = B.point.X - A.point.X;
        double dY = B.point.Y - A.point.Y;
        double L2 = dx * dx + dy * dy;
        if (L2 == 0.0)
            return NCOGO_E_COINCIDENT;
        // c and s hold rotation and scale together, so the local base lands exactly on the known
        // one. A local base of 10 against a known 10.01 scales the figure by 1.001, and the 0.01
        // shows up in base_check.
        double c = (dY * dy + dX * dx) / L2;
        double s = (dy * dX - dY * dx) / L2;
        // The station is the origin of the local frame, so its position is the transform applied
        // to (0, 0).
        X = A.point.X - c * A.local_x - s * A.local_y;
        Y = s * A.local_x + A.point.Y - c * A.local_y;
    } else {
        // P is the point with the distance and Q the one with only a direction, whichever order
        // the caller gave them in.
        const NSTN2PtObs& P = measuredA ? A : B;
        const NSTN2PtObs& Q = measuredA ? B : A;
        const int64_t hP = measuredA ? haA : haB;
        const int64_t hQ = measuredA ? haB : haA;
        double d = P.horiz_dist;
        double gamma = to_rad(hQ - hP);
        double D = std::hypot(Q.point.X - P.point.X, Q.point.Y - P.point.Y);
        // With d longer than the base, k could exceed 1 and two different stations could fit the
        // same data.
        if (d > D)
            return NCOGO_E_GEOMETRY;
        // Law of sines: k is the sine of the angle at Q. L is then the distance from station to Q,
        // the sum of both sides' projections on that line.
        double k = d * std::sin(gamma) / D;
        double L = D * std::sqrt(1.0 - k * k) + d * std::cos(gamma);
        double theta = 0.0;
        // Equal directions put the station on the extension beyond P: d 5 and base 10 place it 5
        // behind P and 15 from Q. Directions half a circle apart put it between the two points.
        if (hQ - hP == 0)
            theta = kPi;
        else if (hQ - hP == kHalf)
            theta = 0.0;
        else
            theta = std::atan2(L * std::sin(gamma), d - L * std::cos(gamma));
        double a = std::atan2(Q.point.Y - P.point.Y, Q.point.X - P.point.X);
        X = P.point.X + d * std::cos(a + theta);
        Y = P.point.Y + d * std::sin(a + theta);
    }
    r.station = NCogoPoint{X, Y, 0.0, NCOGO_XY};
    // A station on the first known point has no direction to orient by.
    if (!closed_form_orientation(r.station, A.point, haA, r.orientation))
        return NCOGO_E_GEOMETRY;

    double hA = 0.0;
    double hB = 0.0;
    // Only a point with both a measured distance and a known Z contributes a height; with neither,
    // the station stays plan only.
    const bool withA = measuredA && has_z(A.point);
    const bool withB = measuredB && has_z(B.point);
    if (withA)
        hA = A.point.Z - A.height_diff + A.height_offset;
    if (withB)
        hB = B.point.Z - B.height_diff + B.height_offset;
    if (withA || withB) {
        r.station.Z = withA && withB ? (hA + hB) / 2.0 : (withA ? hA : hB);
        r.station.flags = NCOGO_XYZ;
    }
    r.height_disagreement = withA && withB ? hA - hB : 0.0;
    if (measuredA && measuredB) {
        r.base_check = std::hypot(B.point.X - A.point.X, B.point.Y - A.point.Y) -
                       std::hypot(B.local_x - A.local_x, B.local_y - A.local_y);
    }
    if (measuredA)
        r.dist_residual1 = A.horiz_dist - std::hypot(A.point.X - X, A.point.Y - Y);
    if (measuredB)
        r.dist_residual2 = B.horiz_dist - std::hypot(B.point.X - X, B.point.Y - Y);
    *result = r;
    return NCOGO_OK;
}

namespace {

// Centre of the circle through p, q and the station, which sees the chord p-q under `angle`.
void circle_centre(const NCogoPoint& p, const NCogoPoint& q, int64_t angle, double& cx, double& cy) {
    // The centre sits on the perpendicular bisector, half the chord over tan(angle) from the
    // midpoint, and the sign of the angle picks the side. For p (0,0), q (10,0) and 45 degrees, t
    // is 2 and the centre (5,5).
    cx = (p.X + q.X) / 2.0;
    cy = (p.Y + q.Y) / 2.0;
    // Wrapping lets a difference of minus a quarter circle match the 3 * kQuarter case.
    int64_t a = wrap(angle);
    // A quarter circle puts the centre on the chord.
    if (a == kQuarter || a == 3 * kQuarter)
        return;
    double t = 2.0 * std::tan(to_rad(angle));
    cx -= (q.Y - p.Y) / t;
    cy += (q.X - p.X) / t;
}

} // namespace

int32_t NSTN3PtResect(const NSTNAngleObs* first, const NSTNAngleObs* second, const NSTNAngleObs* third,
                      NSTNResult* result) {
    const NSTNAngleObs obs[3] = {*first, *second, *third};
    for (const NSTNAngleObs& o : obs) {
        if (!has_xy(o.point))
            return NCOGO_E_POINT;
    }
    const NCogoPoint& A = obs[0].point;
    const NCogoPoint& B = obs[1].point;
    const NCogoPoint& C = obs[2].point;
    const int64_t hA = fold_face(obs[0].horiz_angle, obs[0].zenith).ha;
    const int64_t hB = fold_face(obs[1].horiz_angle, obs[1].zenith).ha;
    const int64_t hC = fold_face(obs[2].horiz_angle, obs[2].zenith).ha;
    const int64_t alpha = hB - hA;
    const int64_t beta = hC - hB;
    // A zero alpha or beta would make the tangent in circle_centre zero and divide by it.
    if (alpha == 0 || beta == 0 || hC == hA)
        return NCOGO_E_SAME_DIRECTION;
    double c1x = 0.0;
    double c1y = 0.0;
    double c2x = 0.0;
    double c2y = 0.0;
    circle_centre(A, B, alpha, c1x, c1y);
    circle_centre(B, C, beta, c2x, c2y);
    double dX = c2x - c1x;
    double dY = c2y - c1y;
    double D2 = dX * dX + dY * dY;
    // All four points on one circle: the station can be anywhere on it. Rounding keeps D2 from
    // ever being exactly 0, so the adjustment's smallness limit decides.
    if (D2 < 2.220446049250313e-16)
        return NCOGO_E_GEOMETRY;
    // Both circles pass through B and the station, so the station is B mirrored in the line of
    // centres. With A (10,0), B (0,10), C (-10,0) and right angles between them, the centres are
    // (5,5) and (-5,5), f is -1 and the station (0,0).
    double f = 2.0 * ((B.Y - c1y) * dX - (B.X - c1x) * dY) / D2;
    NCogoPoint st{B.X + f * dY, B.Y - f * dX, 0.0, NCOGO_XY};

    double sum = 0.0;
    int count = 0;
    for (const NSTNAngleObs& o : obs) {
        // Points without height must be skipped here, since the helper's 0.0 for them would drag
        // the mean down.
        if (!has_z(o.point))
            continue;
        sum += station_height_from_zenith(st.X, st.Y, o.point, o.zenith, o.height_offset);
        ++count;
    }
    if (count > 0) {
        st.Z = sum / count;
        st.flags = NCOGO_XYZ;
    }
    int32_t orientation = 0;
    if (!closed_form_orientation(st, A, hA, orientation))
        return NCOGO_E_GEOMETRY;
    result->station = st;
    result->orientation = orientation;
    return NCOGO_OK;
}
