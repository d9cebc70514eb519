// Remote elevation from a base sighting, and distances between two points.

#include "libs/cogokit/cogo_math.h"
#include "libs/cogokit/cogokit.h"

using namespace cogo;

namespace {

struct RemoteBase {
    uint16_t set = 0;
    int32_t base_ha = 0; // face 1
    double vd = 0.0;     // height of the base target above the instrument's horizon
    double hd = 0.0;
};

RemoteBase g_remote;

// Within about one arc-second of straight up or down (face-1 zenith in [0, half]).
bool near_vertical(int64_t z) {
    // Rounds to the nearest multiple of 32 units before comparing: 16 becomes 0, while 17 becomes
    // 32.
    return (((z + 15) & ~int64_t{31}) % kHalf) == 0;
}

} // namespace

int32_t NREMSetBase(const NCogoAngDist* base) {
    g_remote.set = 0;
    Sighting s = fold_face(base->azimuth, base->zenith);
    // Kept even when the sighting is refused below.
    g_remote.base_ha = static_cast<int32_t>(s.ha);
    if (near_vertical(s.zenith))
        return NCOGO_E_VERTICAL;
    double hd = base->slope_dist * std::sin(to_rad(s.zenith));
    double vd = hd * std::tan(to_rad(kQuarter - s.zenith));
    g_remote.hd = hd;
    g_remote.vd = vd;
    g_remote.set = 1;
    return NCOGO_OK;
}

// Z is the height above the base target, on the footing that the new target has the same
// horizontal distance. With a level base sighting at hd 10, a zenith of 45 degrees gives Z = 10.
int32_t NREMCalc(int32_t ha, int32_t zenith, NCogoPoint* out) {
    out->Y = 0.0;
    if (!g_remote.set) {
        out->X = NCOGO_NO_VALUE;
        out->Z = NCOGO_NO_VALUE;
        out->flags = NCOGO_XYZ;
        return NCOGO_E_NOT_SET;
    }
    out->flags = NCOGO_XYZ;
    Sighting s = fold_face(ha, zenith);
    if (near_vertical(s.zenith)) {
        out->Z = NCOGO_NO_VALUE;
        return NCOGO_E_VERTICAL;
    }
    out->Z = g_remote.hd * std::tan(to_rad(kQuarter - s.zenith)) - g_remote.vd;
    int64_t delta = normalize(s.ha - g_remote.base_ha);
    int64_t sideways = delta <= kHalf ? delta : kFull - delta;
    // Z is already stored here, so a refusal for the sideways angle keeps the height.
    if (((sideways + 15) & ~int64_t{31}) >= kQuarter) {
        out->X = NCOGO_NO_VALUE;
        return NCOGO_E_RIGHT_ANGLE;
    }
    // The unfolded delta keeps the side: 350 degrees at hd 10 gives -1.76.
    out->X = g_remote.hd * std::tan(to_rad(delta));
    return NCOGO_OK;
}

int32_t NRDMCalcByCoord(const NCogoPoint* a, const NCogoPoint* b, NRDMResult* out) {
    if (!has_xy(*a) || !has_xy(*b))
        return NCOGO_E_POINT;
    NCogoPoint p = *a;
    NCogoPoint q = *b;
    // One missing height drops both, which leaves a comparison in plan only.
    if (!(has_z(p) && has_z(q))) {
        p.Z = q.Z = 0.0;
        p.flags = q.flags = NCOGO_XY;
    }
    // Coinciding points still get a filled result along with the error code. Points plumb above
    // each other do not count as coinciding; they get NCOGO_OK and an azimuth of NCOGO_NO_ANGLE.
    int32_t result = (plan_equal(p, q) && p.Z == q.Z) ? NCOGO_E_COINCIDENT : NCOGO_OK;
    Distances d = distances(p, q);
    NRDMResult r{};
    r.slope_dist = d.slope;
    r.horiz_dist = d.horiz;
    r.height_diff = d.height;
    r.azimuth = d.horiz == 0.0 ? NCOGO_NO_ANGLE : azimuth(p, q);
    *out = r;
    return result;
}
