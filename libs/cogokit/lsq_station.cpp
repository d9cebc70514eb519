// Least-squares station establishment: station X, Y and the circle orientation adjusted from
// directions and horizontal distances to known points, then the station height by averaging.

#include <algorithm>
#include <new>
#include <vector>

#include "libs/cogokit/cogo_internal.h"
#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"
#include "libs/cogokit/normal_inverse.h"

using namespace cogo;

namespace {

// Marks a missing value and is compared exactly, so it must be stored and tested unchanged. It
// also gives the starting bounds of the search for the largest and smallest station height.
constexpr double kAbsent = 1.0e20;
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kRadPerArcSecond = 4.84813681109536e-06;
constexpr double kDirectionSigma = 2.0 * kRadPerArcSecond; // 2 arc-seconds
constexpr double kDistanceSigmaConst = 0.002;              // metres
constexpr double kDistanceSigmaPpm = 2.0e-6;
constexpr double kRelativeChange = 0.001;
constexpr int kMaxIterations = 10;
constexpr double kRadPerUnit = kPi / 10368000.0;

// One sighting as the adjustment sees it (96 bytes, as the callers budget it).
struct Work {
    double X;
    double Y;
    double Z; // kAbsent without a height
    double offset;
    double dir; // face 1, radians
    double zen; // face 1, radians
    double sd;  // these three kAbsent without a distance
    double hd;
    double dz;
    double dir_residual;
    double dist_residual;
    double h; // station height from this sighting
};
static_assert(sizeof(Work) == 96);

// One linearised observation equation, v = a * delta + w. The columns of a belong to X, Y and
// orientation, p is the weight, and L is the observed direction or distance. The fields a, w and v
// are renewed in each pass, while p and L stay fixed.
struct Row {
    double a[3];
    double w;
    double v;
    double p;
    double L;
    int sighting;
    bool distance;
};

// Approximate values for the iteration. A circle reading plus omega is an azimuth in radians,
// possibly off by a whole circle.
struct Start {
    double X;
    double Y;
    double omega;
};

bool has_distance(const Work& s) {
    return s.zen != kAbsent && s.sd != kAbsent && s.hd != kAbsent && s.dz != kAbsent;
}

// Two sightings with distances fix the local figure exactly (similarity through p and q).
bool start_from_distances(const std::vector<Work>& work, Start& st) {
    const int n = static_cast<int>(work.size());
    for (int p = 0; p < n; ++p) {
        if (!has_distance(work[p]))
            continue;
        for (int q = p + 1; q < n; ++q) {
            if (!has_distance(work[q]))
                continue;
            const Work& P = work[p];
            const Work& Q = work[q];
            // Two sightings to the same known point fix no direction, so the search moves on to
            // another pair.
            if (std::fabs(P.X - Q.X) < kEpsilon && std::fabs(P.Y - Q.Y) < kEpsilon)
                continue;
            // Positions of both targets in the instrument's own frame, with the circle's zero
            // along +X.
            double xp = P.hd * std::cos(P.dir);
            double yp = P.hd * std::sin(P.dir);
            double xq = Q.hd * std::cos(Q.dir);
            double yq = Q.hd * std::sin(Q.dir);
            double dx = xq - xp;
            double dy = yq - yp;
            double L2 = dx * dx + dy * dy;
            if (std::fabs(L2) < kEpsilon)
                return false;
            double dX = Q.X - P.X;
            double dY = Q.Y - P.Y;
            // c and s hold rotation and scale together: c * c + s * s is the squared ratio of
            // known to measured length. If the known length is 20 and the measured one 10, the
            // scale is 2. Carrying P's local position over with them and subtracting it from P
            // gives the station.
            double c = (dY * dy + dx * dX) / L2;
            double s = (dy * dX - dY * dx) / L2;
            st.X = P.X - c * xp - s * yp;
            st.Y = s * xp + P.Y - c * yp;
            st.omega = std::atan2(P.Y - st.Y, P.X - st.X) - P.dir;
            return true;
        }
    }
    return false;
}

// Equal and exactly opposite directions count as not differing, because the tangent of the angle
// between them is 0 and gives no circle.
bool directions_differ(double a, double b) {
    double d = std::fabs(a - b);
    return d != 0.0 && d != kPi;
}
bool directions_alike(double a, double b) {
    double d = std::fabs(a - b);
    return d < kEpsilon || std::fabs(d - kPi) < kEpsilon;
}

// Centre of the circle through p, q and the station, which sees p-q under angle alpha.
bool centre_of(const Work& p, const Work& q, double alpha, double& cx, double& cy) {
    double t = std::sin(alpha) / std::cos(alpha);
    if (std::fabs(t) < kEpsilon)
        return false;
    // The centre lies on the perpendicular bisector of p-q, at half its length divided by
    // tan(alpha), and the sign of alpha picks the side. For p = (0, 0), q = (10, 0) and alpha = 45
    // degrees it is (5, 5).
    cx = (p.X + q.X) / 2.0 - (q.Y - p.Y) * (1.0 / t) / 2.0;
    cy = ((q.X - p.X) * (1.0 / t) + (p.Y + q.Y)) / 2.0;
    return true;
}

// Three directions: the station is the second intersection of two circles.
bool start_from_directions(const std::vector<Work>& work, Start& st) {
    const int n = static_cast<int>(work.size());
    int i = -1;
    int j = -1;
    int k = -1;
    // Takes the first triple in which the first direction differs from at least one of the others.
    // With fewer than three sightings i stays -1 and there is no start.
    for (int a = 0; a < n && i < 0; ++a) {
        for (int b = a + 1; b < n && i < 0; ++b) {
            for (int c = b + 1; c < n; ++c) {
                if (directions_differ(work[a].dir, work[b].dir) ||
                    directions_differ(work[a].dir, work[c].dir)) {
                    i = a;
                    j = b;
                    k = c;
                    break;
                }
            }
        }
    }
    if (i < 0)
        return false;
    int p = i;
    int q = j;
    int r = k;
    // Q is shared by both circles, so it must not be aligned with P or R. If i and j are aligned,
    // k becomes the shared point; if j and k are, i does. If i and k are aligned, the given order
    // already works.
    if (directions_alike(work[i].dir, work[j].dir)) {
        q = k;
        r = j;
    } else if (directions_alike(work[j].dir, work[k].dir)) {
        p = j;
        q = i;
    }
    const Work& P = work[p];
    const Work& Q = work[q];
    const Work& R = work[r];
    double c1x = 0.0;
    double c1y = 0.0;
    double c2x = 0.0;
    double c2y = 0.0;
    if (!centre_of(P, Q, Q.dir - P.dir, c1x, c1y) || !centre_of(Q, R, R.dir - Q.dir, c2x, c2y))
        return false;
    double dX = c2x - c1x;
    double dY = c2y - c1y;
    double D2 = dX * dX + dY * dY;
    // Station and the three points on one circle.
    if (std::fabs(D2) < kEpsilon)
        return false;
    // Both circles pass through Q, so their other intersection is Q mirrored in the line joining
    // the centres. An f near 0 means that the mirror image is Q itself, which would put the
    // station on a known point.
    double f = 2.0 * ((Q.Y - c1y) * dX - (Q.X - c1x) * dY) / D2;
    if (std::fabs(f) < kEpsilon)
        return false;
    st.X = Q.X + f * dY;
    st.Y = Q.Y - f * dX;
    st.omega = std::atan2(P.Y - st.Y, P.X - st.X) - P.dir;
    return true;
}

} // namespace

// Finds an approximate station, improves X, Y and orientation by repeated linearised least
// squares, and only then works out the height. It needs at least two usable distances or three
// directions to start.
int32_t NSTNMultiResect(int32_t count, const NSTNObs* sightings, NSTNResult* station,
                        NSTNResidual* residuals) {
    if (count <= 0 || sightings == nullptr)
        return NCOGO_E_ARG;
    const size_t n = static_cast<size_t>(count);
    std::vector<Work> work;
    try {
        work.resize(n);
    } catch (const std::bad_alloc&) {
        return NCOGO_E_MEMORY;
    }

    // Preparation.
    size_t heightSightings = 0;
    size_t distanceCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const NSTNObs& o = sightings[i];
        Work& s = work[i];
        s.X = o.point.X;
        s.Y = o.point.Y;
        s.Z = has_z(o.point) ? o.point.Z : kAbsent;
        s.offset = o.height_offset;
        int64_t h = o.horiz_angle;
        int64_t z = o.zenith;
        // A zenith outside the first half circle is a face 2 reading. Direction 200 with zenith
        // 270 degrees becomes direction 20 with zenith 90, so both faces enter the adjustment
        // alike.
        if (z < 0 || z >= kHalf) {
            h = normalize(h - kHalf);
            z = kFull - z;
        }
        s.dir = static_cast<double>(h) * kRadPerUnit;
        s.zen = static_cast<double>(z) * kRadPerUnit;
        // A slope distance of exactly 0 marks a direction-only sighting; its horizontal distance
        // and height difference are then ignored.
        if (o.slope_dist == 0.0) {
            s.sd = s.hd = s.dz = kAbsent;
        } else {
            s.sd = o.slope_dist;
            s.hd = o.horiz_dist;
            s.dz = o.height_diff;
        }
        s.dir_residual = s.dist_residual = s.h = 0.0;
        if (has_z(o.point) && o.slope_dist != 0.0)
            ++heightSightings;
        if (has_distance(s))
            ++distanceCount;
    }

    // Observations and weights; the weight unit is one direction.
    std::vector<Row> rows;
    try {
        // One direction row per sighting plus one row per distance is the exact total, so the
        // push_back calls below never have to allocate outside this try.
        rows.reserve(n + distanceCount);
    } catch (const std::bad_alloc&) {
        return NCOGO_E_ARG;
    }
    const double sigmaA2 = kDirectionSigma * kDirectionSigma;
    for (size_t i = 0; i < n; ++i) {
        Row dir{};
        dir.sighting = static_cast<int>(i);
        dir.L = work[i].dir;
        dir.p = 1.0;
        rows.push_back(dir);
        if (has_distance(work[i])) {
            Row dist{};
            dist.sighting = static_cast<int>(i);
            dist.distance = true;
            dist.L = work[i].hd;
            double ppm = kDistanceSigmaPpm * work[i].hd;
            // The constant and the length-dependent error add as squares. At 100 m they are 0.002
            // and 0.0002, so p is about 9.40e-11 / 4.04e-6 = 2.33e-5. This ratio lets metres and
            // radians be summed in one S.
            dist.p = sigmaA2 / (kDistanceSigmaConst * kDistanceSigmaConst + ppm * ppm);
            rows.push_back(dist);
        }
    }

    // Approximate station.
    Start st{};
    // The choice depends on the number of distances alone; if the distance start fails, the
    // directions are not tried.
    bool started = distanceCount >= 2 ? start_from_distances(work, st) : start_from_directions(work, st);
    if (!started)
        return NCOGO_E_ARG;

    // Iteration.
    double X = st.X;
    double Y = st.Y;
    double omega = st.omega;
    // Kept outside the loop because the inverse from the last pass also gives the standard
    // deviations.
    double Q[3][3] = {};
    double S = 0.0;
    double Sprev = 0.0;
    bool stopped = false;
    for (int it = 1; it <= kMaxIterations && !stopped; ++it) {
        double N[3][3] = {};
        double g[3] = {};
        for (Row& row : rows) {
            const Work& s = work[static_cast<size_t>(row.sighting)];
            double dX = s.X - X;
            double dY = s.Y - Y;
            double d2 = dX * dX + dY * dY;
            // A known point at the station gives no direction: degenerate geometry.
            if (!(d2 > 0.0))
                return NCOGO_E_ARG;
            if (!row.distance) {
                // Derivatives of omega + L - atan2(dY, dX) by station X, station Y and omega. The
                // station enters dX and dY with a minus sign, which sets the signs here and in the
                // distance row.
                row.a[0] = -dY / d2;
                row.a[1] = dX / d2;
                row.a[2] = 1.0;
                double w = (omega + row.L) - std::atan2(dY, dX);
                // Reading plus orientation may differ from the atan2 value by a full circle. With
                // 6.2 against -0.08 the raw misclosure is 6.28; taking off 2 pi leaves about
                // -0.003, the real one.
                if (w > kPi)
                    w -= 2.0 * kPi;
                if (w < -kPi)
                    w += 2.0 * kPi;
                row.w = w;
            } else {
                double d = std::sqrt(d2);
                row.a[0] = dX / d;
                row.a[1] = dY / d;
                row.a[2] = 0.0;
                row.w = row.L - d;
            }
            // P is diagonal and distance rows have no orientation term: skip the zero products.
            for (int r = 0; r < 3; ++r) {
                if (row.a[r] == 0.0)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    if (row.a[c] != 0.0)
                        N[r][c] += row.a[r] * (row.p * row.a[c]);
                }
                g[r] += row.a[r] * (row.p * row.w);
            }
        }
        if (!invert_normal(N, Q))
            return NCOGO_E_ARG;
        double delta[3];
        for (int r = 0; r < 3; ++r)
            delta[r] = -(Q[r][0] * g[0] + Q[r][1] * g[1] + Q[r][2] * g[2]);
        X += delta[0];
        Y += delta[1];
        omega += delta[2];
        S = 0.0;
        for (Row& row : rows) {
            // The residual is the linear prediction after this correction; it is not recomputed
            // from the moved station.
            row.v = row.a[0] * delta[0] + row.a[1] * delta[1] + row.a[2] * delta[2] + row.w;
            S += row.v * row.p * row.v;
        }
        if (!std::isfinite(S) || !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(omega))
            return NCOGO_E_ARG;
        // A practically exact fit stops at once. This also means Sprev is only ever stored at
        // kEpsilon or more, so the relative test cannot divide by 0. That test starts with the
        // second pass: S going from 4.000 to 3.998 is a change of 0.0005 and stops the loop.
        if (S < kEpsilon)
            stopped = true;
        else if (it >= 2 && std::fabs((S - Sprev) / Sprev) < kRelativeChange)
            stopped = true;
        else
            Sprev = S;
    }
    // Running out of passes has its own code; a degenerate or non-finite solution has already
    // returned NCOGO_E_ARG.
    if (!stopped)
        return NCOGO_E_GEOMETRY;

    // Precision and outputs of the plane adjustment.
    const size_t nObs = rows.size();
    // Variance of unit weight: S divided by the number of rows beyond the three unknowns. Two
    // sightings with distances give four rows, so the divisor is 1. Three rows leave nothing over,
    // and S is used as it is.
    double sigma02 = nObs > 3 ? S / static_cast<double>(nObs - 3) : S;
    NSTNResult res{};
    res.sd_x = std::sqrt(Q[0][0] * sigma02);
    res.sd_y = std::sqrt(Q[1][1] * sigma02);
    if (omega < 0.0)
        omega += 2.0 * kPi;
    if (omega > 2.0 * kPi)
        omega -= 2.0 * kPi;
    res.orientation = static_cast<int32_t>(trunc_to_int(omega * 10368000.0 / kPi));
    // The sign is turned so that residuals read computed minus observed: a measured 50.003 against
    // an adjusted 50.000 gives -0.003.
    for (const Row& row : rows) {
        Work& s = work[static_cast<size_t>(row.sighting)];
        if (row.distance)
            s.dist_residual = -row.v;
        else
            s.dir_residual = -row.v;
    }

    // Station height; it never enters the plane solution.
    double sum = 0.0;
    size_t heights = 0;
    double largest = -kAbsent;
    double smallest = kAbsent;
    for (size_t i = 0; i < n; ++i) {
        const NSTNObs& o = sightings[i];
        Work& s = work[i];
        bool gives = false;
        // If any sighting has both a known height and a distance, only such sightings give
        // heights. Otherwise each point with a height is used through its zenith angle and the
        // adjusted X and Y, which is why this step must follow the iteration.
        if (heightSightings > 0) {
            if (has_z(o.point) && o.slope_dist != 0.0) {
                s.h = NSTNSeaLevelCalcByBM(s.Z, s.offset, s.dz);
                gives = true;
            }
        } else if (has_z(o.point)) {
            // Negative zenith readings are face 2 too; bring them into one circle first.
            s.h = station_height_from_zenith(X, Y, o.point, wrap(o.zenith), s.offset);
            gives = true;
        }
        if (gives) {
            sum += s.h;
            ++heights;
            largest = std::max(largest, s.h);
            smallest = std::min(smallest, s.h);
        }
    }
    res.station.X = X;
    res.station.Y = Y;
    if (heights > 0) {
        // A plain mean, without weights. With a single height the spread is 0.
        res.station.Z = sum / static_cast<double>(heights);
        res.height_spread = largest - smallest;
        res.station.flags = NCOGO_XYZ;
    } else {
        res.station.Z = 0.0;
        res.height_spread = 0.0;
        res.station.flags = NCOGO_XY;
    }

    // Results, written on success only.
    *station = res;
    for (size_t i = 0; i < n; ++i) {
        const NSTNObs& o = sightings[i];
        const Work& s = work[i];
        NSTNResidual r{};
        r.direction = static_cast<int32_t>(trunc_to_int(s.dir_residual * 10368000.0 / kPi));
        // Distance and height residuals are reported only for sightings with both a known height
        // and a distance; otherwise they stay 0, so a 0 here need not mean a perfect fit.
        if (has_z(o.point) && o.slope_dist != 0.0) {
            r.distance = s.dist_residual;
            r.height = s.h - res.station.Z;
        }
        residuals[i] = r;
    }
    return NCOGO_OK;
}
