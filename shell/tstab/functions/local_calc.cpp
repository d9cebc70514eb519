/*
 * Works out the local-axis transform, the missing line and the remote height from points or angles
 * in the instrument's frame. Rounding of lines and heights goes through the FnReductions passed
 * in, while the transform uses Round3. A remote height needs one of the two base setters to
 * succeed first, because the geometry library keeps the base between calls. MlmChain holds the
 * start point from one measurement to the next.
 */
#include "shell/tstab/functions/local_calc.h"

#include "shell/tstab/ts_settings.h"

#include "libs/cogokit/cogokit.h"

#include <cmath>
#include <numbers>

namespace olza::tstab {
namespace {

constexpr NCogoPoint kOrigin{0.0, 0.0, 0.0, NCOGO_XYZ};

} // namespace

int XfmSetAxis(const NCogoPoint& origin, const NCogoPoint& plusX, XfmAxis* axis) {
    NCogoAngDist d{};
    // Without a direction between the two there is no axis: HA 0 would be taken silently.
    if (NCogoCoordToAngDist(&origin, &plusX, &d) != NCOGO_OK)
        return -1;
    // The azimuth is in 1/16 arc-second: 90 degrees is 5184000, / 16 = 324000, and 324000 * pi /
    // 648000 = pi / 2.
    const double theta = (d.azimuth / 16) * std::numbers::pi / 648000.0;
    *axis = XfmAxis{origin, std::sin(theta), std::cos(theta)};
    return 0;
}

XfmPoint XfmTransform(const XfmAxis& axis, const NCogoPoint& p, double x0, double y0, double z0) {
    const double dx = p.X - axis.origin.X;
    const double dy = p.Y - axis.origin.Y;
    const double dz = p.Z - axis.origin.Z;
    // With the axis along +Y (sine 1, cosine 0), a point at dx = -3, dy = 5 gets px = 5 and py =
    // 3, before the origin's values are added.
    return XfmPoint{Round3(axis.cos_theta * dx + axis.sin_theta * dy + x0),
                    Round3(axis.cos_theta * dy - axis.sin_theta * dx + y0), Round3(dz + z0)};
}

MlmLine MlmCalcLine(const NCogoPoint& a, const NCogoPoint& b, const FnReductions& red) {
    MlmLine l{};
    l.hd = red.round_dist(std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y)));
    l.vd = red.round_dist(b.Z - a.Z);
    l.sd = red.round_dist(std::sqrt(l.vd * l.vd + l.hd * l.hd));
    // A vertical line has no grade, so 0 stands in for the division. Otherwise HD 3.000 and VD
    // 4.000 give SD 5.000 and 133.33 %.
    l.grade = l.hd > 1e-37 ? red.round_percent(l.vd / l.hd * 100.0) : 0.0;
    return l;
}

bool RemSetBaseSighting(const NCogoAngDist& base) {
    return NREMSetBase(&base) == NCOGO_OK;
}

bool RemSetBasePlane(const NCogoPoint& p0, const NCogoPoint& p1) {
    return NREFSet2PtBasePlane(&p0, &p1) == NCOGO_OK;
}

// The plane flag must match the base set last: false reads the sighting base, true the plane.
void RemCalc(bool plane, int ha, int va, double originHeight, const FnReductions& red, double* pz,
             double* px) {
    *pz = *px = kRemNoResult;
    NCogoPoint p{};
    if (!plane) {
        if (NREMCalc(ha * 16, va * 16, &p) == NCOGO_OK) {
            *pz = originHeight + p.Z;
            *px = p.X;
        }
    } else {
        double along = 0.0, up = 0.0;
        // Parallel to the plane or vertical: the library's not-computable marker is no result.
        if (NREFCalc2PtPlane(ha * 16, va * 16, &kOrigin, 0.0, &p, &along, &up) == NCOGO_OK &&
            along != NCOGO_NO_VALUE && up != NCOGO_NO_VALUE) {
            *pz = originHeight + up;
            *px = along;
        }
    }
    // Leaves before rounding, so callers can still compare with kRemNoResult exactly.
    if (*pz == kRemNoResult)
        return;
    *pz = red.round_dist(*pz);
    *px = red.round_dist(*px);
}

} // namespace olza::tstab

namespace olza::tstab {

bool MlmChain::Take(const NCogoPoint& p, const FnReductions& red, MlmLine* line) {
    if (!m_started) {
        m_start = p;
        m_started = true;
        return false;
    }
    *line = MlmCalcLine(m_start, p, red);
    // For points 1, 2, 3 the radial chain gives 1-2 and 1-3; moving the start here gives 1-2 and
    // 2-3.
    if (!m_radial)
        m_start = p;
    return true;
}

} // namespace olza::tstab
