// Slope stakes: a design slope from two (height, distance) pairs and a measured point against it.

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace {

struct SlopeBlock {
    uint16_t set = 0;
    int16_t result = 0; // 0, -1208 or -1209, repeated by every calculation
    uint16_t left = 0;  // the slope lies at negative distances
    double height1 = 0.0;
    double distance1 = 0.0;
    double height2 = 0.0;
    double distance2 = 0.0;
};

SlopeBlock g_slope;

} // namespace

int32_t NBRSetSlope(double height1, double distance1, double height2, double distance2) {
    g_slope.set = 0;
    if (height1 == height2 && distance1 == distance2)
        return NCOGO_E_ARG;
    // Zero belongs to either side, so a slope may start at the base.
    if ((distance1 < 0.0 && distance2 > 0.0) || (distance1 > 0.0 && distance2 < 0.0))
        return NCOGO_E_ARG;
    g_slope.left = (distance1 < 0.0 || distance2 < 0.0) ? 1 : 0;
    g_slope.height1 = height1;
    g_slope.distance1 = distance1;
    g_slope.height2 = height2;
    g_slope.distance2 = distance2;
    int32_t r = NCOGO_OK;
    if (height1 == height2)
        r = NCOGO_W_LEVEL;
    else if (distance1 == distance2)
        r = NCOGO_W_INCOMPLETE;
    g_slope.result = static_cast<int16_t>(r);
    g_slope.set = 1;
    return r;
}

// out receives the horizontal offset from the slope, the height above it and the plan distance
// from the base. For a slope from height 0 at distance 0 to height 10 at distance 20, a point 10
// out at height 8 gives -6, 3 and 10. The base contributes only its plan position.
int32_t NBRCalc(const NCogoPoint* base, const NCogoPoint* q, double out[3]) {
    if (!g_slope.set)
        return NCOGO_E_NOT_SET;
    const NCogoPoint b = *base;
    const NCogoPoint p = *q;
    if (!has_xy(b) || !is_complete(p))
        return NCOGO_E_POINT;
    if (plan_equal(b, p))
        return NCOGO_E_COINCIDENT;
    const SlopeBlock& s = g_slope;
    double v = distances(b, p).horiz;
    out[2] = v;
    if (s.left)
        v = -v;
    // Equal distances make a vertical face, where the height formula would divide by zero.
    if (s.result == NCOGO_W_INCOMPLETE)
        out[1] = NCOGO_NO_VALUE;
    else
        out[1] = p.Z - s.height1 - (s.height2 - s.height1) * (v - s.distance1) / (s.distance2 - s.distance1);
    // A level slope would make the offset formula divide by zero; out[1] and out[2] are already
    // filled.
    if (s.result == NCOGO_W_LEVEL) {
        out[0] = NCOGO_NO_VALUE;
        return NCOGO_W_LEVEL;
    }
    double h = s.distance1 + (s.distance2 - s.distance1) / (s.height2 - s.height1) * (p.Z - s.height1) - v;
    // The left side works with negated distances, so the flip gives the offset the same sign as on
    // the right.
    out[0] = s.left ? h : -h;
    return s.result;
}
