/*
 * Turns a base line A–B and a tap into a direction code, and that code with two lengths into a new
 * point. Angles are taken relative to the line, so its orientation on the map does not matter. The
 * path is tapped_direction for the code, apply_signs for the lengths, then moved_point, which
 * expects them signed.
 */
#include "plugins/Plot/move_geometry.h"

#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <numbers>

namespace olza::plot {
namespace {

double distance(Xy from, Xy to) {
    double d = 0, dir = 0;
    Calc_larecsub(from.x, from.y, to.x, to.y, &d, &dir);
    return d;
}

double direction(Xy from, Xy to) {
    double d = 0, dir = 0;
    Calc_larecsub(from.x, from.y, to.x, to.y, &d, &dir);
    return dir;
}

// Upper bounds (exclusive) of Δ and their codes; beyond the last, 4.
constexpr double kBounds[] = {0.39269908169872414, 1.1780972450961724, 1.9634954084936207, 2.748893571891069,
                              3.5342917352885173,  4.319689898685965,  5.105088062083414,  5.890486225480862};
// Each sector is 45° wide and centred on an arm, so the bounds are odd multiples of π/8. Δ = 0, a
// tap towards A, gives 4; Δ = π, straight on past B, falls below the fifth bound and gives 0.
constexpr int kCodes[] = {4, 3, 2, 1, 0, 7, 6, 5};

} // namespace

double arm_length(Xy a, Xy b) {
    const double l = round3(distance(a, b) * 0.25);
    return l < 10.0 ? 10.0 : l;
}

std::array<Xy, 8> fan(Xy a, Xy b) {
    Xy p0, q;
    int32_t ok = 0;
    Calc_linmid(b.x, b.y, a.x, a.y, 0.0, 0, arm_length(a, b), 0.0, &p0.x, &p0.y, &q.x, &q.y, &ok);
    const double dx = p0.x - b.x, dy = p0.y - b.y;
    std::array<Xy, 8> out;
    out[0] = round3(p0);
    for (int k = 1; k < 8; ++k) {
        const double t = k * std::numbers::pi / 4;
        // Every arm is turned from the unrounded P0, so rounding does not add up. For A (0, 0) and
        // B (100, 0) the arm is 25 long, P0 is (75, 0) and P2 is (100, -25).
        out[static_cast<size_t>(k)] =
            round3(Xy{b.x + dx * std::cos(t) - dy * std::sin(t), b.y + dy * std::cos(t) + dx * std::sin(t)});
    }
    return out;
}

int direction_code(double delta) {
    for (size_t i = 0; i < std::size(kBounds); ++i)
        if (delta < kBounds[i])
            return kCodes[i];
    return 4;
}

int tapped_direction(Xy a, Xy b, Xy p) {
    double delta = direction(b, a) - direction(b, p);
    Calc_radnorm(&delta);
    Calc_angmar(0, 1, &delta);
    return direction_code(delta);
}

// A zero factor drops the part a direction lacks: code 2 turns (5, 3) into (0, 3), and code 3
// gives (-5, 3). A code outside 0 to 7 leaves both values unchanged.
void apply_signs(int code, double* s, double* w) {
    constexpr int kS[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    constexpr int kW[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    if (code < 0 || code > 7)
        return;
    *s *= kS[code];
    *w *= kW[code];
}

std::optional<Xy> moved_point(Xy a, Xy b, double s, double w) {
    const double d = round3(distance(a, b));
    Xy p, q;
    int32_t ok = 0;
    Calc_linmid(a.x, a.y, b.x, b.y, 0.0, 0, d + s, w, &p.x, &p.y, &q.x, &q.y, &ok);
    if (ok == 0)
        return std::nullopt;
    return round3(q);
}

} // namespace olza::plot
