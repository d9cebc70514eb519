/*
 * Follows a route through the stored stations and judges how well it closes. RouteWalk advances
 * one station slot per call of Next, and reduces each station it finds to a leg of angle and
 * distance. ComputeRouteClosures carries such legs from the start point to the arrival point and
 * compares the misclosures with limits chosen by RouteLimitsOf; TextsOf formats the outcome. The
 * walk marks used stations in the shared context and loads their observations into the shared
 * table, so two walks must not be interleaved.
 */
#include "programs/setobs-common/route_accuracy.h"

#include "programs/setobs-common/face_reduction.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/station_table.h"

#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"

#include <cmath>
#include <numbers>

namespace olza::setobs {

namespace {

// {angle base, angle factor, coordinate base, coordinate factor} by grade, for each kind.
constexpr RouteLimits kLimits[2][6] = {
    {{10, 15, 20, 4},
     {15, 20, 50, 6},
     {20, 30, 50, 10},
     {20, 45, 60, 15},
     {40, 55, 100, 20},
     {40, 65, 120, 25}},
    {{20, 20, 20, 4},
     {25, 25, 50, 7},
     {30, 35, 100, 10},
     {30, 50, 100, 15},
     {50, 60, 150, 20},
     {50, 70, 150, 25}},
};

double Rounded(int decimals, double v) {
    Calc_marrtn(static_cast<int16_t>(decimals), 1, &v);
    return v;
}

std::u16string Number(double v, int digits) {
    WCHAR text[128] = {};
    Calc_fmpr(v, digits, 3, 1, text);
    return text;
}

const char16_t* Mark(bool ok) {
    return ok ? u"○" : u"×";
}

} // namespace

// A grade outside 0 to 5 gets the limits of grade 0, and a kind other than 0 selects the second
// table.
RouteLimits RouteLimitsOf(int kind, int grade) {
    if (grade < 0 || grade > 5)
        grade = 0;
    return kLimits[kind == 0 ? 0 : 1][grade];
}

RouteClosures ComputeRouteClosures(const std::vector<RouteLeg>& legs, const RoutePoints& p,
                                   const RouteLimits& l) {
    RouteClosures c;
    double dist = 0, alpha0 = 0, alphaT = 0;
    Calc_larecsub(p.startX, p.startY, p.backX, p.backY, &dist, &alpha0);
    if (p.attach)
        Calc_larecsub(p.arrivalX, p.arrivalY, p.attachX, p.attachY, &dist, &alphaT);
    // With an attach point the last leg only turns the direction at the arrival point and adds no
    // distance. Five legs then carry coordinates over four, and n is 4.
    const size_t carried = p.attach && !legs.empty() ? legs.size() - 1 : legs.size();
    double x = p.startX, y = p.startY, alpha = 0, length = 0;
    for (size_t i = 0; i < legs.size(); ++i) {
        // Each later angle is measured from the previous station, whose direction is the reverse
        // of the last azimuth, hence the half turn. After an azimuth of 45°, an angle of 180°
        // gives 405°, that is 45°, straight on.
        alpha = i == 0 ? alpha0 + legs[i].angle : alpha + legs[i].angle + kPi;
        Calc_radnorm(&alpha);
        // The test follows the azimuth update because the closing leg's angle is needed for the
        // angular misclosure.
        if (i >= carried)
            break;
        length += legs[i].distance;
        // Cosines are rounded to six decimals and coordinates to millimetres on each leg, so the
        // rounding accumulates along the route as in a stepwise calculation.
        x = Rounded(3, x + legs[i].distance * Rounded(6, std::cos(alpha)));
        y = Rounded(3, y + legs[i].distance * Rounded(6, std::sin(alpha)));
    }
    if (p.attach) {
        // The difference of two directions, taken the short way round.
        c.angle = std::remainder(alpha - alphaT, 2 * kPi);
    }
    c.dx = Rounded(3, x - p.arrivalX);
    c.dy = Rounded(3, y - p.arrivalY);
    c.length = Rounded(3, length);
    c.linear = Rounded(3, std::sqrt(c.dx * c.dx + c.dy * c.dy));
    c.n = static_cast<int>(carried);

    // In seconds: base 10, factor 15 and n = 4 give 10 + 15 * 2 = 40.
    c.angleLimit = Rounded(0, l.angleBase + l.angleFactor * std::sqrt(static_cast<double>(c.n)));
    double degrees = c.angle;
    Calc_raddeg(&degrees);
    c.angleSeconds = Rounded(0, degrees * 3600);
    // Without an attach point there is no angle to test and it counts as met.
    c.angleOk = !p.attach || std::fabs(c.angleSeconds) <= c.angleLimit;
    // In millimetres, from a length in metres: 400 m with base 20 and factor 4 gives 20 * 4 + 20 =
    // 100. A misclosure equal to the limit passes.
    c.coordLimit = Rounded(0, (std::sqrt(c.length) * l.coordFactor * 0.001 + l.coordBase * 0.001) * 1000);
    c.xOk = std::fabs(c.dx * 1000) <= c.coordLimit;
    c.yOk = std::fabs(c.dy * 1000) <= c.coordLimit;
    return c;
}

// The attach argument must agree with the points used for the closures; without it the angle shows
// dashes instead of a mark.
RouteClosureTexts TextsOf(const RouteClosures& c, bool attach) {
    RouteClosureTexts t;
    t.n = format(u"%d点", c.n);
    if (attach) {
        WCHAR text[128] = {};
        Calc_angpr(c.angle, 9, 0, 1, text);
        t.angle = text;
        t.angleMark = Mark(c.angleOk);
    } else {
        t.angle = u" ------- ";
        t.angleMark = u"--";
    }
    t.angleLimit = format(u"%.0f”", c.angleLimit);
    t.dx = Number(c.dx, 3);
    t.xMark = Mark(c.xOk);
    t.dy = Number(c.dy, 3);
    t.yMark = Mark(c.yOk);
    t.coordLimit = format(u"%.0fmm", c.coordLimit);
    t.linear = Number(c.linear, 3);
    t.length = Number(c.length, 5);
    return t;
}

// Clears the marks of an earlier walk; otherwise Matches would reject the stations that walk had
// used.
RouteWalk::RouteWalk(const RouteDefinitionRecord& d, int verticalZeroMode)
    : m_definition(d), m_mode(verticalZeroMode), m_station(d.startPoint), m_backsight(d.backsightPoint) {
    Context& c = Ctx();
    for (int i = 0; i < c.stationCount; ++i)
        c.stations[static_cast<size_t>(i)].accuracyFlag = 0;
}

// A station already marked does not match again, so a route that loops back cannot reuse its
// observations endlessly.
bool RouteWalk::Matches(int slot) const {
    const StationSlot& s = Ctx().stations[static_cast<size_t>(slot)];
    return s.kind == Ctx().stationKind() && s.stationPoint == m_station && s.backsightPoint == m_backsight &&
           s.accuracyFlag == 0;
}

int RouteWalk::FirstForesight() {
    const ObservationTable& t = Table();
    for (int k = 0; k < t.count; ++k) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if (e.kind == records::kCtrlForesight && e.setIndex == 0)
            return k;
    }
    return -1;
}

// Looks at one slot per call, so the caller can act between steps. The call that completes the
// route still returns Reduced; Finished follows on the next call.
RouteWalk::Step RouteWalk::Next() {
    Context& c = Ctx();
    if (m_finished)
        return Step::Finished;
    const int slot = m_position;
    StationRecord record;
    bool unsighted = false;
    // The count is tested first because Matches indexes the station array.
    if (slot < c.stationCount && Matches(slot) && ReadStationRecordAt(slot, &record) == 1) {
        // FirstForesight searches the shared table, so the station's observations must be loaded
        // before it.
        const int entry = LoadStationObservations(slot) > 0 ? FirstForesight() : -1;
        unsighted = entry < 0;
        if (entry >= 0) {
            m_foresight = Table().entries[static_cast<size_t>(entry)].point;
            const FaceReduction r =
                ReduceFaces(entry, record, m_mode, ReductionMethods{GetIntJkn(u"AngHoho"), 1, 1});
            if (r.code != kReduced) {
                m_finished = true;
                return Step::Failed;
            }
            m_legs.push_back({r.angle, r.distance});
            c.stations[static_cast<size_t>(slot)].accuracyFlag = 1;
            const RouteDefinitionRecord& d = m_definition;
            // With an attach point the route ends when the arrival station sights it; otherwise it
            // ends as soon as the arrival point is sighted. This needs m_station before it moves
            // on.
            if (d.attachPoint > 0 ? m_station == d.arrivalPoint && m_foresight == d.attachPoint
                                  : m_foresight == d.arrivalPoint) {
                m_finished = m_complete = true;
            }
            // The station becomes the backsight and its foresight the next station: from station 1
            // sighting 2, the walk looks for station 2 with backsight 1. The search restarts at
            // slot 0 because that station may be stored earlier.
            m_backsight = m_station;
            m_station = m_foresight;
            m_position = 0;
            return Step::Reduced;
        }
    }
    // Running out of slots ends the walk without setting m_complete.
    if (++m_position >= c.stationCount)
        m_finished = true;
    // Reported even if this was the last slot; the following call then returns Finished.
    if (unsighted)
        return Step::Unsighted;
    return m_finished ? Step::Finished : Step::Searching;
}

} // namespace olza::setobs
