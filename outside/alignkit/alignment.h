#pragma once
// The centre line of a stored route, rebuilt from its main points: each element runs from one
// main point to the next, its shape from the record at its start, its direction fixed by the
// chord to the next point.

#include "outside/alignkit/geometry.h"

#include <vector>

namespace alignkit {

struct MainPointGeo {
    Vec p;
    double addDist = 0;
    int kind = 0; // 0 straight, 1 arc, 2 clothoid, 3 end
    double startRadius = 0, paramA = 0, endRadius = 0;
};

struct AlignElement {
    Pose start;
    Curve curve;
    double addDist = 0; // at the start
};

struct Foot {
    double addDist;
    Vec p;
};

class Alignment {
public:
    // False when fewer than two points or a value is not usable.
    bool build(const std::vector<MainPointGeo>& points);
    bool empty() const { return m_elements.empty(); }
    double first_add() const { return m_first; }
    double last_add() const { return m_last; }
    // The element index and the pose at an added distance; false outside the route.
    bool pose(double addDist, Pose* out, int* element) const;
    // The feet of the perpendiculars from p, in route order (a corner between two elements that
    // meet at an angle counts when p lies in its outer wedge).
    std::vector<Foot> feet(Vec p) const;

private:
    std::vector<AlignElement> m_elements;
    double m_first = 0;
    double m_last = 0;
};

} // namespace alignkit
