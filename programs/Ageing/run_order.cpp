/*
 * Decides which point comes next and turns registered angles into the circle readings to aim at,
 * without touching the instrument or any shared state.
 */
#include "programs/Ageing/run_order.h"

#include "outside/mathkit/mathkit.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace olza::ageing {

// The point index stays put when the face changes. With three entries and one set the points run
// 1, 2 on face left and 2, 1 on face right, once for each mode, and then the call returns false.
bool Advance(RunPosition& at, int listCount, int sets) {
    if (at.phase == 0 || at.phase == 2) {
        if (at.point + 1 < listCount)
            ++at.point;
        else
            ++at.phase;
        return true;
    }
    if (at.point >= 2) {
        --at.point;
        return true;
    }
    if (at.phase == 1) {
        at.phase = 2;
        return true;
    }
    ++at.set;
    if (at.set < sets) {
        at.phase = 0;
        return true;
    }
    return false;
}

double TargetHorizontal(double entryHa, double referenceHa, double referenceDirection, bool faceRight) {
    // In degrees, entry 30, reference 10 and direction 350 give 370, which becomes 10 on face left
    // and 190 on face right.
    double h = (entryHa - referenceHa) + referenceDirection;
    if (faceRight)
        h += std::numbers::pi;
    Calc_radnorm(&h);
    return h;
}

double TargetVertical(double v, bool faceRight, int verticalZero) {
    if (!faceRight)
        return v;
    constexpr double pi = std::numbers::pi;
    if (verticalZero == 1)
        return v < pi ? pi - v : 3 * pi - v;
    return std::fabs(2 * pi - v);
}

int ToArcSeconds(double radians) {
    // Cut toward zero, but not below a whole second that the conversion from ddd.mmss to
    // radians only missed by its rounding (10°00'00" would turn to 9°59'59").
    const double s = std::trunc(std::round(radians * 206264.80624709636 * 1e6) / 1e6);
    // Written as a negated comparison so that NaN lands here too and gives 0.
    if (!(s > INT_MIN))
        return s != s ? 0 : INT_MIN;
    return s < INT_MAX ? static_cast<int>(s) : INT_MAX;
}

} // namespace olza::ageing
