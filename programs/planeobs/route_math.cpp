/*
 * Turns face observations into legs and legs into route closures, with no access to dialogs or
 * stored files. A leg is an angle from the backsight and a horizontal distance. The closure starts
 * from the azimuth of the backsight, carries position and azimuth through the legs in order, and
 * compares the end with the known points. A separate function picks the order of stations from a
 * plain list. Angles are in radians throughout.
 */
#include "programs/planeobs/route_math.h"

#include "programs/planeobs/angles.h"
#include "programs/planeobs/obs_math.h"

#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <numbers>

namespace olza::planeobs {

namespace {

double Azimuth(XY from, XY to) {
    double distance = 0, azimuth = 0;
    Calc_larecsub(from.x, from.y, to.x, to.y, &distance, &azimuth);
    return azimuth;
}

} // namespace

std::optional<Leg> AverageLeg(const LegInput& in) {
    int i = 0, j = 0;
    for (int k = 0; k < 6; ++k) {
        i += in.backsight[static_cast<size_t>(k)] != nullptr;
        j += in.forward[static_cast<size_t>(k)] != nullptr;
    }
    // Two backsights with one forward sight pass; one backsight with two forward sights, or three
    // forward sights, do not.
    if (i < j || (j % 2 == 1 && j > 1) || j == 0)
        return std::nullopt;
    // The counted records must fill the first slots without a gap: records in slots 0 and 2 count
    // as two, but slot 1 is null, so there is no leg. Since j is not above i, the loops below may
    // dereference both arrays up to j.
    for (int k = 0; k < i; ++k)
        if (in.backsight[static_cast<size_t>(k)] == nullptr)
            return std::nullopt;
    for (int k = 0; k < j; ++k)
        if (in.forward[static_cast<size_t>(k)] == nullptr)
            return std::nullopt;
    // The reduced directions, each within half a turn of the first.
    double first = 0, sum = 0;
    for (int k = 0; k < j; ++k) {
        double d = StoredAngleRadians(in.forward[static_cast<size_t>(k)]->ha) -
                   StoredAngleRadians(in.backsight[static_cast<size_t>(k)]->ha);
        Calc_angmar(0, in.angleRounding, &d);
        if (k == 0) {
            Calc_radnorm(&d);
            first = d;
        } else {
            // Without this a pair on either side of zero would average wrongly: 359° and 1° become
            // 359° and 361°, whose mean of 360° is normalized below, where the plain mean would be
            // 180°.
            AlignAngle(first, &d);
        }
        sum += d;
    }
    Leg leg;
    leg.angle = sum / j;
    Calc_angmar(0, 1, &leg.angle);
    Calc_radnorm(&leg.angle);
    // The vertical angle of the direct face, with the reverse face's index taken out.
    const CheckEntry& f0 = *in.forward[0];
    double va = StoredAngleRadians(f0.va);
    // With one face, or no vertical count, the direct reading stands as it is.
    if (in.verticalCount > 0 && j > 1) {
        const double va1 = StoredAngleRadians(in.forward[1]->va);
        if (in.verticalZeroMode == 1) {
            // Readings just below zero arrive as large angles, so 350° is taken as −10°. With a
            // reverse reading of 190° the result is ((180 − 190) − 10) / 2 = −10°.
            const double v1 = va > kPi ? va - 2 * kPi : va;
            va = ((kPi - va1) + v1) * 0.5;
        } else {
            // Direct 80.01° and reverse 280.01° give (79.99 + 80.01) / 2 = 80°, so the shared
            // error of 0.01° cancels.
            va = ((2 * kPi - va1) + va) * 0.5;
        }
    }
    Calc_angmar(0, 1, &va);
    // The slope distance: the mean of the measured distances of the first two faces.
    double total = 0;
    int n = 0;
    for (int k = 0; k < 2 && k < j; ++k) {
        const CheckEntry* r = in.forward[static_cast<size_t>(k)];
        if (r->distanceFlag == 0)
            continue;
        // A value of 0 or less counts as not measured and stays out of the divisor: 10.001, 0,
        // 10.003 and 10.002 give 30.006 / 3 = 10.002.
        for (double d : {RoundTo(r->sd1, 3), RoundTo(r->sd2, 3)})
            if (d > 0) {
                total += d;
                ++n;
            }
    }
    const double sd = n > 0 ? RoundTo(total / n, 3) : 0;
    StationContext c;
    c.verticalZeroMode = in.verticalZeroMode;
    c.distanceRounding = in.distanceRounding;
    leg.distance = ReduceSlopeDistance(c, in.scale, in.elevation, va, sd);
    return leg;
}

RouteClosure ComputeClosure(XY start, XY backsight, XY arrival, std::optional<XY> attachment,
                            const std::vector<Leg>& legs) {
    RouteClosure out;
    double alpha = Azimuth(start, backsight);
    XY at = start;
    for (size_t k = 0; k < legs.size(); ++k) {
        // The first angle is added to the azimuth towards the backsight. From then on alpha points
        // forward, so half a turn is added to look back along the leg. At azimuth 90° an angle of
        // 180° gives 450°, that is 90°, straight on.
        alpha += legs[k].angle + (k == 0 ? 0 : kPi);
        Calc_radnorm(&alpha);
        // The rounding is part of the result: each leg starts from the rounded end of the one
        // before, so rounding only at the end could change the last digits of the closures.
        const double c = RoundTo(std::cos(alpha), 6), s = RoundTo(std::sin(alpha), 6);
        at.x = RoundTo(at.x + legs[k].distance * c, 3);
        at.y = RoundTo(at.y + legs[k].distance * s, 3);
        out.total += legs[k].distance;
        out.points.push_back(at);
    }
    if (attachment.has_value()) {
        // Brought into −π..π: a closure of −10" reads −10", not 359°59'50".
        double closure = alpha - Azimuth(arrival, *attachment);
        closure = std::remainder(closure, 2 * kPi);
        out.angular = closure;
    }
    out.dx = RoundTo(at.x - arrival.x, 3);
    out.dy = RoundTo(at.y - arrival.y, 3);
    out.distance = RoundTo(std::hypot(out.dx, out.dy), 3);
    out.total = RoundTo(out.total, 3);
    return out;
}

// Follows the same matching and ending rules as the timed search, but in one call. If the stations
// run out before the end is met, the partial chain is returned.
std::vector<int> ChainStations(const std::vector<RouteStation>& stations, int start, int backsight,
                               int arrival, int attachment) {
    std::vector<int> chain;
    std::vector<bool> taken(stations.size(), false);
    int station = start, behind = backsight;
    for (size_t i = 0; i < stations.size();) {
        const RouteStation& s = stations[i];
        if (taken[i] || s.stationPoint != station || s.backsightPoint != behind || s.forwardPoint == 0) {
            ++i;
            continue;
        }
        taken[i] = true;
        chain.push_back(static_cast<int>(i));
        const bool done = attachment != 0 ? s.stationPoint == arrival && s.forwardPoint == attachment
                                          : s.forwardPoint == arrival;
        if (done)
            break;
        behind = station;
        station = s.forwardPoint;
        // The next station may be stored earlier, so the scan starts over. Each restart has marked
        // one more station as taken, which bounds the loop.
        i = 0;
    }
    return chain;
}

} // namespace olza::planeobs
