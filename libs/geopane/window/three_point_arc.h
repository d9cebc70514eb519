#pragma once
// The circle through three points and the angular range from the first to the last point that
// passes through the middle one.

#include "libs/geopane/window/plane_geometry.h"

namespace geopane::geom {

// a brought into [0, 2*pi); within 1e-9 of 0 or 2*pi becomes 0.
double norm_angle(double a);
// Whether angle a lies on the arc from s to e in the direction of growing angle.
bool angle_between(double a, double s, double e);
bool same_point(Vec a, Vec b);
// Bearing from the centre to P; -1.0 when they are the same point.
double point_angle(Vec centre, Vec p);

class ThreePointArc {
public:
    ThreePointArc(Vec p1, Vec p2, Vec p3);
    bool valid() const { return m_valid; }
    Vec centre() const { return m_centre; }
    double radius() const { return m_radius; }
    double start_angle() const { return m_start; }
    double end_angle() const { return m_end; }
    // Whether P lies within the arc's angular range (1e-7 of slack along the circle).
    bool contains(Vec p) const;

private:
    double m_start = 0, m_end = 0, m_radius = 0;
    Vec m_centre;
    bool m_valid = true;
};

} // namespace geopane::geom
