#pragma once
// The route accuracy inspection of 350: the stored observations walked from the start point
// along the route, each station reduced to one mean angle and one horizontal distance, the
// coordinates and the direction carried to the arrival point and closed on it (and on the attach
// point's direction), judged against the limits of the route's kind and grade.

#include "programs/setobs-common/context.h"

#include <string>
#include <vector>

namespace olza::setobs {

// Angle limit = angleBase + angleFactor·√n seconds; coordinate limit = coordBase + coordFactor·√s
// millimetres (s in metres).
struct RouteLimits {
    int angleBase = 0, angleFactor = 0, coordBase = 0, coordFactor = 0;
};
// Kind 0 図根多角, any other 細部図根; a grade outside 0..5 is taken as 0.
RouteLimits RouteLimitsOf(int kind, int grade);

struct RouteLeg {
    double angle = 0;    // mean horizontal angle from the backsight, radians
    double distance = 0; // horizontal metres
};

// The known points of the route; X north, Y east.
struct RoutePoints {
    double startX = 0, startY = 0, backX = 0, backY = 0, arrivalX = 0, arrivalY = 0;
    bool attach = false;
    double attachX = 0, attachY = 0;
};

struct RouteClosures {
    int n = 0;
    double angle = 0;        // radians, within half a turn; 0 without an attach point
    double dx = 0, dy = 0;   // metres
    double linear = 0;       // metres
    double length = 0;       // metres
    double angleLimit = 0;   // seconds
    double angleSeconds = 0; // the closure in whole seconds
    double coordLimit = 0;   // millimetres
    bool angleOk = true, xOk = true, yOk = true;
};
// With an attach point the arrival station's leg closes the direction only: the coordinates are
// closed at the arrival station and its sighting adds no length.
RouteClosures ComputeRouteClosures(const std::vector<RouteLeg>& legs, const RoutePoints& p,
                                   const RouteLimits& l);

// The result lines in control order: n, angle, angle mark, angle limit, dX, X mark, dY, Y mark,
// coordinate limit (shown twice), linear closure, length.
struct RouteClosureTexts {
    std::u16string n, angle, angleMark, angleLimit, dx, xMark, dy, yMark, coordLimit, linear, length;
};
RouteClosureTexts TextsOf(const RouteClosures& c, bool attach);

// The walk over the station table, one table position per step.
class RouteWalk {
public:
    enum class Step {
        Searching, // the position did not match
        Unsighted, // a station matched but sighted no control point: the walk moved past it
        Reduced,   // a station matched and was reduced: leg() and foresight()
        Failed,    // a matched station could not be reduced: foresight() names the point
        Finished,  // the walk is over: complete() tells whether it reached the arrival
    };
    // Clears every slot's accuracy flag.
    RouteWalk(const RouteDefinitionRecord& d, int verticalZeroMode);
    Step Next();
    int station() const { return m_station; }
    int backsight() const { return m_backsight; }
    int foresight() const { return m_foresight; }
    const std::vector<RouteLeg>& legs() const { return m_legs; }
    // Whether the walk ended on the route's last link (not on a missing one).
    bool complete() const { return m_complete; }

private:
    bool Matches(int slot) const;
    static int FirstForesight();

    RouteDefinitionRecord m_definition;
    int m_mode;
    int m_station = 0, m_backsight = 0, m_foresight = 0;
    int m_position = 0;
    bool m_finished = false, m_complete = false;
    std::vector<RouteLeg> m_legs;
};

} // namespace olza::setobs
