/*
 * Rounds distances and angles, works out points, element kinds and added distances, and starts the
 * calculation that fits the route's method. The digit counts and rounding modes come from the
 * route's conditions, and mathkit and the route's server do the arithmetic. AddDistOfPoint builds
 * on the stored record of the previous main point, so that record must hold its own added distance
 * and element values first. Results of 0 mean success; other results of the store or server are
 * mostly passed on as they come.
 */
#include "programs/routecalc/route_calc.h"

#include "programs/routecalc/route_points.h"

#include "outside/mathkit/mathkit.h"

#include <cmath>

namespace olza::routecalc {

double RoundDistance(const RouteState& route, double v) {
    return Marrtn(route.Conditions().distDigits, route.Conditions().distRounding, v);
}

double RoundAngle(const RouteState& route, double rad) {
    return Angle_Marrtn(route.Conditions().angleDigits, route.Conditions().angleRounding, rad);
}

double NormaliseAngle(const RouteState& route, double rad) {
    return Angle_Normal(route.Conditions().angleDigits, route.Conditions().angleRounding, rad);
}

void DirDistPoint(RouteState& route, double x, double y, double distance, double direction, double* ox,
                  double* oy) {
    // The distance is rounded before it is multiplied, and cosine goes to x and sine to y:
    // direction 0 with distance 10 moves x by 10 and leaves y.
    const double d = RoundDistance(route, distance);
    *ox = x + Calc_marrtnS(route.SinKeta(), route.SinHoho(), std::cos(direction)) * d;
    *oy = y + Calc_marrtnS(route.SinKeta(), route.SinHoho(), std::sin(direction)) * d;
    route.Server()->AdjustXY(ox, oy);
}

// The parameter is tested first, so it decides whatever the radii are: (0, 60, 100) is a clothoid.
// (0, 0, 100) is an arc, since a straight needs both radii zero.
int ElementKind(double startRadius, double paramA, double endRadius) {
    auto zero = [](double v) { return std::fabs(v) <= 1e-7; };
    if (!zero(paramA))
        return records::kElemClothoid;
    if (zero(startRadius) && zero(endRadius))
        return records::kElemStraight;
    return records::kElemArc;
}

int AddDistOfPoint(RouteState& route, int index, double x, double y, double* addDist) {
    if (index == 0) {
        *addDist = 0;
        return 0;
    }
    MainPoint before{};
    int result = route.ReadMainPoint(index - 1, &before);
    if (result != 0)
        return result;
    double start[2] = {0, 0};
    result = PointXY(before.pointNo, &start[0], &start[1]);
    if (result != 0)
        return result;
    // Both ends go through the same server adjustment before they are measured, so the length
    // belongs to the adjusted coordinates.
    double point[2] = {x, y};
    route.Server()->AdjustPoint(start);
    route.Server()->AdjustPoint(point);
    // The element that begins at the previous point: 1 straight, 2 arc, 3 clothoid.
    const int code = before.kind == records::kElemArc ? 2 : before.kind == records::kElemClothoid ? 3 : 1;
    double length = route.Server()->ElementLength(start[0], start[1], point[0], point[1], code,
                                                  before.startRadius, before.paramA, before.endRadius);
    // Written as a negated test so that a NaN length is refused along with a negative one;
    // *addDist is then left as it was.
    if (!(length >= 0))
        return -1;
    // The length is adjusted by itself and the sum once more: a previous 120.5 and a length of
    // 35.25 give 155.75 before the last adjustment.
    route.Server()->AdjustLength(&length);
    double add = before.addDist + length;
    route.Server()->AdjustLength(&add);
    *addDist = add;
    return 0;
}

int AddDistToStation(RouteState& route, double addDist, int32_t* station, double* plus) {
    return route.Server()->AddDistToStationOp(addDist, station, plus);
}

int StationToAddDist(RouteState& route, int32_t station, double plus, double* addDist) {
    return route.Server()->StationToAddDistOp(station, plus, addDist);
}

int PointNameConditions(RouteState& route, HWND screen) {
    const int result = SenkeiJoken(screen);
    // The route keeps a copy of the conditions (its default IP name): it takes the new ones too.
    if (result == 0)
        route.ReloadConditions();
    return result;
}

int Calculate(RouteState& route) {
    switch (route.GetHeader().method) {
    case records::kMethodIpXy:
        return CalcIpXy(route);
    case records::kMethodIpAng:
        return CalcIpAng(route);
    case records::kMethodKata:
        return CalcKata(route);
    default:
        return 0;
    }
}

} // namespace olza::routecalc
