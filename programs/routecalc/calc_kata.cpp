// The one-sided method: element after element from BP, each ending at its own point.

#include "programs/routecalc/main_point_plan.h"
#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_points.h"

namespace olza::routecalc {

// Walks the elements once, carrying position, direction and added distance from each end to the
// next start. A record holds the point where an element starts together with that element's
// values. A straight of 100 from point 1 to 10 and an arc of 50 to 11, starting at distance 0,
// give point 1 at 0, point 10 at 100 and point 11 at 150 as the end record.
int CalcKata(RouteState& route) {
    if (route.IpCount() == 0 || !route.HasNode1())
        return 0;
    Kata_Server kata(route.Server());
    records::RouteStartKata start{};
    route.GetStartKata(&start);
    double x = 0, y = 0;
    if (PointXY(start.bpNo, &x, &y) != 0)
        return kCalcNoBp;
    route.Server()->AdjustXY(&x, &y);
    double add = start.startAddDist;
    double dir = RoundAngle(route, Dms_To_Rad(start.bpDirection));
    int startNo = start.bpNo;
    MainPointPlan plan;
    for (int k = 0; k < route.IpCount(); ++k) {
        KataElement element{};
        if (route.ReadKata(k, &element) != 0)
            return kCalcNotStored;
        MainPoint record{};
        record.pointNo = startNo;
        record.addDist = add;
        record.kind = element.kind;
        // The results go into separate variables, so the start values stay intact as inputs while
        // the element is computed.
        double x2 = x, y2 = y, dir2 = dir, add2 = add;
        // Stays in force for a kind that no case handles, so an unknown element is refused like
        // one that cannot be computed.
        int result = kAlignBadInput;
        // The field lengthOrA is a length for straights and arcs but the parameter A for
        // clothoids, and only the clothoid stores it in the record.
        switch (element.kind) {
        case records::kElemStraight:
            result =
                kata.CompSen(x, y, RoundDistance(route, element.lengthOrA), dir, add, x2, y2, dir2, add2);
            break;
        case records::kElemArc: {
            record.startRadius = RoundDistance(route, element.radius1);
            Enko_Yoso arc{};
            result = kata.CompEnko(x, y, record.startRadius, RoundDistance(route, element.lengthOrA), dir,
                                   add, x2, y2, dir2, add2, &arc);
            break;
        }
        case records::kElemClothoid: {
            record.startRadius = RoundDistance(route, element.radius1);
            record.paramA = RoundDistance(route, element.lengthOrA);
            record.endRadius = RoundDistance(route, element.radius2);
            int status = 0;
            Crs_Yoso crs{};
            result = kata.CompCrs(x, y, record.startRadius, record.paramA, record.endRadius, dir, add, x2, y2,
                                  dir2, add2, status, &crs);
            break;
        }
        default:
            break;
        }
        // An element the alignment refuses would leave the route short of it.
        if (result != 0)
            return kCalcCurveRefused;
        plan.records.push_back(record);
        // Tested after the push: 499 elements pass and make 500 records with the end, while the
        // 500th element is refused.
        if (plan.records.size() >= static_cast<size_t>(records::kMaxMainPoints))
            return kCalcTooManyPoints; // no room for the end record
        // Only the end point is registered, by coordinates alone; BP is in the coordinate list
        // already.
        plan.registrations.push_back({element.pointNo, u"", false, x2, y2});
        startNo = element.pointNo;
        x = x2;
        y = y2;
        dir = dir2;
        add = add2;
    }
    // Without this record the last element's end point would be missing, since the loop files
    // start points only.
    MainPoint end{};
    end.pointNo = startNo;
    end.addDist = add;
    end.kind = records::kElemEnd;
    plan.records.push_back(end);
    return CommitPlan(route, plan);
}

} // namespace olza::routecalc
