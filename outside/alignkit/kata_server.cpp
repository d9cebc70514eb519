/*
 * Computes where a straight, an arc or a clothoid ends, given its start point, direction and added
 * distance. Each Comp method first puts the start values into the outputs through stay, then
 * checks its input, and only then lets go overwrite them with the end of the curve. A refused call
 * thus returns kAlignBadInput with the outputs at the start.
 */
#include "outside/alignkit/alignkit.h"

#include "outside/alignkit/geometry.h"

#include <cmath>

namespace {

bool finite_all(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

void stay(double x, double y, double dir, double add, double& x2, double& y2, double& dir2, double& add2) {
    x2 = x;
    y2 = y;
    dir2 = dir;
    add2 = add;
}

// The direction is not wrapped: a start at 3 rad turning by 1 rad ends at 4.
void go(const alignkit::Pose& start, const alignkit::Curve& curve, double add, double& x2, double& y2,
        double& dir2, double& add2) {
    const alignkit::Pose end = alignkit::pose_at(start, curve, curve.length);
    x2 = end.p.real();
    y2 = end.p.imag();
    dir2 = end.dir;
    add2 = add + curve.length;
}

} // namespace

Kata_Server::Kata_Server(Cal_Server* server) : m_server(server) {}

int Kata_Server::CompSen(double x, double y, double len, double dir, double add, double& x2, double& y2,
                         double& dir2, double& add2) {
    stay(x, y, dir, add, x2, y2, dir2, add2);
    if (!finite_all({x, y, dir, add}) || !alignkit::usable_length(len) || len < 0)
        return kAlignBadInput;
    go({{x, y}, dir}, alignkit::straight(len), add, x2, y2, dir2, add2);
    return kAlignOk;
}

int Kata_Server::CompEnko(double x, double y, double r, double len, double dir, double add, double& x2,
                          double& y2, double& dir2, double& add2, Enko_Yoso* out) {
    stay(x, y, dir, add, x2, y2, dir2, add2);
    // A zero radius passes usable_radius as infinite, so it is refused separately. usable_curve
    // then limits the turning: r = 1 with len = 2000 would turn 2000 rad, above the 1000 allowed.
    if (!finite_all({x, y, dir, add}) || !alignkit::usable_length(len) || len < 0 ||
        !alignkit::usable_radius(r) || r == 0 || !alignkit::usable_curve(alignkit::arc(r, len)))
        return kAlignBadInput;
    go({{x, y}, dir}, alignkit::arc(r, len), add, x2, y2, dir2, add2);
    // x, y and dir are copies and still hold the start, even if the caller passed the same
    // variables as outputs. From (0, 0) with dir 0 and r 10 the centre is (0, 10).
    if (out != nullptr) {
        // The centre lies r to the right of the start (left for a negative r).
        *out = {x - r * std::sin(dir), y + r * std::cos(dir), r, len, dir, dir2};
    }
    return kAlignOk;
}

int Kata_Server::CompCrs(double x, double y, double r1, double A, double r2, double dir, double add,
                         double& x2, double& y2, double& dir2, double& add2, int& status, Crs_Yoso* out) {
    stay(x, y, dir, add, x2, y2, dir2, add2);
    status = kAlignBadInput;
    if (!finite_all({x, y, dir, add}) || !alignkit::usable_radius(r1) || !alignkit::usable_radius(r2) ||
        !alignkit::usable_length(A) || A <= 0)
        return status;
    const alignkit::Curve curve = alignkit::clothoid(r1, A, r2);
    // Equal radii give length 0 and are refused. A = 100 from straight to r2 = 200 gives 10000 /
    // 200 = 50 m.
    if (curve.length <= 0 || !alignkit::usable_curve(curve))
        return status;
    go({{x, y}, dir}, curve, add, x2, y2, dir2, add2);
    if (out != nullptr)
        *out = {r1, A, r2, curve.length, dir, dir2};
    status = kAlignOk;
    return status;
}
