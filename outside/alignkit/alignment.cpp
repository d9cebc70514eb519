#include "outside/alignkit/alignment.h"

#include <algorithm>
#include <cmath>

namespace alignkit {
namespace {

constexpr double kAddTolerance = 1e-7;

bool finite_point(const MainPointGeo& m) {
    return std::isfinite(m.p.real()) && std::isfinite(m.p.imag()) && std::isfinite(m.addDist) &&
           usable_radius(m.startRadius) && usable_radius(m.endRadius) && usable_length(m.paramA);
}

// The element from a to b: its shape from a's record, its length from the shape (a clothoid)
// or from the added distances (an arc or a straight, so that arcs beyond half a circle work).
bool element_between(const MainPointGeo& a, const MainPointGeo& b, AlignElement* out) {
    const Vec chord = b.p - a.p;
    double length = b.addDist - a.addDist;
    Curve curve;
    switch (a.kind) {
    case 1: {
        const double r = a.startRadius != 0 ? a.startRadius : a.endRadius;
        curve = r == 0 ? straight(length) : arc(r, length);
        break;
    }
    case 2:
        curve = a.paramA > 0 ? clothoid(a.startRadius, a.paramA, a.endRadius) : straight(length);
        break;
    default:
        curve = straight(length);
        break;
    }
    if (!usable_curve(curve) || curve.length <= 0)
        return false;
    // No element of a route winds round more than twice; a record that says so is damaged.
    if (std::fabs(curve.k0) * curve.length + std::fabs(curve.c) * curve.length * curve.length / 2 > 4 * M_PI)
        return false;
    const Vec local = local_offset(curve, curve.length);
    out->start = {a.p, direction(chord) - direction(local)};
    out->curve = curve;
    out->addDist = a.addDist;
    return true;
}

// Signed along-track distance from the point at s to p: positive while the foot lies ahead.
double ahead(const AlignElement& e, Vec p, double s) {
    const Pose at = pose_at(e.start, e.curve, s);
    const Vec d = p - at.p;
    return d.real() * std::cos(at.dir) + d.imag() * std::sin(at.dir);
}

// The root of ahead() in (lo, hi] where it falls from positive to not positive.
double refine(const AlignElement& e, Vec p, double lo, double hi) {
    for (int i = 0; i < 200 && hi - lo > 1e-10; ++i) {
        const double mid = (lo + hi) / 2;
        (ahead(e, p, mid) > 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

bool Alignment::build(const std::vector<MainPointGeo>& points) {
    m_elements.clear();
    if (points.size() < 2)
        return false;
    for (const MainPointGeo& m : points)
        if (!finite_point(m))
            return false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        AlignElement e;
        // A point repeated at the same place and distance adds no element.
        if (std::abs(points[i + 1].p - points[i].p) < 1e-9 &&
            points[i + 1].addDist - points[i].addDist < 1e-9)
            continue;
        if (!element_between(points[i], points[i + 1], &e)) {
            m_elements.clear();
            return false;
        }
        m_elements.push_back(e);
    }
    if (m_elements.empty())
        return false;
    m_first = m_elements.front().addDist;
    m_last = m_elements.back().addDist + m_elements.back().curve.length;
    return true;
}

bool Alignment::pose(double addDist, Pose* out, int* element) const {
    if (m_elements.empty() || !std::isfinite(addDist) || addDist < m_first - kAddTolerance ||
        addDist > m_last + kAddTolerance)
        return false;
    // The last element that starts at or before the distance.
    size_t i = 0;
    while (i + 1 < m_elements.size() && m_elements[i + 1].addDist <= addDist)
        ++i;
    const AlignElement& e = m_elements[i];
    const double s = std::clamp(addDist - e.addDist, 0.0, e.curve.length);
    *out = pose_at(e.start, e.curve, s);
    *element = static_cast<int>(i);
    return true;
}

std::vector<Foot> Alignment::feet(Vec p) const {
    std::vector<Foot> out;
    if (!std::isfinite(p.real()) || !std::isfinite(p.imag()))
        return out;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const AlignElement& e = m_elements[i];
        // Samples close enough that ahead() changes sign at most once between two of them.
        const double turning = std::fabs(e.curve.k0) * e.curve.length +
                               std::fabs(e.curve.c) * e.curve.length * e.curve.length / 2;
        const int steps = std::clamp(static_cast<int>(std::ceil(turning / 0.1)), 1, 20000);
        double s0 = 0;
        double g0 = ahead(e, p, 0);
        if (i == 0 && std::fabs(g0) < 1e-9)
            out.push_back({e.addDist, e.start.p});
        if (i > 0 && g0 < -1e-9) {
            // p lies in the outer wedge of a corner: the corner is its foot.
            const AlignElement& before = m_elements[i - 1];
            if (ahead(before, p, before.curve.length) > 1e-9)
                out.push_back({e.addDist, e.start.p});
        }
        for (int k = 1; k <= steps; ++k) {
            const double s1 = e.curve.length * k / steps;
            const double g1 = ahead(e, p, s1);
            if (g0 > 0 && g1 <= 0) {
                const double s = g1 == 0 ? s1 : refine(e, p, s0, s1);
                out.push_back({e.addDist + s, pose_at(e.start, e.curve, s).p});
            }
            s0 = s1;
            g0 = g1;
        }
    }
    return out;
}

} // namespace alignkit
