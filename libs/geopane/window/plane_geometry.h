#pragma once
// The map's plane geometry in world metres (X north, Y east; angles in radians from X toward Y,
// clockwise on the map): directions, the segment frame, two circles, and the generators that
// turn circles, arcs and clothoids into vertex lists. A generator appends to the caller's list.

#include <optional>
#include <vector>

namespace geopane::geom {

struct Vec {
    double x = 0, y = 0;
};

constexpr double kZero = 1e-7;

// Direction of (dX, dY) in [0, 2*pi); |dX| below 1e-7 counts as straight along Y.
double direction(double dx, double dy);
// Distance and direction from P1 to P2; equal points give direction 0.
struct DistanceDirection {
    double distance, direction;
};
DistanceDirection distance_direction(Vec p1, Vec p2);

// Frame with origin P1 along P1->P2 (scale 1): along and across coordinates, across positive
// to the right of travel on the map.
struct Frame {
    Vec origin;
    double sin = 0, cos = 1;
    Vec to_world(double along, double across) const;
    Vec to_frame(Vec world) const; // x along, y across
};
std::optional<Frame> segment_frame(Vec p1, Vec p2);
// Signed across offset of Q from the line P1->P2; none when P1 = P2.
std::optional<double> point_line_offset(Vec p1, Vec p2, Vec q);

// The point where two circles meet; the sign of R1 picks one of two (R1 <= 0: the +90 degree
// side of C1->C2).
std::optional<Vec> circle_intersection(Vec c1, double r1, Vec c2, double r2);

// 121 vertices, closed, from (Xc + r, Yc) in 3 degree steps.
void circle_vertices(Vec centre, double r, std::vector<Vec>& out);
// The shorter arc through two points with a signed radius (positive bulges left of P1->P2,
// from P1; negative from P2); nothing when the points are too far apart or equal.
void two_point_arc(Vec p1, Vec p2, double radius, std::vector<Vec>& out);
// The arc from P1 through P2 to P3 in 5 degree steps; nothing when they give no circle.
void three_point_arc_vertices(Vec p1, Vec p2, Vec p3, std::vector<Vec>& out);
// A point of the clothoid with parameter A at tangent angle tau, in its own frame.
Vec clothoid_point(double tau, double a);
// The transition curve from P1 (radius R1) to P2 (radius R2); a radius of 0 is straight.
void clothoid_segment(Vec p1, Vec p2, double r1, double a, double r2, std::vector<Vec>& out);

} // namespace geopane::geom
