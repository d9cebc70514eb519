// The IP methods: main points around every IP, from the IPs' coordinates in the coordinate list
// (method 1) or chained from angles and distances (method 2).

#include "programs/routecalc/main_point_plan.h"
#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_points.h"

#include <algorithm>
#include <cstring>

namespace olza::routecalc {
namespace {

// One IP with its curve values as entered; LayMainPoints rounds them when it uses them. The
// coordinates come from the coordinate list in method 1 and from the chaining loop in method 2.
struct Corner {
    int pointNo = 0;
    double xy[2] = {0, 0};
    std::u16string name;
    double a1 = 0, r = 0, a2 = 0;
    double ia = 0, nextDistance = 0; // method 2
};

// The input both methods bring into the same form, so that LayMainPoints need not know which one
// it serves.
struct Corners {
    int bpNo = 0, epNo = 0, firstStakeNo = 0;
    double startAdd = 0;
    double bp[2] = {0, 0};
    double ep[2] = {0, 0};
    std::vector<Corner> ips;
};

// The buffer holds BP and 500 main points after it.
constexpr size_t kBufferLimit = records::kMaxMainPoints + 1;

std::u16string TrimTrailingSpaces(std::u16string s) {
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
    return s;
}

// Files the curve points of IPs one after another (steps 3 to 9 of the coordinate method).
int LayMainPoints(RouteState& route, Corners& c, MainPointPlan* plan) {
    std::vector<MainPoint>& buffer = plan->records;
    MainPoint bp{};
    bp.pointNo = c.bpNo;
    bp.addDist = c.startAdd;
    buffer.push_back(bp);
    // Grows in step with the buffer. BP, the IPs and dropped points get an entry without a name,
    // which the last loop leaves out of the registrations.
    std::vector<PlannedPoint> names(1); // beside each buffered record: its registration
    int stake = c.firstStakeNo;
    // This and the added distance are handed to every IpCurvePoints call and not reset here, so
    // what one curve leaves in them is the start for the next.
    double curveStart[2] = {c.bp[0], c.bp[1]};
    double add = c.startAdd;
    double last[2] = {c.bp[0], c.bp[1]};
    const double* prev = c.bp;
    double lastProduced[2] = {0, 0};
    const size_t n = c.ips.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& ip = c.ips[i];
        const bool lastIp = i + 1 == n;
        const double* next = lastIp ? c.ep : c.ips[i + 1].xy;
        IpCurveOut out;
        IpCurvePoints(route, &stake, curveStart, &add, prev, ip.xy, next, RoundDistance(route, ip.a1),
                      RoundDistance(route, ip.r), RoundDistance(route, ip.a2), &out);
        // A curve the alignment refuses would leave the added distances without its corner.
        if (out.count <= 0)
            return kCalcCurveRefused;
        // Counts points that took a stake number but are not kept. With the counter at 1005 and
        // four points, none at the IP, the numbers are 1005 to 1008. If the first is dropped, the
        // others become 1005 to 1007, and the counter goes back from 1009 to 1008, so the stake
        // numbers have no gap.
        int dropped = 0;
        for (int j = 0; j < out.count; ++j) {
            MainPoint record = out.records[j];
            const double* xy = &out.xy[2 * j];
            PlannedPoint point;
            if (record.pointNo == -1) {
                record.pointNo = ip.pointNo; // the IP itself, registered already
            } else if (j == 0 && SamePoint(xy, last)) {
                record.pointNo = -2;
                ++dropped;
            } else if (lastIp && j == out.count - 1 && SamePoint(xy, c.ep)) {
                break; // EP closes the route here
            } else {
                record.pointNo -= dropped;
                WCHAR name[16] = {};
                route.Server()->MakePointName(out.codes[j], ip.name.c_str(), name);
                point = {record.pointNo, TrimTrailingSpaces(name), true, xy[0], xy[1]};
            }
            buffer.push_back(record);
            names.push_back(point);
            last[0] = xy[0];
            last[1] = xy[1];
            // Checked at each record, so an oversized route stops early. The limit counts dropped
            // records too.
            if (buffer.size() > kBufferLimit)
                return kCalcTooManyPoints;
        }
        if (!lastIp)
            stake -= dropped;
        // Taken from the curve's output, not from the last buffered point: a curve end that
        // coincides with EP is not buffered, yet the added distance already reaches it. The
        // closing length is then about zero instead of being counted twice.
        lastProduced[0] = out.xy[2 * (out.count - 1)];
        lastProduced[1] = out.xy[2 * (out.count - 1) + 1];
        prev = ip.xy;
    }
    route.Server()->AdjustPoint(c.ep);
    double closing = Length_Cal(lastProduced[0], lastProduced[1], c.ep[0], c.ep[1]);
    // The closing length is rounded before it is added, and the sum is rounded again, so the end
    // record carries a rounded distance like the others.
    route.Server()->AdjustLength(&closing);
    add += closing;
    route.Server()->AdjustLength(&add);
    MainPoint end{};
    end.pointNo = c.epNo;
    end.addDist = add;
    end.kind = records::kElemEnd;
    buffer.push_back(end);
    if (buffer.size() > kBufferLimit)
        return kCalcTooManyPoints;
    // A dropped point hands its element to the record before it.
    for (size_t i = 1; i < buffer.size(); ++i) {
        if (buffer[i].pointNo != -2)
            continue;
        buffer[i - 1].kind = buffer[i].kind;
        buffer[i - 1].startRadius = buffer[i].startRadius;
        buffer[i - 1].paramA = buffer[i].paramA;
        buffer[i - 1].endRadius = buffer[i].endRadius;
    }
    for (const PlannedPoint& p : names)
        if (p.named)
            plan->registrations.push_back(p);
    return 0;
}

// The start record's values and BP's coordinates.
int BeginCorners(int bpNo, int epNo, int firstStakeNo, double startAdd, Corners* c) {
    c->bpNo = bpNo;
    c->epNo = epNo;
    c->firstStakeNo = firstStakeNo;
    c->startAdd = startAdd;
    return PointXY(bpNo, &c->bp[0], &c->bp[1]) == 0 ? 0 : kCalcNoBp;
}

// The IPs as the input list holds them, each with its coordinates and name.
int ReadCorners(RouteState& route, Corners* c, bool coordinates) {
    for (int k = 0; k < route.IpCount(); ++k) {
        IpRecord record{};
        if (route.ReadIpAng(k, &record) != 0)
            return kCalcNoIp;
        Corner ip;
        ip.pointNo = record.ipNo;
        ip.a1 = record.a1;
        ip.r = record.radius;
        ip.a2 = record.a2;
        ip.ia = record.ia;
        ip.nextDistance = record.nextDistance;
        PointName(record.ipNo, &ip.name);
        if (coordinates) {
            if (PointXY(record.ipNo, &ip.xy[0], &ip.xy[1]) != 0)
                return kCalcNoIp;
            route.Server()->AdjustPoint(ip.xy);
        }
        c->ips.push_back(ip);
    }
    return 0;
}

} // namespace

// Has the server compute the curve at one IP and turns its points into rounded main point records.
// A point at the IP gets number -1, for the caller to replace with the IP's own; each other point
// takes the next stake number and advances the counter.
int IpCurvePoints(RouteState& route, int* stakeCounter, double curveStart[2], double* addDist,
                  const double prev[2], const double ip[2], const double next[2], double a1, double r,
                  double a2, IpCurveOut* out) {
    AlignIpElement element{};
    element.x = ip[0];
    element.y = ip[1];
    element.a1 = a1;
    element.r = r;
    element.a2 = a2;
    const uint8_t zero16[16] = {};
    AlignCurvePoint points[6] = {};
    int16_t count = 0;
    const int result = route.Server()->CompIpCurve(0, curveStart, addDist, prev, ip, next, zero16, &element,
                                                   out->xy, points, &count);
    // The points array holds six entries, so the count is kept within it before the loop.
    out->count = std::clamp<int>(count, 0, 6);
    double at_ip[2] = {ip[0], ip[1]};
    for (int i = 0; i < out->count; ++i) {
        double* xy = &out->xy[2 * i];
        route.Server()->AdjustPoint(xy);
        double add = points[i].addDist;
        route.Server()->AdjustLength(&add);
        MainPoint& record = out->records[i];
        record = MainPoint{};
        // Compared after rounding, so the IP passed in must be rounded the same way to be
        // recognised.
        if (DiffPoint(xy, at_ip))
            record.pointNo = (*stakeCounter)++;
        else
            record.pointNo = -1;
        record.addDist = add;
        record.startRadius = RoundDistance(route, points[i].startRadius);
        record.paramA = RoundDistance(route, points[i].paramA);
        record.endRadius = RoundDistance(route, points[i].endRadius);
        // The kind is derived from the rounded values, the ones that are stored, so kind and
        // values agree.
        record.kind = static_cast<int16_t>(ElementKind(record.startRadius, record.paramA, record.endRadius));
        out->codes[i] = points[i].typeCode;
    }
    return result;
}

// Coordinates are looked up in the order BP, IPs, EP, and the first one missing decides the
// result. The store is not written before CommitPlan, so a route that fails to calculate keeps its
// old main points.
int CalcIpXy(RouteState& route) {
    // With nothing to calculate, the stored main points stay as they are and the result is
    // success.
    if (route.IpCount() == 0 || !route.HasNode1())
        return 0;
    records::RouteStartXy start{};
    route.GetStartXy(&start);
    Corners c;
    if (const int result = BeginCorners(start.bpNo, start.epNo, start.firstStakeNo, start.startAddDist, &c);
        result != 0)
        return result;
    route.Server()->AdjustPoint(c.bp);
    route.Server()->AdjustLength(&c.startAdd);
    if (const int result = ReadCorners(route, &c, true); result != 0)
        return result;
    if (PointXY(start.epNo, &c.ep[0], &c.ep[1]) != 0)
        return kCalcNoEp;
    route.Server()->AdjustPoint(c.ep);
    MainPointPlan plan;
    if (const int result = LayMainPoints(route, c, &plan); result != 0)
        return result;
    return CommitPlan(route, plan);
}

// Differs from CalcIpXy only in where the corners come from: IPs and EP are computed here, and
// CommitPlan writes them to the coordinate list along with the curve points.
int CalcIpAng(RouteState& route) {
    if (route.IpCount() == 0 || !route.HasNode1())
        return 0;
    records::RouteStartAng start{};
    route.GetStartAng(&start);
    Corners c;
    if (const int result = BeginCorners(start.bpNo, start.epNo, start.firstStakeNo, start.startAddDist, &c);
        result != 0)
        return result;
    route.Server()->AdjustXY(&c.bp[0], &c.bp[1]);
    if (const int result = ReadCorners(route, &c, false); result != 0)
        return result;
    // Chain the IPs and EP from BP: each turn is the angle in hand, rounded, added to the
    // running direction and brought into one turn.
    MainPointPlan plan;
    double t = 0, angle = start.bpDirection, distance = start.bpDistance;
    double at[2] = {c.bp[0], c.bp[1]};
    // Runs once more than there are IPs, the last pass giving EP. With two IPs, BP's direction and
    // distance give the first, the first IP's angle and distance the second, and the second's give
    // EP. A direction of 90 degrees followed by an angle of 300 makes 390, which becomes 30.
    for (size_t k = 0; k <= c.ips.size(); ++k) {
        t = NormaliseAngle(route, RoundAngle(route, Dms_To_Rad(angle)) + t);
        DirDistPoint(route, at[0], at[1], distance, t, &at[0], &at[1]);
        double* xy = k < c.ips.size() ? c.ips[k].xy : c.ep;
        xy[0] = at[0];
        xy[1] = at[1];
        // Queued without a name, so only the coordinates are written.
        plan.registrations.push_back(
            {k < c.ips.size() ? c.ips[k].pointNo : c.epNo, u"", false, at[0], at[1]});
        if (k < c.ips.size()) {
            angle = c.ips[k].ia;
            distance = c.ips[k].nextDistance;
        }
    }
    // The curves are laid on rounded corners, while the registrations queued above keep the
    // coordinates as chained.
    route.Server()->AdjustPoint(c.bp);
    for (Corner& ip : c.ips)
        route.Server()->AdjustPoint(ip.xy);
    route.Server()->AdjustPoint(c.ep);
    if (const int result = LayMainPoints(route, c, &plan); result != 0)
        return result;
    return CommitPlan(route, plan);
}

// Checks the size before the first write, then registers the points, and replaces the main point
// list last, so a point that cannot be registered leaves the old list in place.
int CommitPlan(RouteState& route, const MainPointPlan& plan) {
    std::vector<MainPoint> stored;
    for (const MainPoint& m : plan.records)
        if (m.pointNo > 0)
            stored.push_back(m);
    if (stored.size() > static_cast<size_t>(records::kMaxMainPoints))
        return kCalcTooManyPoints;
    for (const PlannedPoint& p : plan.registrations) {
        const int result = p.named ? PutPoint(p.pointNo, p.name, p.x, p.y) : PutPointXY(p.pointNo, p.x, p.y);
        if (result != 0)
            return kCalcNotRegistered;
    }
    return route.ReplaceMainPoints(stored) == 0 ? 0 : kCalcNotStored;
}

} // namespace olza::routecalc
