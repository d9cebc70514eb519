/*
 * Finds the circle through three points and the part of it that runs from one end point to the
 * other past the middle one. The constructor works out centre and radius, then the angles of the
 * end points, and uses the containment test to decide their order. Angles are in radians and are
 * brought into one turn before they are compared.
 */
#include "libs/geopane/window/three_point_arc.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace geopane::geom {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

} // namespace

double norm_angle(double a) {
    if (!std::isfinite(a))
        return 0;
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    // Rounding can leave an angle a hair below a full turn: -1e-12 becomes almost 2 pi above. Both
    // ends snap to 0 so that equal directions compare equal.
    if (std::fabs(a) < 1e-9 || std::fabs(a - kTwoPi) < 1e-9)
        return 0;
    return a;
}

bool angle_between(double a, double s, double e) {
    a = norm_angle(a);
    s = norm_angle(s);
    e = norm_angle(e);
    if (s > e)
        e += kTwoPi;
    // The second test covers ranges across zero. In degrees, from 350 to 10 becomes 350 to 370,
    // and 5 is found there as 365.
    return (s <= a && a <= e) || (s <= a + kTwoPi && a + kTwoPi <= e);
}

bool same_point(Vec a, Vec b) {
    return std::fabs(a.x - b.x) <= 1e-7 && std::fabs(a.y - b.y) <= 1e-7;
}

double point_angle(Vec centre, Vec p) {
    if (same_point(centre, p))
        return -1.0;
    return distance_direction(centre, p).direction;
}

ThreePointArc::ThreePointArc(Vec p1, Vec p2, Vec p3) {
    bool s12 = same_point(p1, p2), s13 = same_point(p1, p3), s23 = same_point(p2, p3);
    if (s12 && s13 && s23) {
        m_valid = false;
        m_start = point_angle(m_centre, p1);
        m_end = point_angle(m_centre, p3);
        return;
    }
    if (s12 || s13 || s23) {
        // The two distinct positions are a diameter.
        Vec a = p1, b = s12 ? p3 : p2;
        m_centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        m_radius = std::hypot(a.x - m_centre.x, a.y - m_centre.y);
    } else {
        Vec a{p2.x - p1.x, p2.y - p1.y}, b{p3.x - p1.x, p3.y - p1.y};
        double det = b.y * a.x - b.x * a.y;
        // det is twice the signed area of the triangle; near zero the points lie on a line and no
        // circle passes through them.
        if (std::fabs(det) < 1e-7) {
            m_valid = false;
            return;
        }
        // Works relative to p1. For (0,0), (2,0), (0,2), det is 4 and k 0.125, which gives the
        // centre (1,1).
        double k = 0.5 / det;
        double aa = a.x * a.x + a.y * a.y, bb = b.x * b.x + b.y * b.y;
        double dx = (b.y * aa - a.y * bb) * k, dy = (a.x * bb - b.x * aa) * k;
        m_centre = {p1.x + dx, p1.y + dy};
        m_radius = std::hypot(dx, dy);
    }
    m_start = point_angle(m_centre, p1);
    m_end = point_angle(m_centre, p3);
    // The arc runs from start to end by rising angle. If p2 is not on it, the other way round is
    // the one wanted.
    if (!contains(p2))
        std::swap(m_start, m_end);
}

// Equal start and end angles mean the full circle. The tolerance is a length of 1e-7 along the
// arc, divided by the radius to make an angle, so a vanishing radius is refused first.
bool ThreePointArc::contains(Vec p) const {
    if (m_radius < 1e-7)
        return false;
    if (std::fabs(m_start - m_end) <= 1e-7)
        return true;
    return angle_between(point_angle(m_centre, p), m_start - 1e-7 / m_radius, m_end + 1e-7 / m_radius);
}

} // namespace geopane::geom
