// Plane area of a polygon by the shoelace sum with compensated (Kahan) summation.

#include <cstddef>

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

double NCogoCalcArea(const NCogoPoint* points, int32_t count) {
    if (points == nullptr || count <= 0)
        return 0.0;
    // The accumulator lives for this call only; a wide index and counter let any count through.
    size_t taken = 0;
    double firstX = 0.0;
    double firstY = 0.0;
    double prevX = 0.0;
    double prevY = 0.0;
    double sum = 0.0;
    double compensation = 0.0;
    const size_t n = static_cast<size_t>(count);
    for (size_t i = 0; i < n; ++i) {
        const NCogoPoint& p = points[i];
        if (!has_xy(p))
            continue;
        if (taken == 0) {
            firstX = prevX = p.X;
            firstY = prevY = p.Y;
        } else {
            double t = p.Y * prevX - p.X * prevY;
            double y = t + compensation;
            double s = sum + y;
            compensation = (sum - s) + y;
            sum = s;
            prevX = p.X;
            prevY = p.Y;
        }
        ++taken;
    }
    if (taken < 3)
        return 0.0;
    double t = firstY * prevX - firstX * prevY;
    double total = (t + compensation) + sum;
    return std::fabs(total) * 0.5;
}
