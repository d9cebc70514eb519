#pragma once
// A calculation's new main points before anything is written: the records in route order and
// the points to register, then registered and stored in one go.

#include "programs/routecalc/route_state.h"

#include <string>
#include <vector>

namespace olza::routecalc {

struct PlannedPoint {
    int pointNo = 0;
    std::u16string name;
    bool named = false; // PutPoint with the name, else PutPointXY
    double x = 0, y = 0;
};

struct MainPointPlan {
    std::vector<MainPoint> records;          // in route order; pointNo -2 marks a dropped point
    std::vector<PlannedPoint> registrations; // in the order they are registered
};

// Registers the points (-94 at the first refusal) and replaces the route's main points with the
// records whose number is above 0 (-93 when more than 500; -1 when the store refuses).
int CommitPlan(RouteState& route, const MainPointPlan& plan);

} // namespace olza::routecalc
