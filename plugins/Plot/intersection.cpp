#include "plugins/Plot/intersection.h"

#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <utility>

namespace olza::plot {

double round3(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

Xy round3(Xy p) {
    return {round3(p.x), round3(p.y)};
}

std::optional<std::pair<Xy, Xy>> shifted_line(Xy a, Xy b, double offset) {
    if (offset == 0.0)
        return std::pair{a, b};
    Xy a2, b2;
    int32_t ok = 0;
    Calc_linmov(a.x, a.y, b.x, b.y, 0.0, 0, offset, &a2.x, &a2.y, &b2.x, &b2.y, &ok);
    // A line without length has no side to shift to: no line, rather than the unshifted one.
    if (ok == 0)
        return std::nullopt;
    return std::pair{round3(a2), round3(b2)};
}

std::optional<Xy> line_crossing(Xy a, Xy b, Xy c, Xy d) {
    Xy at;
    double o1 = 0, o2 = 0, o3 = 0, o4 = 0;
    int32_t ok = 0;
    Calc_crs4ten(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &at.x, &at.y, &o1, &o2, &o3, &o4, &ok);
    if (ok == 0)
        return std::nullopt;
    return round3(at);
}

std::optional<CircleCrossings> circle_crossings(Xy o1, double r1, Xy o2, double r2) {
    CircleCrossings c;
    r1 = std::fabs(r1);
    r2 = std::fabs(r2);
    Calc_cm2en(o1.x, o1.y, r1, o2.x, o2.y, r2, &c.first.x, &c.first.y);
    // Only the second call decides, as both meet or neither does.
    if (Calc_cm2en(o1.x, o1.y, -r1, o2.x, o2.y, r2, &c.second.x, &c.second.y) != 0)
        return std::nullopt;
    return CircleCrossings{round3(c.first), round3(c.second)};
}

} // namespace olza::plot
