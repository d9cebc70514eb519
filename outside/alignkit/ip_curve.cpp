#include "outside/alignkit/ip_curve.h"

#include "outside/alignkit/alignkit.h"

#include <cmath>
#include <vector>

namespace alignkit {
namespace {

constexpr double kFitTolerance = 1e-7; // metres a tangent may reach past its straight
constexpr double kNoDeflection = 1e-9; // radians

enum class Kind { Straight, Clothoid, Arc };

struct Element {
    Kind kind;
    Curve curve;
    double startRadius, paramA, endRadius;
};

// The point's name follows from the elements it joins.
int16_t junction_code(Kind before, Kind after) {
    if (before == Kind::Straight)
        return after == Kind::Clothoid ? kAlignKA1 : kAlignBC;
    if (after == Kind::Straight)
        return before == Kind::Clothoid ? kAlignKA2 : kAlignEC;
    if (before == Kind::Clothoid && after == Kind::Arc)
        return kAlignKE1;
    if (before == Kind::Arc && after == Kind::Clothoid)
        return kAlignKE2;
    return kAlignKE;
}

bool finite(Vec v) {
    return std::isfinite(v.real()) && std::isfinite(v.imag());
}

// One main point, the IP, with the straight out beginning there.
int the_ip_itself(const IpCurveInput& in, double available, IpCurve* out) {
    IpMainPoint& p = out->points[0];
    p.p = in.ip;
    p.code = kAlignIP;
    p.addDist = in.addDist + available;
    out->count = 1;
    return kAlignOk;
}

} // namespace

int lay_ip_curve(const IpCurveInput& in, IpCurve* out) {
    out->count = 0;
    const double a1 = std::fabs(in.a1), r = std::fabs(in.r), a2 = std::fabs(in.a2);
    if (!finite(in.curveStart) || !finite(in.prev) || !finite(in.ip) || !finite(in.next) ||
        !std::isfinite(in.addDist) || !usable_length(a1) || !usable_length(a2) || !usable_radius(r))
        return kAlignBadInput;
    if ((a1 > 0 || a2 > 0) && r == 0)
        return kAlignBadInput; // a transition needs the arc it leads into
    const Vec in_leg = in.ip - in.prev;
    const Vec out_leg = in.next - in.ip;
    if (std::abs(in_leg) < 1e-9 || std::abs(out_leg) < 1e-9)
        return kAlignNoFit;
    const double t1 = direction(in_leg);
    const double t2 = direction(out_leg);
    const double ia = wrap_pi(t2 - t1);
    const double available = std::abs(in.ip - in.curveStart);

    if (r == 0 || std::fabs(ia) < kNoDeflection) {
        if (a1 > 0 || a2 > 0)
            return kAlignNoFit; // no deflection to take the transitions
        // A plain bend, or an arc with nothing to turn: the IP itself.
        return the_ip_itself(in, available, out);
    }
    if (std::fabs(ia) > M_PI - 1e-6)
        return kAlignNoFit; // the route turns back on itself

    const double sigma = ia > 0 ? 1.0 : -1.0;
    const double rs = sigma * r;
    const double l1 = a1 * a1 / r;
    const double l2 = a2 * a2 / r;
    double arc_angle = std::fabs(ia) - l1 / (2 * r) - l2 / (2 * r);
    if (arc_angle < -1e-12)
        return kAlignNoFit; // the transitions turn further than the deflection
    arc_angle = std::max(0.0, arc_angle);
    const double lc = r * arc_angle;

    std::vector<Element> elements;
    if (l1 > 0)
        elements.push_back({Kind::Clothoid, clothoid(0, a1, rs), 0, a1, rs});
    if (lc > 1e-9)
        elements.push_back({Kind::Arc, arc(rs, lc), rs, 0, rs});
    if (l2 > 0)
        elements.push_back({Kind::Clothoid, clothoid(rs, a2, 0), rs, a2, 0});
    for (const Element& e : elements)
        if (!usable_curve(e.curve))
            return kAlignBadInput;
    if (elements.empty()) {
        return the_ip_itself(in, available, out); // an arc too short to lay (below a nanometre)
    }

    // Lay the curve from a start on the x axis; its end lies on the outgoing tangent, which
    // meets the axis at the IP: that gives both tangent lengths.
    Pose end{0, 0};
    for (const Element& e : elements)
        end = pose_at(end, e.curve, e.curve.length);
    const double s = std::sin(ia);
    const double tangent_in = end.p.real() - end.p.imag() * std::cos(ia) / s;
    const double tangent_out = end.p.imag() / s;
    if (!(tangent_in >= 0 && tangent_out >= 0) || tangent_in > available + kFitTolerance ||
        tangent_out > std::abs(out_leg) + kFitTolerance)
        return kAlignNoFit;

    Pose at{in.ip - tangent_in * std::polar(1.0, t1), t1};
    double add = in.addDist + (available - tangent_in);
    Kind before = Kind::Straight;
    int n = 0;
    for (const Element& e : elements) {
        IpMainPoint& p = out->points[static_cast<size_t>(n++)];
        p.p = at.p;
        p.code = junction_code(before, e.kind);
        p.addDist = add;
        p.startRadius = e.startRadius;
        p.paramA = e.paramA;
        p.endRadius = e.endRadius;
        at = pose_at(at, e.curve, e.curve.length);
        add += e.curve.length;
        before = e.kind;
    }
    IpMainPoint& last = out->points[static_cast<size_t>(n++)];
    last.p = at.p;
    last.code = junction_code(before, Kind::Straight);
    last.addDist = add;
    out->count = n;
    return kAlignOk;
}

} // namespace alignkit
