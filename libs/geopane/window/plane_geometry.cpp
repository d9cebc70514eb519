/*
 * Computes directions, circle intersections and the vertices of circles, arcs and clothoids.
 * distance_direction() supplies the angle from which segment_frame() builds a local system;
 * circle_intersection() solves its triangle there and turns the result back to world coordinates.
 * two_point_arc() takes its centre from that intersection, while clothoid_segment() fits points of
 * clothoid_point() between two ends by a turn and a shift. No state is kept between calls, and an
 * arc that cannot be built leaves the output list unchanged.
 */
#include "libs/geopane/window/plane_geometry.h"

#include "libs/geopane/window/three_point_arc.h"

#include <cmath>
#include <numbers>

namespace geopane::geom {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

Vec on_circle(Vec c, double r, double a) {
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

Vec rotate(Vec v, double a) {
    double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

double direction(double dx, double dy) {
    // Keeps the division below away from a dx near 0. A dy of 0 would give 3*pi/2 here, so
    // distance_direction() catches equal points itself.
    if (std::fabs(dx) < kZero)
        return dy > 0 ? kPi / 2 : 3 * kPi / 2;
    // atan() covers only -90 to 90 degrees, so the signs restore the quadrant: (-1, 1) gives -45 +
    // 180 = 135 degrees, (1, -1) gives -45 + 360 = 315.
    double t = std::atan(dy / dx);
    if (dx < 0)
        return t + kPi;
    if (dy < 0)
        return t + 2 * kPi;
    return t;
}

DistanceDirection distance_direction(Vec p1, Vec p2) {
    double dx = p2.x - p1.x, dy = p2.y - p1.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(dx) < kZero && std::fabs(dy) < kZero)
        return {d, 0};
    return {d, direction(dx, dy)};
}

Vec Frame::to_world(double along, double across) const {
    return {origin.x + along * cos - across * sin, origin.y + along * sin + across * cos};
}

// The inverse of to_world(): with origin (0, 0), sin 1 and cos 0, along 2 and across 3 give the
// world point (-3, 2), which comes back here as (2, 3).
Vec Frame::to_frame(Vec w) const {
    double dx = w.x - origin.x, dy = w.y - origin.y;
    return {dx * cos + dy * sin, -dx * sin + dy * cos};
}

std::optional<Frame> segment_frame(Vec p1, Vec p2) {
    if (std::fabs(p1.x - p2.x) < kZero && std::fabs(p1.y - p2.y) < kZero)
        return std::nullopt;
    double a = distance_direction(p1, p2).direction;
    return Frame{p1, std::sin(a), std::cos(a)};
}

std::optional<double> point_line_offset(Vec p1, Vec p2, Vec q) {
    auto f = segment_frame(p1, p2);
    if (!f)
        return std::nullopt;
    return f->to_frame(q).y;
}

std::optional<Vec> circle_intersection(Vec c1, double big_r1, Vec c2, double big_r2) {
    auto f = segment_frame(c1, c2);
    if (!f)
        return std::nullopt;
    double r1 = std::fabs(big_r1), r2 = std::fabs(big_r2);
    double d = distance_direction(c1, c2).distance;
    // The circles lie too far apart, or one lies inside the other without touching it.
    if (d > r1 + r2 || r1 > d + r2 || r2 > d + r1)
        return std::nullopt;
    double along = 0, across = 0;
    // Strict inequalities mean two crossing points; touching circles keep across at 0. Radii 5 and
    // 2 at distance 3 touch at along = 5, radii 2 and 5 at distance 3 at along = -2.
    if (d < r1 + r2 && r1 < d + r2 && r2 < d + r1) {
        // The law of cosines: radii 5 and 5 at distance 6 give along = 36 / 12 = 3 and across = 4,
        // which becomes -4 for a positive R1. The max() keeps rounding from putting a negative
        // number under the root.
        along = (big_r1 * big_r1 - big_r2 * big_r2 + d * d) / (2 * d);
        across = std::sqrt(std::max(0.0, big_r1 * big_r1 - along * along));
    } else if (std::fabs(d - (r1 + r2)) < kZero) {
        along = r1;
    } else if (std::fabs(r1 - d - r2) < kZero) {
        along = d + r2;
    } else {
        along = -r1;
    }
    if (big_r1 > 0)
        across = -across;
    return f->to_world(along, across);
}

void circle_vertices(Vec c, double r, std::vector<Vec>& out) {
    Vec first{c.x + r, c.y};
    out.push_back(first);
    for (double a = kPi / 60; a < 2 * kPi; a += kPi / 60)
        out.push_back(on_circle(c, r, a));
    // Repeating the first vertex, not computing one at 2*pi, closes the ring exactly.
    out.push_back(first);
}

void two_point_arc(Vec p1, Vec p2, double radius, std::vector<Vec>& out) {
    // A negative radius swaps the ends, so the arc can be walked with a growing angle in both
    // cases. Passing -r asks circle_intersection() for the positive across side: (0, 0) to (6, 0)
    // with radius 5 has its centre at (3, 4).
    double r = radius < 0 ? -radius : radius;
    Vec start = radius < 0 ? p2 : p1, end = radius < 0 ? p1 : p2;
    auto centre = circle_intersection(start, -r, end, -r);
    if (!centre)
        return;
    double a0 = distance_direction(*centre, start).direction;
    double a1 = distance_direction(*centre, end).direction;
    // An arc that passes angle 0 would otherwise end below its start, and the loop would add no
    // points.
    if (a1 < a0)
        a1 += 2 * kPi;
    out.push_back(start);
    for (double a = a0 + 5 * kDegree; a < a1; a += 5 * kDegree)
        out.push_back(on_circle(*centre, r, a));
    out.push_back(end);
}

void three_point_arc_vertices(Vec p1, Vec p2, Vec p3, std::vector<Vec>& out) {
    ThreePointArc arc(p1, p2, p3);
    if (!arc.valid())
        return;
    double start = arc.start_angle(), end = arc.end_angle();
    if (end < start)
        end += 2 * kPi;
    // The loop stops short of the end angle and the end is added separately, so the last step may
    // be under 5 degrees.
    for (double a = start; a < end; a += 5 * kDegree)
        out.push_back(on_circle(arc.centre(), arc.radius(), a));
    out.push_back(on_circle(arc.centre(), arc.radius(), end));
}

Vec clothoid_point(double tau, double a) {
    // Curve length from the start of the clothoid, from A^2 = R * L and tau = L / (2 * R).
    double length = a * std::sqrt(2 * tau);
    double sx = 0, sy = 0, power = 1, even_factorial = 1, odd_factorial = 1;
    // Sums up to four terms of the series 1 - tau^2/10 + tau^4/216 for x and 1/3 - tau^2/42 for y,
    // building powers and factorials from the previous round. It stops once an x term is below
    // 1e-5.
    for (int n = 0; n <= 3; ++n) {
        if (n > 0) {
            power *= tau * tau;
            even_factorial *= (2.0 * n - 1) * (2.0 * n);
            odd_factorial *= (2.0 * n) * (2.0 * n + 1);
        }
        double sign = n % 2 ? -1 : 1;
        double dx = (4.0 * n + 1) * even_factorial, dy = (4.0 * n + 3) * odd_factorial;
        double x_term = dx != 0 ? power / dx : 0;
        sx += sign * x_term;
        sy += sign * (dy != 0 ? power / dy : 0);
        if (x_term < 1e-5)
            break;
    }
    return {length * sx, length * tau * sy};
}

void clothoid_segment(Vec p1, Vec p2, double r1, double a, double r2, std::vector<Vec>& out) {
    // When one end is straight the curve is built from that end. Travelling the other way flips
    // the sign of both radii: R1 = 100 and R2 = 0 become a start radius of 0 at P2 and an end
    // radius of -100 at P1.
    bool backwards = std::fabs(r1 * r2) < kZero && (std::fabs(r2) < kZero || std::fabs(r2) < std::fabs(r1));
    Vec start = backwards ? p2 : p1, end = backwards ? p1 : p2;
    double rs = backwards ? -r2 : r1, re = backwards ? -r1 : r2;
    // Tangent angle A^2 / (2 * R^2), with 0 for a straight end: A = 100 and R = 200 give 0.125
    // radians.
    auto tangent = [a](double r) { return 2 * r * r != 0 ? a * a / (2 * r * r) : 0.0; };
    double ts = tangent(rs), te = tangent(re);
    auto frame_point = [&](double tau) {
        Vec q = clothoid_point(tau, a);
        if (re < 0)
            q.y = -q.y;
        return q;
    };
    Vec qs = frame_point(ts), qe = frame_point(te);
    // The turn that brings the chord of the local curve onto the chord from start to end; the
    // shift then puts the local start on the real one. Nothing is scaled.
    double delta = distance_direction(start, end).direction - distance_direction(qs, qe).direction;
    Vec turned = rotate(qs, delta);
    Vec shift{start.x - turned.x, start.y - turned.y};
    out.push_back(start);
    for (double tau = ts + kDegree; tau < te; tau += kDegree) {
        Vec q = rotate(frame_point(tau), delta);
        out.push_back({q.x + shift.x, q.y + shift.y});
    }
    out.push_back(end);
}

} // namespace geopane::geom
