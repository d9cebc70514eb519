// Least-squares station establishment against an independent adjustment of the same observations.

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "libs/cogokit/tests/cogo_test_support.h"

using namespace cogotest;

namespace {

// Compares the library's station fixes with a separate least-squares solution and with geometry
// whose answer is known beforehand. A test picks a true station, turns known points into
// sightings, passes them to the library and checks position, orientation, spread and residuals.
// For the noisy and the two-distance cases the same sightings also go through the Gauss-Newton
// solver below, which shares no code with the routine under test. The failure tests seed the
// outputs and expect them untouched. One arc second equals 16 angle units, which explains several
// tolerances.
constexpr double kArcSecond = kPi / 648000.0;

struct Truth {
    double X;
    double Y;
    double omega; // radians: azimuth = reading + omega
};

// A sighting from the true station with optional noise; angles in whole units as callers pass them.
NSTNObs sight(const Truth& t, const NCogoPoint& p, bool withDistance, double angleNoiseSec = 0.0,
              double distNoise = 0.0) {
    NSTNObs o{};
    o.point = p;
    double dx = p.X - t.X;
    double dy = p.Y - t.Y;
    // The azimuth is measured from X towards Y, hence atan2(dy, dx), and the reading is that
    // azimuth less the orientation. Passing whole units costs accuracy: one unit at 240 m is about
    // 0.07 mm sideways, so positions are compared to 1e-4.
    o.horiz_angle = rad_to_units(std::atan2(dy, dx) - t.omega + angleNoiseSec * kArcSecond);
    // A quarter circle is a level sight, which lets the slope distance below equal the horizontal
    // one.
    o.zenith = 5184000;
    // Without a distance both fields stay 0, and a slope distance of 0 is what marks a sighting as
    // direction only.
    if (withDistance) {
        o.horiz_dist = std::hypot(dx, dy) + distNoise;
        o.slope_dist = o.horiz_dist;
    }
    return o;
}

// Independent plane adjustment: Gauss-Newton on (X, Y, omega) with numeric derivatives and
// Cramer's rule, weights as the library documents them (one direction is the weight unit).
struct Adjusted {
    double X;
    double Y;
    double omega;
    double S;
    double sdX;
    double sdY;
    // Ordered like the list from observations_of, where a sighting with a distance takes two
    // places. The index is therefore not the sighting number.
    std::vector<double> residuals; // adjusted minus observed, per observation
};

// One equation of the adjustment. A sighting yields a direction and, if it has one, a distance;
// the index leads back to its known point.
struct Observation {
    size_t sighting;
    bool distance;
    double value;
    double weight;
};

// Splits sightings into weighted equations, the direction ahead of the distance. The test that
// compares residuals calls this again and relies on getting the same order.
std::vector<Observation> observations_of(const std::vector<NSTNObs>& obs) {
    std::vector<Observation> out;
    const double sa = 2.0 * kArcSecond;
    for (size_t i = 0; i < obs.size(); ++i) {
        int64_t h = obs[i].horiz_angle;
        // A zenith outside the first half circle means a face-2 reading, so the direction is
        // turned back by half a circle. The double remainder keeps the result in range: 1000000 -
        // 10368000 = -9368000, which becomes 11368000.
        if (obs[i].zenith < 0 || obs[i].zenith >= 10368000)
            h = ((h - 10368000) % 20736000 + 20736000) % 20736000;
        out.push_back({i, false, units_to_rad(h), 1.0});
        if (obs[i].slope_dist != 0.0) {
            // The distance variance is 2 mm squared plus 2 parts per million squared, and the
            // weight is the variance of a 2 second direction divided by it. At 100 m that is
            // 9.40e-11 / 4.04e-6, or about 2.3e-5, which balances metres against radians.
            double s = 0.002 * 0.002 + std::pow(2.0e-6 * obs[i].horiz_dist, 2);
            out.push_back({i, true, obs[i].horiz_dist, sa * sa / s});
        }
    }
    return out;
}

double model(const Observation& o, const std::vector<NSTNObs>& obs, const double x[3]) {
    const NCogoPoint& p = obs[o.sighting].point;
    if (o.distance)
        return std::hypot(p.X - x[0], p.Y - x[1]);
    // The predicted reading is the azimuth less the orientation, the inverse of the relation in
    // Truth. It may leave the range of one circle, and misfit takes care of that.
    return std::atan2(p.Y - x[1], p.X - x[0]) - x[2];
}

double misfit(const Observation& o, const std::vector<NSTNObs>& obs, const double x[3]) {
    double r = model(o, obs, x) - o.value;
    // Readings close to 0 and to a full circle are neighbours. A model of -0.1 against a reading
    // of 6.2 gives -6.3, which folds to about -0.017; unfolded, it would drag the solution away.
    if (!o.distance)
        r = std::remainder(r, 2 * kPi);
    return r;
}

double det3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Each round linearises the equations at the current x, builds the 3 by 3 normal equations and
// adds the solved step. The start values must be near the solution, and the geometry must
// determine all three unknowns, because the determinant is a divisor.
Adjusted independent_adjustment(const std::vector<NSTNObs>& obs, double x0, double y0, double w0) {
    std::vector<Observation> L = observations_of(obs);
    double x[3] = {x0, y0, w0};
    // Declared outside the loop because the standard deviations below need the matrix of the last
    // round. It is cleared at the start of each round.
    double N[3][3] = {};
    for (int it = 0; it < 100; ++it) {
        double g[3] = {};
        for (auto& row : N)
            for (double& v : row)
                v = 0;
        for (const Observation& o : L) {
            double J[3];
            for (int k = 0; k < 3; ++k) {
                // The position moves by 0.1 mm and the orientation by 1e-7 radians. Central
                // differences cancel the second-order term, so these steps are small enough for a
                // good derivative without losing it to rounding.
                double hstep = k == 2 ? 1e-7 : 1e-4;
                double xp[3] = {x[0], x[1], x[2]};
                double xm[3] = {x[0], x[1], x[2]};
                xp[k] += hstep;
                xm[k] -= hstep;
                J[k] = (misfit(o, obs, xp) - misfit(o, obs, xm)) / (2 * hstep);
            }
            double r = misfit(o, obs, x);
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b)
                    N[a][b] += o.weight * J[a] * J[b];
                // The minus sign makes the solved step reduce the residuals, so it can be added to
                // x as it is.
                g[a] -= o.weight * J[a] * r;
            }
        }
        double d = det3(N);
        double step[3];
        for (int k = 0; k < 3; ++k) {
            // Cramer's rule: column k of the matrix is replaced by the right-hand side, and the
            // ratio of the determinants is unknown k.
            double M[3][3];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    M[a][b] = b == k ? g[a] : N[a][b];
            step[k] = det3(M) / d;
        }
        for (int k = 0; k < 3; ++k)
            x[k] += step[k];
        // The limits differ because the first two steps are metres and the third is radians. If
        // they are not met, the loop ends after 100 rounds with the last x.
        if (std::fabs(step[0]) + std::fabs(step[1]) < 1e-12 && std::fabs(step[2]) < 1e-15)
            break;
    }
    Adjusted a{x[0], x[1], x[2], 0, 0, 0, {}};
    for (const Observation& o : L) {
        double r = misfit(o, obs, x);
        a.S += o.weight * r * r;
        a.residuals.push_back(r);
    }
    // Three unknowns leave L.size() - 3 redundant observations: ten sightings with distances give
    // 20 - 3 = 17. With exactly three observations there is nothing to divide by, and S stands in
    // for the variance factor.
    double s02 = L.size() > 3 ? a.S / static_cast<double>(L.size() - 3) : a.S;
    // Diagonal of N^-1 by cofactors.
    double d = det3(N);
    // A diagonal element of the inverse is its cofactor over the determinant. Scaled by the
    // variance factor, it is the variance of that coordinate.
    a.sdX = std::sqrt((N[1][1] * N[2][2] - N[1][2] * N[2][1]) / d * s02);
    a.sdY = std::sqrt((N[0][0] * N[2][2] - N[0][2] * N[2][0]) / d * s02);
    return a;
}

// Ten known points scattered round a station at grid coordinates.
std::vector<NCogoPoint> ring_of_points(const Truth& t, int count) {
    std::vector<NCogoPoint> pts;
    for (int i = 0; i < count; ++i) {
        // The sine term shifts each azimuth by up to 0.2 radians, so the points are not evenly
        // spaced round the station.
        double az = 0.37 + i * 2 * kPi / count + 0.2 * std::sin(3.0 * i);
        // The remainder runs through 0, 2, 4, 1, 3, so the distances are 60, 150, 240, 105 and 195
        // m and then repeat.
        double dist = 60.0 + 45.0 * ((i * 7) % 5);
        pts.push_back(pt3(t.X + dist * std::cos(az), t.Y + dist * std::sin(az), 30.0 + i));
    }
    return pts;
}

int64_t orientation_units(double omega) {
    // fmod keeps the sign of omega, so a negative result needs a full turn added: -pi / 2 becomes
    // 3 * pi / 2, about 15552000 units. The cast cuts off the fraction, which the comparing test
    // allows for.
    double w = std::fmod(omega, 2 * kPi);
    if (w < 0)
        w += 2 * kPi;
    return static_cast<int64_t>(w * 10368000.0 / kPi);
}

} // namespace

TEST(CogoMultiResect, NoisyTenPointsAgreeWithIndependentAdjustment) {
    const Truth t{-35210.482, 61877.915, 1.234};
    // The fixed seed repeats the noise from run to run. normal_distribution may still draw other
    // values with another standard library, so the expected results are computed by the second
    // adjustment and not stored as numbers.
    std::mt19937 rng(20240611);
    // The spreads, 2 arc seconds and 2 mm, match the assumptions behind the weights, apart from
    // the small part that grows with distance.
    std::normal_distribution<double> angle(0.0, 2.0);
    std::normal_distribution<double> dist(0.0, 0.002);
    struct Case {
        const char* name;
        int withDistance; // every n-th sighting carries a distance (0: none)
    };
    const Case cases[] = {
        {"all with distances", 1},
        {"every other with a distance", 2},
        {"directions only", 0},
        {"one distance", 11},
    };
    std::vector<NCogoPoint> pts = ring_of_points(t, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NSTNObs> obs;
        for (size_t i = 0; i < pts.size(); ++i) {
            // The value 11 is a marker for a single distance, carried by the fifth sighting. In
            // the other rows the remainder picks every n-th one, and 0 is tested first because it
            // cannot be a divisor.
            bool d = c.withDistance != 0 && (c.withDistance == 11 ? i == 4 : i % c.withDistance == 0);
            // One value is drawn from each distribution per sighting, even when sight then ignores
            // the distance noise.
            obs.push_back(sight(t, pts[i], d, angle(rng), dist(rng)));
        }
        NSTNResult r{};
        std::vector<NSTNResidual> res(obs.size());
        ASSERT_EQ(NSTNMultiResect(static_cast<int32_t>(obs.size()), obs.data(), &r, res.data()), NCOGO_OK);
        // Starting 3 m, 2 m and 0.01 radians off makes the solver iterate to the answer. The
        // library is given no start values and has to find its own.
        Adjusted a = independent_adjustment(obs, t.X + 3.0, t.Y - 2.0, t.omega + 0.01);
        EXPECT_NEAR(r.station.X, a.X, 1e-4);
        EXPECT_NEAR(r.station.Y, a.Y, 1e-4);
        // The allowance is 16 units, one arc second. A plain difference is enough because an
        // orientation near 1.234 radians lies far from the wrap at a full circle.
        EXPECT_LE(std::llabs(r.orientation - orientation_units(a.omega)), 16);
        // The deviations may differ by one percent, since the two solvers form their derivatives
        // differently; the small constant covers values near 0.
        EXPECT_NEAR(r.sd_x, a.sdX, 0.01 * a.sdX + 1e-6);
        EXPECT_NEAR(r.sd_y, a.sdY, 0.01 * a.sdY + 1e-6);
        // Residuals: adjusted minus observed, directions in units, distances only for height sightings.
        std::vector<Observation> L = observations_of(obs);
        for (size_t k = 0; k < L.size(); ++k) {
            const NSTNResidual& rr = res[L[k].sighting];
            // The solver lists residuals per equation and the library stores them per sighting, so
            // the index goes through L. Directions are converted from radians and may differ by 3
            // units, about 0.2 arc seconds; distances by 0.05 mm.
            if (L[k].distance)
                EXPECT_NEAR(rr.distance, a.residuals[k], 5e-5);
            else
                EXPECT_NEAR(rr.direction, a.residuals[k] * 10368000.0 / kPi, 3.0);
        }
    }
}

// Two directions and two distances give four equations for three unknowns. With exact distances,
// just the rounding of the readings is left to show up in the standard deviations.
TEST(CogoMultiResect, TwoPointsWithExactDistances) {
    const Truth t{1000.0, 2000.0, 0.5};
    NCogoPoint p = pt(1100, 2030);
    NCogoPoint q = pt(970, 2150);
    std::vector<NSTNObs> obs = {sight(t, p, true), sight(t, q, true)};
    // Distances measured exactly from the station the rounded readings point from.
    NSTNResult r{};
    NSTNResidual res[2];
    ASSERT_EQ(NSTNMultiResect(2, obs.data(), &r, res), NCOGO_OK);
    EXPECT_NEAR(r.station.X, t.X, 1e-4);
    EXPECT_NEAR(r.station.Y, t.Y, 1e-4);
    EXPECT_LT(r.sd_x, 1e-4);
    EXPECT_LT(r.sd_y, 1e-4);
    // The known points carry no heights, so the station must be flagged as plan only, with Z and
    // the height spread at 0.
    EXPECT_EQ(r.station.flags, NCOGO_XY);
    EXPECT_EQ(r.station.Z, 0.0);
    EXPECT_EQ(r.height_spread, 0.0);
    Adjusted a = independent_adjustment(obs, t.X + 1, t.Y + 1, t.omega);
    EXPECT_NEAR(r.station.X, a.X, 1e-4);
    EXPECT_NEAR(r.station.Y, a.Y, 1e-4);
}

TEST(CogoMultiResect, ThreeExactDirectionsFitWithoutRedundancy) {
    // Quarter-circle readings fix the station exactly: S is 0 and sigma0 squared is S itself.
    std::vector<NSTNObs> obs(3);
    obs[0].point = pt(10, 0);
    obs[0].horiz_angle = 0;
    obs[1].point = pt(0, 10);
    obs[1].horiz_angle = 5184000;
    obs[2].point = pt(-10, -10);
    // From (0, 0) the point (-10, -10) lies at 225 degrees, and 225 * 57600 = 12960000. The three
    // azimuths are whole units, so no rounding error enters and the residuals can be compared with
    // exactly 0.
    obs[2].horiz_angle = 12960000;
    for (NSTNObs& o : obs)
        o.zenith = 5184000;
    NSTNResult r{};
    NSTNResidual res[3];
    ASSERT_EQ(NSTNMultiResect(3, obs.data(), &r, res), NCOGO_OK);
    EXPECT_NEAR(r.station.X, 0.0, 1e-9);
    EXPECT_NEAR(r.station.Y, 0.0, 1e-9);
    EXPECT_EQ(r.orientation, 0);
    EXPECT_LT(r.sd_x, 1e-9);
    EXPECT_LT(r.sd_y, 1e-9);
    for (const NSTNResidual& rr : res) {
        EXPECT_EQ(rr.direction, 0);
        EXPECT_EQ(rr.distance, 0.0);
        EXPECT_EQ(rr.height, 0.0);
    }
}

// Two of the four sightings are rewritten as the other face would read them: the direction half a
// circle further on, the zenith at 270 degrees or at -90. Folding restores the same whole units,
// which is why the stations agree to the last few bits.
TEST(CogoMultiResect, FaceTwoSightingsGiveTheSameStation) {
    const Truth t{500.0, -200.0, 4.0};
    std::vector<NCogoPoint> pts = ring_of_points(t, 4);
    std::vector<NSTNObs> face1;
    for (const NCogoPoint& p : pts)
        face1.push_back(sight(t, p, true, 1.5, 0.001));
    std::vector<NSTNObs> face2 = face1;
    face2[1].horiz_angle = (face2[1].horiz_angle + 10368000) % 20736000;
    face2[1].zenith = 15552000;
    face2[3].horiz_angle = (face2[3].horiz_angle + 10368000) % 20736000;
    face2[3].zenith = -5184000; // negative readings count as face 2 as well
    NSTNResult r1{};
    NSTNResult r2{};
    NSTNResidual res[4];
    ASSERT_EQ(NSTNMultiResect(4, face1.data(), &r1, res), NCOGO_OK);
    ASSERT_EQ(NSTNMultiResect(4, face2.data(), &r2, res), NCOGO_OK);
    EXPECT_DOUBLE_EQ(r1.station.X, r2.station.X);
    EXPECT_DOUBLE_EQ(r1.station.Y, r2.station.Y);
    EXPECT_EQ(r1.orientation, r2.orientation);
}

// Each row decides where the station height comes from. With distances it is point height plus
// offset less height difference; without them it follows from the zenith and the distance between
// coordinates.
TEST(CogoMultiResect, HeightsFromDistancesOrFromZeniths) {
    const Truth t{0.0, 0.0, 0.0};
    const double stationZ = 12.0;
    std::vector<NCogoPoint> pts = ring_of_points(t, 4);
    struct Case {
        const char* name;
        bool distances;
        bool firstHasHeight;
    };
    const Case cases[] = {
        {"benchmark heights from distances", true, true},
        {"zenith heights without distances", false, true},
        {"a distance to a point without height", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NSTNObs> obs;
        for (size_t i = 0; i < pts.size(); ++i) {
            NCogoPoint p = pts[i];
            if (i == 0 && !c.firstHasHeight)
                p.flags = NCOGO_XY;
            NSTNObs o = sight(t, p, c.distances);
            // The true station is the origin, so the point's own coordinates give the horizontal
            // distance.
            double hd = std::hypot(p.X, p.Y);
            o.height_offset = 1.5;                        // target height
            double target = p.Z + o.height_offset;        // sighted target
            // The spread makes sighting i yield a station height of 12 - 0.01 * i. The zenith
            // below is computed without it and would yield 12.0, so the result tells which source
            // was used.
            o.height_diff = target - stationZ + 0.01 * i; // vertical distance, spread by 1 cm steps
            o.zenith = rad_to_units(std::atan2(hd, target - stationZ));
            obs.push_back(o);
        }
        NSTNResult r{};
        NSTNResidual res[4];
        ASSERT_EQ(NSTNMultiResect(4, obs.data(), &r, res), NCOGO_OK);
        EXPECT_EQ(r.station.flags, NCOGO_XYZ);
        if (c.distances) {
            // Mean of Z + offset - height difference over the sightings with a height.
            double sum = 0;
            int n = 0;
            double lo = 1e9;
            double hi = -1e9;
            // With four heights the mean is 11.985 and the spread 0.03. Leaving out the first
            // point gives 11.98 and 0.02.
            for (size_t i = c.firstHasHeight ? 0 : 1; i < 4; ++i) {
                double h = stationZ - 0.01 * static_cast<double>(i);
                sum += h;
                ++n;
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
            EXPECT_NEAR(r.station.Z, sum / n, 1e-9);
            EXPECT_NEAR(r.height_spread, hi - lo, 1e-9);
            for (size_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                if (c.firstHasHeight || i != 0) {
                    // The height residual is the sighting's own station height less the mean, so
                    // the first one is 12 - 11.985 = 0.015.
                    EXPECT_NEAR(res[i].height, stationZ - 0.01 * static_cast<double>(i) - sum / n, 1e-9);
                    EXPECT_NEAR(res[i].distance, 0.0, 1e-3);
                } else {
                    // A point without a height takes no part in the mean, and its height and
                    // distance residuals are both reported as 0 although its distance was
                    // measured.
                    EXPECT_EQ(res[i].height, 0.0);
                    EXPECT_EQ(res[i].distance, 0.0);
                }
            }
        } else {
            // The zeniths carry no spread, so each sighting leads back to 12.0 and whole-unit
            // rounding is the remaining error.
            EXPECT_NEAR(r.station.Z, stationZ, 1e-4);
            EXPECT_LT(r.height_spread, 1e-4);
            for (const NSTNResidual& rr : res)
                EXPECT_EQ(rr.height, 0.0);
        }
    }
}

// A face-2 reading may come as a negative zenith; its height is that of the face-1 reading, not
// the one-arc-minute limit a negative angle would fall to.
TEST(CogoMultiResect, NegativeFaceTwoZenithGivesTheFaceOneHeight) {
    const Truth t{500.0, -200.0, 4.0};
    const double stationZ = 12.0;
    std::vector<NSTNObs> face1;
    for (const NCogoPoint& p : ring_of_points(t, 4)) {
        NSTNObs o = sight(t, p, false);
        o.height_offset = 1.5;
        // The angle is counted from straight up, so the horizontal distance is the first argument
        // and the height of the target above the station the second. The third point, 240 m away
        // and 21.5 m higher, gives about 84.9 degrees.
        o.zenith = rad_to_units(std::atan2(std::hypot(p.X - t.X, p.Y - t.Y), p.Z + 1.5 - stationZ));
        face1.push_back(o);
    }
    std::vector<NSTNObs> face2 = face1;
    face2[2].horiz_angle = (face2[2].horiz_angle + 10368000) % 20736000;
    face2[2].zenith = -face2[2].zenith; // 360 degrees less the face-1 zenith, counted negative
    NSTNResult r1{};
    NSTNResult r2{};
    NSTNResidual res[4];
    ASSERT_EQ(NSTNMultiResect(4, face1.data(), &r1, res), NCOGO_OK);
    ASSERT_EQ(NSTNMultiResect(4, face2.data(), &r2, res), NCOGO_OK);
    EXPECT_NEAR(r1.station.Z, stationZ, 1e-4);
    // Equality this close requires the negative zenith to fold back to the same whole unit. Taken
    // as it stands, it would turn the target's height above the instrument into a depth below it.
    EXPECT_DOUBLE_EQ(r2.station.Z, r1.station.Z);
    EXPECT_DOUBLE_EQ(r2.height_spread, r1.height_spread);
}

TEST(CogoMultiResect, DistanceMarkerAndNoHeights) {
    // The main program passes 1e-37 as slope distance when it has only a horizontal distance.
    const Truth t{100.0, 100.0, 2.0};
    NSTNObs a = sight(t, pt(150, 120), true);
    NSTNObs b = sight(t, pt(80, 190), true);
    // The marker is tiny but not 0, so the sighting still counts as having a distance, and the
    // length used is horiz_dist.
    a.slope_dist = b.slope_dist = 1.0e-37;
    // A zenith of 0 belongs to face 1, so the directions are used as read.
    a.zenith = b.zenith = 0;
    NSTNObs both[2] = {a, b};
    NSTNResult r{};
    NSTNResidual res[2];
    ASSERT_EQ(NSTNMultiResect(2, both, &r, res), NCOGO_OK);
    EXPECT_NEAR(r.station.X, t.X, 1e-4);
    EXPECT_NEAR(r.station.Y, t.Y, 1e-4);
    EXPECT_EQ(r.station.flags, NCOGO_XY);
    EXPECT_EQ(r.station.Z, 0.0);
    EXPECT_EQ(r.height_spread, 0.0);
    // Distances to points without heights leave the distance residuals at 0.
    EXPECT_EQ(res[0].distance, 0.0);
    EXPECT_EQ(res[1].height, 0.0);
}

// The rows fail for different reasons but return one error code. The first has three equations for
// three unknowns and is refused all the same: two points need a distance each.
TEST(CogoMultiResect, DegenerateGeometryFailsCleanly) {
    const Truth t{0.0, 0.0, 0.0};
    struct Case {
        const char* name;
        std::vector<NSTNObs> obs;
        int32_t result;
    };
    NSTNObs same1 = sight(t, pt(100, 0), false);
    NSTNObs same2 = sight(t, pt(200, 0), false);
    NSTNObs same3 = sight(t, pt(300, 0), false);
    NSTNObs opposite = sight(t, pt(-50, 0), false);
    NSTNObs d1 = sight(t, pt(100, 0), true);
    NSTNObs d1again = sight(t, pt(100, 0), true);
    NSTNObs d2 = sight(t, pt(0, 100), true);
    NSTNObs d2zero = d2;
    // The slope distance stays at 100, so the sighting still counts as measured. With both lengths
    // at 0, the two targets fall on the same spot as seen from the station.
    d2zero.horiz_dist = 0.0;
    NSTNObs d1zero = d1;
    d1zero.horiz_dist = 0.0;
    // Station at (-100, 0) on the circle of radius 100 about the origin with all three points.
    const Truth c{-100.0, 0.0, 0.0};
    // The three points lie on the circle at (50, -86.6), (100, 0) and (50, 86.6) and are seen at
    // -30, 0 and 30 degrees. From any station on the same arc the angles between them are equal,
    // so directions cannot tell the positions apart.
    NSTNObs c1 = sight(c, pt(50, -100 * std::sin(kPi / 3)), false);
    NSTNObs c2 = sight(c, pt(100, 0), false);
    NSTNObs c3 = sight(c, pt(50, 100 * std::sin(kPi / 3)), false);
    // A known point at the station itself.
    NSTNObs atStation = sight(t, pt(0, 0), false);
    // No azimuth exists from a place to itself, so the reading is an arbitrary number.
    atStation.horiz_angle = 123;
    const Case cases[] = {
        {"two points, one distance", {d1, sight(t, pt(0, 100), false)}, NCOGO_E_ARG},
        {"three sightings in one direction", {same1, same2, same3}, NCOGO_E_ARG},
        {"one line through the station", {same1, same2, opposite}, NCOGO_E_ARG},
        {"two distances to one point", {d1, d1again}, NCOGO_E_ARG},
        {"local positions coincide", {d1zero, d2zero}, NCOGO_E_ARG},
        {"station on the danger circle", {c1, c2, c3}, NCOGO_E_ARG},
        {"a known point at the station", {d1, d2, atStation}, NCOGO_E_ARG},
        {"single sighting", {d1}, NCOGO_E_ARG},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        NSTNResult r{};
        // The 77 here and the 5s in the residuals must survive, because a refused call may not
        // leave a half-written result behind.
        r.sd_x = 77.0;
        std::vector<NSTNResidual> res(cs.obs.size(), NSTNResidual{5, 5.0, 5.0});
        EXPECT_EQ(NSTNMultiResect(static_cast<int32_t>(cs.obs.size()), cs.obs.data(), &r, res.data()),
                  cs.result);
        EXPECT_EQ(r.sd_x, 77.0);
        for (const NSTNResidual& rr : res)
            EXPECT_EQ(rr.direction, 5);
    }
    NSTNResult r{};
    // A count of zero or less is refused as an argument error, here without a residual array.
    EXPECT_EQ(NSTNMultiResect(0, &d1, &r, nullptr), NCOGO_E_ARG);
    EXPECT_EQ(NSTNMultiResect(-3, &d1, &r, nullptr), NCOGO_E_ARG);
}

TEST(CogoMultiResect, NoConvergenceWithinTenIterations) {
    // Grossly inconsistent sightings: the adjustment keeps jumping and gives up.
    NSTNObs o[3] = {
        NSTNObs{pt(-54.532, -36.206), 9090853, 5184000, 1, 67.877, 0, 0},
        NSTNObs{pt(95.598, 7.699), 5471625, 5184000, 1, 16.939, 0, 0},
        NSTNObs{pt(-16.126, -96.818), 10365563, 5184000, 0, 0, 0, 0},
    };
    NSTNResult r{};
    r.sd_x = 77.0;
    NSTNResidual res[3] = {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
    EXPECT_EQ(NSTNMultiResect(3, o, &r, res), NCOGO_E_GEOMETRY);
    EXPECT_EQ(r.sd_x, 77.0);
    EXPECT_EQ(res[2].direction, 5);
}

namespace {

// Sighting of a known line's point with its height data, from a station at height stationZ.
NSTNObs line_sight(const Truth& t, const NCogoPoint& p, double stationZ, double targetHeight) {
    NSTNObs o = sight(t, p, true);
    o.height_offset = targetHeight;
    // Chosen so that point height plus target height less this difference gives back stationZ: for
    // a point at 15.0 seen from 14.0 with a target of 1.5, it is 2.5.
    o.height_diff = p.Z + targetHeight - stationZ;
    return o;
}

} // namespace

TEST(CogoKnownLine, AzimuthFromTheKnownPoints) {
    const Truth t{2000.0, 3000.0, 0.8};
    const NCogoPoint A = pt3(2040, 3010, 15.0);
    const NCogoPoint B = pt3(2110, 3060, 16.5);
    NSTNObs a = line_sight(t, A, 14.0, 1.5);
    NSTNObs b = line_sight(t, B, 14.0, 1.5);
    NSTNResult r{};
    NSTNResidual res[2];
    ASSERT_EQ(NSTNKnownLine(&a, &b, NSTN_AZIMUTH_FROM_POINTS, &r, res), NCOGO_OK);
    EXPECT_NEAR(r.station.X, t.X, 1e-4);
    EXPECT_NEAR(r.station.Y, t.Y, 1e-4);
    EXPECT_EQ(r.station.flags, NCOGO_XYZ);
    EXPECT_NEAR(r.station.Z, 14.0, 1e-12); // from the first sighting alone
    // The line's misclosures against the known points.
    EXPECT_NEAR(res[0].distance, 0.0, 1e-4);
    EXPECT_NEAR(r.height_spread, 0.0, 1e-9);

    // A measured line 5 cm long and 2 cm steep shows in the checks.
    b.horiz_dist += 0.05;
    // The second sighting now implies a station height of 13.98 against 14.0 from the first, which
    // becomes the height spread of 0.02.
    b.height_diff += 0.02;
    ASSERT_EQ(NSTNKnownLine(&a, &b, NSTN_AZIMUTH_FROM_POINTS, &r, res), NCOGO_OK);
    double dHa = units_to_rad(b.horiz_angle) - units_to_rad(a.horiz_angle);
    // Law of cosines: the two measured lengths and the angle between the readings give the line as
    // observed. The distance residual is this length less the one from the known coordinates.
    double measured = std::sqrt(a.horiz_dist * a.horiz_dist + b.horiz_dist * b.horiz_dist -
                                2 * a.horiz_dist * b.horiz_dist * std::cos(dHa));
    EXPECT_NEAR(res[0].distance, measured - std::hypot(B.X - A.X, B.Y - A.Y), 1e-9);
    EXPECT_NEAR(r.height_spread, 0.02, 1e-9);
}

TEST(CogoKnownLine, GivenAzimuthAndHeights) {
    const Truth t{0.0, 0.0, 0.0};
    const NCogoPoint A = pt3(30, 40, 5.0);
    // The second point's coordinates are not used with a given azimuth; only its sighting counts.
    const NCogoPoint B = pt3(60, 80, 7.0);
    NSTNObs a = line_sight(t, A, 3.0, 1.2);
    NSTNObs b = line_sight(t, B, 3.0, 1.2);
    // The plan position is replaced by one that would spoil the result if it were used. The height
    // stays at 7.0, because it still enters the height spread.
    b.point = pt3(-999, 999, 7.0);
    NSTNResult r{};
    NSTNResidual res[2];
    // Both targets lie on one ray from the station, 50 m and 100 m away, so the measured line has
    // the same azimuth as the first point, atan2(40, 30).
    ASSERT_EQ(NSTNKnownLine(&a, &b, rad_to_units(std::atan2(40.0, 30.0)), &r, res), NCOGO_OK);
    EXPECT_NEAR(r.station.X, 0.0, 1e-4);
    EXPECT_NEAR(r.station.Y, 0.0, 1e-4);
    EXPECT_NEAR(r.station.Z, 3.0, 1e-12);
    EXPECT_EQ(r.station.flags, NCOGO_XYZ);
    EXPECT_NEAR(r.height_spread, 0.0, 1e-9); // the spread of the two single heights

    // Without a height on the first point the station carries no height, flags and value agreeing,
    // even though the second sighting could have given one.
    a.point.flags = NCOGO_XY;
    ASSERT_EQ(NSTNKnownLine(&a, &b, rad_to_units(std::atan2(40.0, 30.0)), &r, res), NCOGO_OK);
    EXPECT_EQ(r.station.flags, NCOGO_XY);
    EXPECT_EQ(r.station.Z, 0.0);
}

TEST(CogoKnownLine, Failures) {
    const Truth t{0.0, 0.0, 0.0};
    NSTNObs a = line_sight(t, pt3(30, 40, 5.0), 3.0, 1.2);
    NSTNObs b = line_sight(t, pt3(60, 80, 7.0), 3.0, 1.2);
    struct Case {
        const char* name;
        NSTNObs a;
        NSTNObs b;
        int32_t azimuth;
        int32_t result;
    };
    // Coincidence is tested from both sides. This sighting repeats the readings of the first with
    // another known point, so the measured line has no length; the next one keeps its own readings
    // but shares the known point.
    NSTNObs sameTarget = a;
    sameTarget.point = b.point;
    NSTNObs samePoint = b;
    samePoint.point = a.point;
    NSTNObs noPlan = a;
    noPlan.point.flags = NCOGO_Z;
    NSTNObs noDistance = a;
    // The horizontal distance is still 50. A slope distance of 0 alone is enough for the sighting
    // to count as unmeasured.
    noDistance.slope_dist = 0.0;
    const Case cases[] = {
        {"both targets at one place", a, sameTarget, NSTN_AZIMUTH_FROM_POINTS, NCOGO_E_COINCIDENT},
        {"known points coincide", a, samePoint, NSTN_AZIMUTH_FROM_POINTS, NCOGO_E_COINCIDENT},
        {"known point without plan", noPlan, b, NSTN_AZIMUTH_FROM_POINTS, NCOGO_E_POINT},
        {"first sighting without distance", noDistance, b, 0, NCOGO_E_ARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSTNResult r{};
        // As with the multi-point fix, the seeds must come back unchanged when the call fails.
        r.sd_x = 77.0;
        NSTNResidual res[2] = {{5, 5, 5}, {5, 5, 5}};
        EXPECT_EQ(NSTNKnownLine(&c.a, &c.b, c.azimuth, &r, res), c.result);
        EXPECT_EQ(r.sd_x, 77.0);
        EXPECT_EQ(res[0].direction, 5);
    }
}
